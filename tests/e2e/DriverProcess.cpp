// DriverProcess.cpp -- fork, exec with output in a file, wait with a limit.
#include "tests/e2e/DriverProcess.h"

#include "tests/support/ConverterRun.h"
#include "tests/support/TempDir.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace {

// Runs a program as a forked child with its output in a log file, and reads back the reports such
// runs leave. The constructor starts the child, Wait polls until it ends or the deadline passes,
// and only then do Seconds and Output describe a finished run; RunDriver keeps that order. A pid_
// of zero or less means there is no child left to wait for or kill. Times come from the steady
// clock, so setting the system clock does not move a deadline.
double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

DriverProcess::DriverProcess(const std::string& program, const std::vector<std::string>& args,
                             const std::string& folder, const std::string& logPath)
    : logPath_(logPath), started_(Now()) {
    pid_ = fork();
    // The parent leaves here, and so does a failed fork, whose -1 makes Wait return -1 and the
    // destructor do nothing.
    if (pid_ != 0) return;
    const int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (log >= 0) {
        // Both descriptors share one file offset, so the two streams follow each other in the log
        // instead of overwriting.
        dup2(log, 1);
        dup2(log, 2);
        close(log);
    }
    ExecInFolder(program, folder, args);
}

DriverProcess::~DriverProcess() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

int DriverProcess::Wait(double seconds) {
    if (pid_ <= 0) return -1;
    int status = 0;
    const double deadline = Now() + seconds;
    pid_t done = 0;
    while ((done = waitpid(pid_, &status, WNOHANG)) == 0 && Now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (done == 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
        status = -1;
    }
    // The child is reaped and its id may be reused, so the destructor must not signal it.
    pid_ = -1;
    seconds_ = Now() - started_;
    return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string DriverProcess::Output() const { return ReadFileBytes(logPath_); }

DriverRun RunDriver(const std::vector<std::string>& args, const std::string& logPath, double seconds) {
    // The child runs in "/", so paths in `args` should be absolute.
    DriverProcess process(QM_E2E_DRIVER, args, "/", logPath);
    DriverRun run;
    run.exitCode = process.Wait(seconds);
    run.seconds = process.Seconds();
    run.output = process.Output();
    return run;
}

std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string FirstDifference(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    for (size_t i = 0; i < a.size() || i < b.size(); ++i) {
        const std::string left = i < a.size() ? a[i] : "(none)";
        const std::string right = i < b.size() ? b[i] : "(none)";
        if (left != right) return "line " + std::to_string(i + 1) + ":\n  " + left + "\n  " + right;
    }
    return "";
}

long long SummaryValue(const std::string& line, const std::string& key) {
    // The leading space keeps "rounds" from matching inside " side1_rounds=2"; it also means a key
    // at the very start of the line is not found.
    const std::string needle = " " + key + "=";
    const size_t at = line.find(needle);
    if (at == std::string::npos) return -1;
    return std::stoll(line.substr(at + needle.size()));
}
