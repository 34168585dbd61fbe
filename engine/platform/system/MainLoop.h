// MainLoop.h -- the main loop and the scene it runs.
//
// One top-level scene runs at a time. The loop builds the scene requested with
// SetNextScene (SceneFactory.h), runs its frames at the configured game speed
// (FramePacing.h), takes screenshots (Screenshots.h), and builds the next one when
// the scene ends.
#pragma once

#include "engine/platform/system/Scene.h"

// Runs scenes until a result is negative or no scene exists for the requested id;
// returns the last result (0 when no scene ran), the program's exit code.
// A menu or fight scene whose maker is not registered cannot start: the loop ends
// with -1. So does a scene whose Init returns a positive result without requesting
// another scene, which would otherwise be rebuilt for ever.
int RunMainLoop();

// Runs one frame of `scene`: events, input, update, draw, the screenshot step, the
// post-frame, presenting and (unless speedup is on) pacing. Returns the update's
// result; when it is not 0 nothing of the frame was drawn and the scene's frames end.
int RunFrame(Scene& scene);

// Requests the scene built when the running one ends, with the parameter for its Init.
// The running scene goes on; the request standing when it ends decides what comes next.
void SetNextScene(int id, int param);

// The parameter of the requested scene.
int GetSceneParam();
// The id of the requested scene (0 before any request).
int GetNextSceneId();

// The running scene; null outside RunMainLoop.
Scene* GetCurrentScene();

// Does nothing; called after the screenshot step and by the menu and fight scenes.
void EmptyHook();

// Watches a run from outside: called with the running scene after every frame that the
// scene goes on from (not after the frame whose update ends it). Returning false ends
// the run: the scene finishes and RunMainLoop returns 0. The engine installs none; test
// drivers bound and sample whole runs with it.
using FrameObserver = bool (*)(Scene& scene);
// Installs `observer`; null removes it.
void SetFrameObserver(FrameObserver observer);

// Puts the requested scene, pacing and screenshot state back to the start of a run,
// and removes the frame observer (for tests).
void ResetMainLoop();
