// Figure.h -- a fighter drawn from a skeleton: a pose of joint angles becomes a lit,
// outlined figure, and the same joints give its collision boxes.
//
// Angles are degrees from straight down, positive angles turning towards the front (the
// figure faces +x): an arm at 90 points straight ahead, a leg at 0 stands straight. Arms
// and legs take absolute angles; elbows bend the forearm forward, knees bend the shin back.
#pragma once

#include "content/draw/Canvas.h"

#include <vector>

// Proportions and look of one fighter, in pixels at scale 1.
struct Build {
    float thigh = 24, shin = 24, foot = 9, upperArm = 17, foreArm = 16, torso = 30, neck = 5, headR = 8;
    float thighR = 5.5f, shinR = 4.5f, upperArmR = 4.0f, foreArmR = 3.6f, handR = 4.2f;
    float chestRx = 10, waistR = 7, hipRx = 9, hipRy = 6.5f;
    int sleeveRamp = 0;    // ramp of the upper arms (the top's or the skin's)
    bool ponytail = false; // long hair tied back, else short spiky hair
    bool scarf = false;    // a scarf whose ends trail behind the neck
    bool headband = false;
};

struct Pose {
    float lean = 0, head = 0;
    float armF = 20, elbowF = 30, armB = 25, elbowB = 40;
    float legF = 8, kneeF = 4, legB = -8, kneeB = 4;
    float spin = 0;   // the whole body turned about the hip (positive: head forward)
    float hipX = 0;   // the hip's place in front of the axis
    float lift = 0;   // airborne: height of the feet's lowest point above the ground
    bool air = false; // keep `lift` as given instead of standing on the ground
    float sway = 0;   // hair and scarf swing backwards (degrees)
};

// The limb whose end carries an attack box.
enum class Striker { kNone, kFrontHand, kBackHand, kFrontFoot, kBackFoot, kHead };

struct Box {
    int x1, y1, x2, y2;
};

struct Joints {
    Vec2 hip, chest, top, head, shoulderF, elbowF, handF, shoulderB, elbowB, handB;
    Vec2 hipF, kneeF, ankleF, toeF, hipB, kneeB, ankleB, toeB;
};

// The joints of `pose` for `build`, scaled, on the ground unless the pose is airborne.
Joints PlaceJoints(const Build& build, const Pose& pose, float scale = 1.0f);

// Paints the figure onto the canvas (joints from PlaceJoints) and outlines it.
void DrawFigure(Canvas& canvas, const Build& build, const Joints& joints, const Pose& pose, float scale = 1.0f);

// Body boxes: the trunk with the head, and the legs; boxes are in axis coordinates.
std::vector<Box> BodyBoxes(const Build& build, const Joints& joints);
// The attack box around the end of `striker`.
Box StrikeBox(const Build& build, const Joints& joints, Striker striker);
