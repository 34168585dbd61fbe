// RavelbindEntry.cpp -- process entry of the console converter.
#include "converter/ConverterMain.h"

int main(int argc, char** argv) { return ConverterMain(argc, argv); }
