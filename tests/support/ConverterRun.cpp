// ConverterRun.cpp -- fork, run the converter with its output on a pipe, and wait.
#include "tests/support/ConverterRun.h"

#include <sys/wait.h>
#include <unistd.h>

// Runs a program in a child process, gathers its standard output through a pipe, and turns its
// wait status into an exit code.
ConverterRunResult RunConverterProgram(const std::string& program, const std::string& folder,
                                       const std::vector<std::string>& args) {
    ConverterRunResult result;
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return result;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFds[1], 1);
        close(pipeFds[0]);
        close(pipeFds[1]);
        ExecInFolder(program, folder, args);
    }
    // The parent must drop its own write end, or read would not see end of file once the child
    // exits.
    close(pipeFds[1]);
    char buffer[4096];
    // Drains the pipe before waiting: a child blocked on a full pipe would not exit, and waitpid
    // would hang.
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) result.output.append(buffer, static_cast<size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal has no exit code and gives -1.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

void ExecInFolder(const std::string& program, const std::string& folder, const std::vector<std::string>& args) {
    if (chdir(folder.c_str()) != 0) _exit(99);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    // _exit skips the exit handlers and buffered output inherited from the test process.
    _exit(98);
}
