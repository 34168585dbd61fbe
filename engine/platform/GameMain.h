// GameMain.h -- the program's entry sequence and its end.
#pragma once

// The program's main function, called by the process entry with the command line;
// its result is the process exit code.
int GameMain(int argc, char** argv);
