// ConverterMain.cpp -- the ravelbind program.
#include "converter/ConverterMain.h"

int ConverterMain(int, char**) { return -1; }
