// RavelbindEntry.cpp -- process entry of the console converter.
#include "converter/ConverterMain.h"

#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
    // The trace runs to megabytes: written to a file or a pipe, it goes out in large
    // writes rather than one per page. A terminal keeps its usual buffering.
    static char buffer[1 << 16];
    if (!isatty(fileno(stdout))) std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
    return ConverterMain(argc, argv);
}
