// Actions.h -- what a generated character is made of: its figure, its outfits, and its
// actions as frames of poses (drawn as sprites and listed in the animation file).
#pragma once

#include "content/draw/Figure.h"
#include "content/draw/Palette.h"

#include <functional>
#include <string>
#include <vector>

struct Frame {
    Pose pose;
    int ticks = 4;  // -1 holds the frame for ever
    Striker strike = Striker::kNone;
};

// The frame that shows `p` for `ticks` ticks, striking with `strike`: the short form the
// move lists are written in.
inline Frame F(const Pose& p, int ticks, Striker strike = Striker::kNone) { return {p, ticks, strike}; }

// An action of the figure: group `number` of the sprite file holds one image per frame.
struct FigureAction {
    int number = 0;
    std::vector<Frame> frames;
    int loopStart = 0;
    bool bodyBoxes = true;  // frames get Clsn2 boxes from the pose
};

// An effect action: each frame painted by `paint` (frame index, canvas), drawn with
// additive blending, without boxes unless `hitBox` is given.
struct EffectAction {
    int number = 0;
    int frameCount = 1;
    int ticks = 3;
    int loopStart = -1;  // -1: the last frame ends the action (it lasts one tick more)
    std::function<void(int, Canvas&)> paint;
    Box hitBox{0, 0, 0, 0};
    bool additive = true;
};

// An action that shows another action's sprites (the opponent's get-hit pictures while
// thrown): elements name (group, image) directly.
struct BorrowedAction {
    int number = 0;
    struct Element { int group, image, x, y, ticks; };
    std::vector<Element> elements;
};

struct CharacterModel {
    std::string name;  // folder and file base name
    Build build;
    Outfit outfits[2];
    std::vector<FigureAction> figures;
    std::vector<EffectAction> effects;
    std::vector<BorrowedAction> borrowed;
    float voicePitch = 1.0f;  // the character's calls, relative to a middle voice
};
