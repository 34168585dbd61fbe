// DriverProcess.h -- the end-to-end driver (or any program) run as a child process, its
// standard output and error gathered in a file, its end awaited with a time limit.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

class DriverProcess {
public:
    // Starts `program` with `args` in `folder`; output goes to `logPath`.
    DriverProcess(const std::string& program, const std::vector<std::string>& args, const std::string& folder,
                  const std::string& logPath);
    // Kills the child when it is still running.
    ~DriverProcess();
    DriverProcess(const DriverProcess&) = delete;
    DriverProcess& operator=(const DriverProcess&) = delete;

    // Waits at most `seconds` for the end; a child still running then is killed. The exit
    // code, or -1 for a child killed or ended by a signal.
    int Wait(double seconds);
    // Wall-clock seconds from the start to the end seen by Wait.
    double Seconds() const { return seconds_; }
    // What the child wrote.
    std::string Output() const;

private:
    pid_t pid_ = -1;
    std::string logPath_;
    double started_ = 0;
    double seconds_ = 0;
};

// Runs the driver with `args` to its end (at most `seconds`); the exit code.
struct DriverRun {
    int exitCode = -1;
    double seconds = 0;
    std::string output;
};
DriverRun RunDriver(const std::vector<std::string>& args, const std::string& logPath, double seconds = 1200);

// The lines of the file at `path`.
std::vector<std::string> ReadLines(const std::string& path);
// The first line where `a` and `b` differ ("" when they are the same), for messages.
std::string FirstDifference(const std::vector<std::string>& a, const std::vector<std::string>& b);
// The value of "key=value" in `line`, or -1 when absent.
long long SummaryValue(const std::string& line, const std::string& key);
