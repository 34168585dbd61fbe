// GameMain.h -- the program's entry sequence and its end.
#pragma once

// The program's main function, called by the process entry with the command line; its
// result is the process exit code: -1 when data/kelto.cfg is not found (after printing
// "Error:Can't read KELTO.cfg\n") or the system cannot start, else the main loop's.
int GameMain(int argc, char** argv);

// Starts SDL (with audio unless [Sound Linux] Sound is 0), the mixer and the video
// output, sets the window caption and runs the game. Returns the game's result, or -1
// when SDL, the mixer or the video mode cannot be started.
int InitSystem();

// Requests the menu scene on its logo screen and runs the main loop; returns its result.
int RunGame();

// Releases the renderer, the archive registry and SDL. Safe after a failed InitSystem.
// Returns 0.
int ShutdownSystem();

// An empty hook; returns 0.
int ReturnZero();
