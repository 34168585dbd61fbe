// ScopedProcessState.cpp -- restoring environment variables and the working folder.
#include "tests/support/ScopedProcessState.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

ScopedEnvironmentVariable::ScopedEnvironmentVariable(const std::string& name, const std::string& value)
    : name_(name) {
    if (const char* old = std::getenv(name.c_str())) previous_ = old;
    setenv(name.c_str(), value.c_str(), 1);
}

ScopedEnvironmentVariable::~ScopedEnvironmentVariable() {
    if (previous_)
        setenv(name_.c_str(), previous_->c_str(), 1);
    else
        unsetenv(name_.c_str());
}

ScopedWorkingFolder::ScopedWorkingFolder(const std::string& folder) {
    std::error_code ec;
    previous_ = std::filesystem::current_path(ec).string();
    entered_ = !ec && chdir(folder.c_str()) == 0;
}

ScopedWorkingFolder::~ScopedWorkingFolder() {
    if (entered_ && chdir(previous_.c_str()) != 0) {
        // The earlier folder is gone: nothing better to go back to.
    }
}
