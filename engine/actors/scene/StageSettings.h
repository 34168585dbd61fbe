// StageSettings.h -- the values of the match's stage that characters read.
//
// The match fills these from its stage definition when it loads the stage; without a
// stage every value keeps the default below.
#pragma once

#include <cstdint>

// The stage's shadow settings, copied into each actor at round set-up.
struct ShadowParams {
    float yScale = 0.4f;
    int32_t color = 0;  // 0xRRGGBB
    int32_t intensity = 128;
    uint8_t hasFadeRange = 0;
    int32_t fadeRange[2] = {100, 200};
};

struct StageSettings {
    float startX[2] = {-70.0f, -70.0f};  // [PlayerInfo] p1startx, p2startx
    int32_t startFacing[2] = {1, -1};    // p1facing, p2facing
    bool autoTurn = true;                // [StageInfo] autoturn
    ShadowParams shadow;
    int32_t reflectionIntensity = 0;     // [Reflection] intensity
    int32_t reflectionLayer = 0;         // [Reflection] layer: below 0 draws reflections in pass 0
};
