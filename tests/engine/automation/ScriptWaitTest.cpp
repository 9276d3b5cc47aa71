#include <gtest/gtest.h>

#include "engine/automation/ScriptRunner.hpp"
#include "engine/core/Exception.hpp"

using namespace puddle;

// A wait that never ends hangs the run (CI included); one that reads as no number does not wait.
TEST(ScriptWaits, NonFiniteAndAbsurdWaitsAreRefusedWhenTheScriptIsRead) {
  for (const char* bad : {"wait infs", "wait inf", "wait -infs", "wait 1.5e308s", "wait nans", "wait nan", "wait 3601s",
                          "wait 216001", "wait 99999999999999999999", "wait -1", "wait -0.5s", "wait s", "wait 0x10s"}) {
    try {
      ScriptRunner::Parse(std::string("wait 2\n") + bad + "\n", "w.script");
      ADD_FAILURE() << "accepted: " << bad;
    } catch (const ArgumentException& e) {
      EXPECT_NE(std::string(e.what()).find("w.script:2"), std::string::npos) << e.what();
    }
  }
  for (const char* good : {"wait 0", "wait 0s", "wait 600s", "wait 3600s", "wait 216000", "wait 1.5s", "wait 1e2s"}) {
    EXPECT_NO_THROW(ScriptRunner::Parse(std::string(good) + "\n", "w.script")) << good;
  }
}
