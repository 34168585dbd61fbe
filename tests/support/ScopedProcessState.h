// ScopedProcessState.h -- process-wide settings a test changes and puts back.
//
// Tests of one program may run in one process (a plain run of the test binary), so a
// test that changes the environment or the working folder restores it when it ends,
// also when an assertion ends it early.
#pragma once

#include <optional>
#include <string>

// Sets an environment variable while alive; the earlier value (or its absence) returns.
class ScopedEnvironmentVariable {
public:
    ScopedEnvironmentVariable(const std::string& name, const std::string& value);
    ~ScopedEnvironmentVariable();
    ScopedEnvironmentVariable(const ScopedEnvironmentVariable&) = delete;
    ScopedEnvironmentVariable& operator=(const ScopedEnvironmentVariable&) = delete;

private:
    std::string name_;
    std::optional<std::string> previous_;
};

// Makes `folder` the working folder while alive; the earlier one returns. Declare it
// after the TempDir it enters, so the folder is left before it is removed.
class ScopedWorkingFolder {
public:
    explicit ScopedWorkingFolder(const std::string& folder);
    ~ScopedWorkingFolder();
    ScopedWorkingFolder(const ScopedWorkingFolder&) = delete;
    ScopedWorkingFolder& operator=(const ScopedWorkingFolder&) = delete;

    // False when the folder could not be entered.
    bool Entered() const { return entered_; }

private:
    std::string previous_;
    bool entered_ = false;
};
