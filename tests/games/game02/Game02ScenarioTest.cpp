// Game 2 as the child plays it: the real scene, headless.
#include <gtest/gtest.h>
