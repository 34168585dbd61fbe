// QuietConverter.h -- ravelbind run inside a benchmark program, printing nothing.
#pragma once

#include <string>

// Sends standard output to /dev/null while alive. What was printed before is flushed
// first; at the end the rest is flushed away and the earlier output returns.
class SilencedStdout {
public:
    SilencedStdout();
    ~SilencedStdout();
    SilencedStdout(const SilencedStdout&) = delete;
    SilencedStdout& operator=(const SilencedStdout&) = delete;

private:
    int saved_;
    int null_;
};

// Runs ConverterMain as `ravelbind input output` with `folder` as the working folder and
// standard output silenced; the working folder returns afterwards. True when the folder
// was entered and left and the conversion succeeded.
bool ConvertInFolder(const std::string& folder, const std::string& input, const std::string& output);
