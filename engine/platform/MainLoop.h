// MainLoop.h -- the main loop and the scene it runs.
#pragma once

// Runs scenes until a result is negative or no scene exists for the requested id;
// returns the last result.
int RunMainLoop();

// Requests the scene built when the running one ends, with the parameter for its Init.
void SetNextScene(int id, int param);

// The parameter of the requested scene.
int GetSceneParam();
