#pragma once
// Runs an external build tool (rsvg-convert, espeak-ng) without a shell: arguments go to the
// program as they are, so a file name or a spoken text can never turn into a command.
#include <string>
#include <vector>

namespace slime::bake {

struct ProcessResult {
    int exitCode = -1;
    std::string output;  // stdout and stderr together, for error messages
};

// Starts `argv[0]` (looked up in PATH) and waits for it. Throws BakeError when it cannot start.
ProcessResult RunProcess(const std::vector<std::string>& argv);

// Runs the program and throws BakeError with its output when it exits with a non-zero status.
void RunProcessChecked(const std::vector<std::string>& argv);

}  // namespace slime::bake
