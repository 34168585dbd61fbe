// QuietConverter.cpp -- the output redirection and the in-process converter call.
#include "bench/support/QuietConverter.h"

#include "converter/ConverterMain.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

// Runs the converter inside the current process by borrowing two process-wide settings, standard
// output and the working folder, and giving both back. The constructor keeps a duplicate of the
// output descriptor, which the destructor puts back, so the silence lasts exactly one scope.
SilencedStdout::SilencedStdout() {
    std::fflush(stdout);
    saved_ = dup(fileno(stdout));
    null_ = open("/dev/null", O_WRONLY);
    if (null_ >= 0) dup2(null_, fileno(stdout));
}

SilencedStdout::~SilencedStdout() {
    std::fflush(stdout);
    if (saved_ >= 0) {
        dup2(saved_, fileno(stdout));
        close(saved_);
    }
    if (null_ >= 0) close(null_);
}

bool ConvertInFolder(const std::string& folder, const std::string& input, const std::string& output) {
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd) || chdir(folder.c_str()) != 0) return false;
    char program[] = "ravelbind";
    std::vector<char> in(input.begin(), input.end()), out(output.begin(), output.end());
    in.push_back('\0');
    out.push_back('\0');
    char* argv[] = {program, in.data(), out.data(), nullptr};
    bool ok;
    {
        const SilencedStdout quiet;
        ok = ConverterMain(3, argv) == 0;
    }
    // The chdir stands first so that the old folder returns even when the conversion failed.
    return chdir(cwd) == 0 && ok;
}
