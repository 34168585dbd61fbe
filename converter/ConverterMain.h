// ConverterMain.h -- the ravelbind program.
#pragma once

// Runs the converter with its command line; the result is the process exit code.
int ConverterMain(int argc, char** argv);
