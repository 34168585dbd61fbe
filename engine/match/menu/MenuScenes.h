// MenuScenes.h -- registering the menu scene with the main loop.
#pragma once

// Installs the maker of the menu scene (scene 1); the engine entry calls it once before
// the main loop runs.
void RegisterMenuScenes();
