// slime-parade: picks the platform backend, registers every type and content kind, and runs the loop.
#include "app/GameApplication.hpp"

int main(int argc, char** argv) { return puddle::Application::Run(argc, argv, slime::PrepareGameApplication()); }
