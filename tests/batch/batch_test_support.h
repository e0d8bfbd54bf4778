#pragma once

// Running the real tolvane3-batch program from a test, and reading its CSV.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "batch/table_reader.h"

namespace tolvane::batch_testing {

struct ProgramRun {
    int exit_status = -1;  // -1 when ended by a signal
    std::string out;       // standard output
    std::string err;       // standard error
};

inline void drain(int handle, std::string& into) {
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(handle, buffer, sizeof buffer)) > 0) into.append(buffer, static_cast<std::size_t>(n));
}

// In a child: becomes the program, opened before as `program`, with `args`;
// exit status 127 when it cannot.
[[noreturn]] inline void exec_program(int program, const std::vector<std::string>& args) {
    std::vector<char*> argv{const_cast<char*>(TOLVANE_BATCH_PROGRAM)};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    ::fexecve(program, argv.data(), environ);
    _exit(127);
}

// Runs the program with `args`, `input` on its standard input (through a
// pipe, or a temporary file when large) and its two outputs captured.
// `in_child` runs in the child just before the program starts.
inline ProgramRun run_program(const std::vector<std::string>& args, const std::string& input = {},
                              void (*in_child)() = nullptr) {
    char input_name[] = "/tmp/tolvane-batch-input-XXXXXX";
    const int input_handle = ::mkstemp(input_name);
    ::unlink(input_name);
    for (std::string_view rest = input; !rest.empty();) {
        const ssize_t n = ::write(input_handle, rest.data(), rest.size());
        if (n <= 0) break;
        rest.remove_prefix(static_cast<std::size_t>(n));
    }
    ::lseek(input_handle, 0, SEEK_SET);
    int out_pipe[2];
    int err_pipe[2];
    if (::pipe(out_pipe) != 0 || ::pipe(err_pipe) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(input_handle, STDIN_FILENO);
        ::dup2(out_pipe[1], STDOUT_FILENO);
        ::dup2(err_pipe[1], STDERR_FILENO);
        for (int handle : {out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1], input_handle}) ::close(handle);
        // Opened before `in_child` may drop to another user: a build tree
        // under a private home folder (a checkout in /root) is out of that
        // user's reach, while the program file itself may be run by anyone.
        const int program = ::open(TOLVANE_BATCH_PROGRAM, O_RDONLY | O_CLOEXEC);
        if (in_child != nullptr) in_child();
        exec_program(program, args);
    }
    ::close(input_handle);
    ::close(out_pipe[1]);
    ::close(err_pipe[1]);
    ProgramRun run;
    // Standard error is short; standard output is read to its end first.
    drain(out_pipe[0], run.out);
    drain(err_pipe[0], run.err);
    ::close(out_pipe[0]);
    ::close(err_pipe[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The records of a CSV text, each as its cells.
inline std::vector<std::vector<std::string>> csv_records(const std::string& text) {
    char name[] = "/tmp/tolvane-batch-csv-XXXXXX";
    const int handle = ::mkstemp(name);
    ::unlink(name);
    [[maybe_unused]] const ssize_t n = ::write(handle, text.data(), text.size());
    ::lseek(handle, 0, SEEK_SET);
    std::vector<std::vector<std::string>> records;
    TableFormat comma_separated;
    comma_separated.delimiter = Delimiter::comma;
    TableReader reader = table_reader(handle, comma_separated);
    read_table(
        reader,
        [](void* context, const TableRow& row) {
            static_cast<std::vector<std::vector<std::string>>*>(context)->emplace_back(row.cells.begin(),
                                                                                       row.cells.end());
            return true;
        },
        &records);
    ::close(handle);
    return records;
}

}  // namespace tolvane::batch_testing
