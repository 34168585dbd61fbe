// EngineSettings.h -- the settings of the configuration file that the whole engine shares.
#pragma once

// Written by ApplyConfig at start-up, read everywhere else.
struct EngineSettings {
    float gameSpeed = 60.0f;      // frames per second of the frame pacing
    bool speedup = false;         // the main loop does not wait between frames
    bool drawShadows = true;      // shadows and reflections are drawn
    int afterImageMax = 8;        // most after-images an actor shows
    float wavVolume = 0.5f;       // sound effect volume factor, 0..1
    float midiVolume = 0.5f;      // music volume factor, 0..1
    bool allowDebugMode = true;   // Ctrl+D may toggle the debug overlay
    bool allowDebugKeys = false;
    bool debugDisplay = false;    // the debug overlay is shown
    bool debugKeysEnabled = false;  // the debug keys work
};

// The global settings.
EngineSettings& GetEngineSettings();

// Puts every setting back to its default (for tests).
void ResetEngineSettings();
