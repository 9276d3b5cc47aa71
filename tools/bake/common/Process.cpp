/*
 * Starts a child program, collects its output through one pipe and turns its end into an exit
 * code. RunProcess leaves the judgement of that code to its caller, while RunProcessChecked throws
 * on anything but zero. The pipe is drained before the wait, because a child blocked on a full
 * pipe would never exit.
 */
#include "tools/bake/common/Process.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tools/bake/common/BakeError.hpp"

extern char** environ;

namespace slime::bake {

namespace {

std::string JoinForMessage(const std::vector<std::string>& argv) {
    std::string text;
    for (const auto& a : argv) {
        if (!text.empty()) text += ' ';
        text += a;
    }
    return text;
}

}  // namespace

ProcessResult RunProcess(const std::vector<std::string>& argv) {
    if (argv.empty()) throw BakeError("RunProcess: no program given");
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    // The array must end in a null pointer; the other entries point into the strings of argv.
    args.push_back(nullptr);

    int fds[2];
    if (pipe(fds) != 0) throw BakeError(std::string("pipe failed: ") + std::strerror(errno));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child performs these actions in order, so the write end is copied to stdout and stderr
    // before it is closed.
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);

    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its own write end, or read would never report the end of the output.
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        throw BakeError("cannot start '" + argv[0] + "': " + std::strerror(rc) +
                        " (is its Debian package installed? see tools/debian-packages.txt)");
    }
    ProcessResult result;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n > 0) {
            result.output.append(buffer, static_cast<size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    close(fds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) throw BakeError("waitpid failed for " + argv[0]);
    }
    // A child killed by a signal gets 128 plus the signal number, as in shells: SIGKILL (9) gives
    // 137.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

void RunProcessChecked(const std::vector<std::string>& argv) {
    const ProcessResult r = RunProcess(argv);
    if (r.exitCode != 0) {
        throw BakeError("'" + JoinForMessage(argv) + "' failed with status " + std::to_string(r.exitCode) + ": " + r.output);
    }
}

}  // namespace slime::bake
