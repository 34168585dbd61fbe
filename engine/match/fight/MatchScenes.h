// MatchScenes.h -- registering the scenes of the match layer with the main loop.
#pragma once

// Installs the makers of the fight scene (scene 2); the engine entry calls it once
// before the main loop runs.
void RegisterMatchScenes();
