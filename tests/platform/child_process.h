#pragma once

// Helpers for tests that must end a process or run under another user: the
// body runs in a forked child whose standard error is captured.

#include <grp.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

namespace tolvane::test_support {

struct ChildOutcome {
    bool exited = false;  // ended by exit, not by a signal
    int status = -1;      // exit status when exited, else the signal
    std::string error_output;
};

// Runs `body` in a child process. A body that returns ends the child with
// status 0; the fatal path ends it with its own status.
inline ChildOutcome run_in_child(const std::function<void()>& body) {
    int pipe_ends[2];
    if (::pipe(pipe_ends) != 0) return {};
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipe_ends[0]);
        ::dup2(pipe_ends[1], STDERR_FILENO);
        ::close(pipe_ends[1]);
        body();
        _exit(0);
    }
    ::close(pipe_ends[1]);
    ChildOutcome outcome;
    char buffer[512];
    ssize_t n;
    while ((n = ::read(pipe_ends[0], buffer, sizeof buffer)) > 0) {
        outcome.error_output.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipe_ends[0]);
    int wait_status = 0;
    ::waitpid(pid, &wait_status, 0);
    outcome.exited = WIFEXITED(wait_status);
    outcome.status = outcome.exited ? WEXITSTATUS(wait_status) : WTERMSIG(wait_status);
    return outcome;
}

inline constexpr uid_t unprivileged_id = 65534;  // nobody / nogroup

// Inside a child: when running as root, become an ordinary user, so that
// permissions are really enforced. Ends the child with 99 if that fails.
inline void drop_privileges_in_child() {
    if (::geteuid() != 0) return;
    if (::setgroups(0, nullptr) != 0 || ::setgid(unprivileged_id) != 0 || ::setuid(unprivileged_id) != 0) {
        _exit(99);
    }
}

}  // namespace tolvane::test_support
