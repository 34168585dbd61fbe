// ProcessStart.h -- what the original platform's process start-up gave the program.
#pragma once

#include <string>

// The program path as the original command line held it: argv[0] with every slash
// turned into a backslash. Empty when there is no argv[0] (argc 0) or it is empty.
std::string ProgramPathFromArgs(int argc, char** argv);

// The folder of the running executable, as an operating-system path ending in "/";
// "./" when it cannot be found.
std::string ExecutableFolder();

// Sends standard output and standard error into "stdout.txt" and "stderr.txt" in
// `folder` (an operating-system path ending in "/"), and at exit removes each file that
// stayed empty, as the original platform's entry code did. When a file cannot be
// created that stream stays where it was. Returns true when both were redirected.
bool RedirectStandardOutput(const std::string& folder);
