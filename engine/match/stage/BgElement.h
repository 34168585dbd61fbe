// BgElement.h -- the records of a background set: elements, controller defs, controllers.
#pragma once

#include "engine/platform/sprites/AnimPlayer.h"
#include "engine/platform/sprites/SpriteEntry.h"

#include <memory>
#include <vector>

// How an element is drawn (the element key "type").
enum BgElementType : int {
    kBgNormal = 0,
    kBgParallax = 1,
    kBgAnim = 2,
    kBgDummy = 4,
};

// The element type of a "type" word (without regard to case); any other word is normal.
int BgElementTypeOf(const char* word);

// What a background controller does (the controller key "type").
enum BgCtrlType : int {
    kBgCtrlNone = 0,  // does nothing
    kBgCtrlVisible = 1,
    kBgCtrlEnabled = 2,
    kBgCtrlAnim = 3,
    kBgCtrlVelSet = 4,
    kBgCtrlVelAdd = 5,
    kBgCtrlPosSet = 6,
    kBgCtrlPosAdd = 7,
    kBgCtrlSinX = 8,
    kBgCtrlSinY = 9,
    kBgCtrlTypeCount = 10,
};

// The controller type of a "type" word (without regard to case); any other is none.
int BgCtrlTypeOf(const char* word);
// The type's name for traces and tests; "none" for 0 and any unknown number.
const char* BgCtrlTypeName(int type);

// Ids a controller or controller def holds; further values are ignored.
constexpr int kBgCtrlIdCount = 16;
// The id of a slot that was never given: it matches no element.
constexpr int kBgNoCtrlId = -2;
// An x or y of a controller at or above this is unset.
constexpr float kBgUnset = 99999.0f;

// Sine motion of one axis, around `base`.
struct BgSine {
    float amplitude = 0.0f;  // pixels
    float period = 0.0f;     // ticks; 0 leaves the axis to the velocity
    float phase = 0.0f;      // ticks
    float base = 0.0f;       // position the sine swings around
    bool active = false;
};

struct BgElement {
    bool enabled = true;  // disabled: neither moves nor draws
    bool visible = true;  // invisible: moves but is not drawn
    int type = kBgNormal;
    int spriteGroup = 0, spriteImage = 0;
    SpriteEntry* sprite = nullptr;  // normal and parallax; not owned
    int actionNumber = 0;
    std::unique_ptr<AnimPlayer> player;  // anim elements with an animation set
    int id = 0;
    int layerPass = 1;  // 1 behind the fighters, 3 in front
    float startX = 0.0f, startY = 0.0f;
    float deltaX = 1.0f, deltaY = 1.0f;  // how far the element moves with the camera
    float velocityX = 0.0f, velocityY = 0.0f;  // pixels per tick
    int blendMode = 0;     // renderer BlendMode
    int srcWeight = 0;     // 0..255
    int destWeight = 0;    // 0..255
    bool mask = false;     // palette index 0 is transparent
    int tileX = 0, tileY = 0;  // 0 one copy, 1 repeated, n > 1 n copies, negative none
    float tileSpacingX = 0.0f, tileSpacingY = 0.0f;
    int windowX1 = 0, windowY1 = 0, windowX2 = 0, windowY2 = 0;  // inclusive clip
    bool positionLink = false;
    float xscaleTop = 1.0f, xscaleBottom = 1.0f;  // parallax
    float yscaleStart = 100.0f;  // percent
    float yscaleDelta = 0.0f;    // percent per camera unit
    float widthTop = 0.0f, widthBottom = 0.0f;
    bool hasWidth = false;
    BgSine sinX, sinY;
    float x = 0.0f, y = 0.0f;  // current position
    int sineTick = 0;
};

struct BgCtrl {
    int startTime = 0, endTime = 0, loopTime = -1;  // ticks
    int tick = 0;
    int type = kBgCtrlNone;
    bool hasType = false;
    int value = 0;
    float x = 100000.0f, y = 100000.0f;  // kBgUnset and above: that axis is left alone
    float values[3] = {0.0f, 0.0f, 0.0f};  // sine amplitude, period, phase
    int ids[kBgCtrlIdCount];

    BgCtrl() {
        for (int& id : ids) id = kBgNoCtrlId;
    }
    // With a loop time above 0 the tick is taken modulo the loop time; then
    // start <= tick <= end.
    bool IsActive(int at) const;
};

struct BgCtrlDef {
    int tick = 0;
    int loopTime = -1;  // ticks; above 0 restarts the def and its controllers
    int ids[kBgCtrlIdCount];
    std::vector<BgCtrl> ctrls;

    BgCtrlDef() {
        for (int& id : ids) id = kBgNoCtrlId;
    }
};
