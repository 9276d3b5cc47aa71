// slime-soak: long random play of the real game, headless, to find crashes, sanitizer reports and
// growing memory. Build it in the sanitizer build (build/asan/tools/soak/slime-soak) for the real
// figures; the optimised one runs faster for a first look.
//
//   slime-soak [--frames N] [--scene NAME]... [--seed S] [--jobs J] [--out DIR] [--screen WxH]
//              [--sample-every N]
//
// Without --scene every scene of the content and the shell (from the launcher) are soaked.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "tools/common/CommandLine.hpp"
#include "tools/soak/SoakDriver.hpp"
#include "tools/soak/SoakRun.hpp"

namespace {

constexpr const char* kUsage =
    "usage: slime-soak [--frames N] [--scene NAME|shell]... [--seed S] [--jobs J] [--out DIR]\n"
    "                  [--screen WxH] [--sample-every N]\n"
    "  Plays every scene (or the ones named; \"shell\" starts at the launcher) with random taps, drags,\n"
    "  several fingers, back keys and the header menu for N frames each (default 20000), each target\n"
    "  from a fresh data folder below DIR (default /tmp/slime-soak). Reports frames, crashes,\n"
    "  sanitizer reports, logged errors, peak memory and the live object count; exit status 0 only\n"
    "  when no run crashed and no sanitizer reported anything. At most 4 jobs at a time.\n";

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && args[0] == "--run") return slime::soak::RunSoakInThisProcess(argv[0], {args.begin() + 1, args.end()});
  if (!args.empty() && args[0] == "--list-scenes") return slime::soak::ListScenes();

  slime::soak::SoakOptions options;
  options.out = "/tmp/slime-soak";
  try {
    for (slime::tools::OptionReader reader(args); reader.Next();) {
      const std::string& a = reader.Option();
      if (a == "--help" || a == "-h") {
        std::cout << kUsage;
        return 0;
      } else if (a == "--frames") {
        options.frames = reader.PositiveValue();
      } else if (a == "--scene") {
        options.targets.push_back(reader.Value());
      } else if (a == "--seed") {
        options.seed = static_cast<unsigned long long>(reader.PositiveValue());
      } else if (a == "--jobs") {
        options.jobs = static_cast<int>(std::min(4LL, reader.PositiveValue()));
      } else if (a == "--out") {
        options.out = reader.Value();
      } else if (a == "--screen") {
        options.screen = reader.Value();
      } else if (a == "--sample-every") {
        options.sampleEvery = reader.PositiveValue();
      } else {
        throw std::invalid_argument("unknown option '" + a + "'");
      }
    }
  } catch (const std::exception& e) {
    std::cerr << "slime-soak: " << e.what() << "\n" << kUsage;
    return 2;
  }
  options.out = std::filesystem::absolute(options.out);
  auto results = slime::soak::RunSoak(options, slime::tools::SelfPath(argv[0]));
  std::cout << slime::soak::FormatReport(results, options);
  return slime::soak::SoakPassed(results) ? 0 : 1;
}
