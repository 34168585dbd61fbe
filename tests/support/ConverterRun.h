// ConverterRun.h -- runs the real ravelbind program in a folder and collects its output.
#pragma once

#include <string>
#include <vector>

struct ConverterRunResult {
    int exitCode = -1;   // as the shell sees it (-2 shows as 254)
    std::string output;  // standard output, as bytes
};

// Runs the converter at QM_CONVERTER_PATH-like `program` with `args` in `folder`.
ConverterRunResult RunConverterProgram(const std::string& program, const std::string& folder,
                                       const std::vector<std::string>& args);

// In a child process after fork: runs `program` with `args` in `folder` and never
// returns (exit 99 when the folder cannot be entered, 98 when the program cannot start).
[[noreturn]] void ExecInFolder(const std::string& program, const std::string& folder,
                               const std::vector<std::string>& args);
