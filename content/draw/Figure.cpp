// Figure.cpp -- joints, painting and collision boxes of the skeleton figures.
#include "content/draw/Figure.h"

#include "content/draw/Palette.h"

#include <algorithm>
#include <cmath>

namespace {

// Turns a pose of joint angles into joint positions, and those into a painted figure and collision
// boxes. PlaceJoints chains the limbs outward from the hip, turns the body by its spin, moves it
// to its ground level and sets the toes last. DrawFigure then paints from these joints, and needs
// the same build, pose and scale they were placed with. BodyBoxes and StrikeBox read the same
// joints, so the boxes follow the drawn limbs.
Vec2 Rotate(Vec2 p, Vec2 about, float degrees) {
    const float r = degrees * 3.14159265f / 180.0f;
    const float c = std::cos(r), s = std::sin(r);
    const Vec2 d = p - about;
    // Positive spin turns the top of the body forward (+x): clockwise on screen.
    return {about.x + d.x * c - d.y * s, about.y + d.x * s + d.y * c};
}

// The joints before placing on the ground: the hip at (hipX, 0).
Joints Raw(const Build& b, const Pose& p, float k) {
    // Each joint is built on the one before it, so the order of these lines matters. The toes stay
    // at zero here, because they depend on the ground level that PlaceJoints finds later.
    Joints j;
    j.hip = {p.hipX * k, 0};
    // Direction(180) is straight up, and subtracting the lean tips the body forward: a lean of 10
    // gives about (0.17, -0.98).
    const Vec2 up = Direction(180 - p.lean);
    j.top = j.hip + up * (b.torso * k);
    j.chest = j.hip + up * (b.torso * 0.62f * k);
    j.head = j.top + Direction(180 - p.lean - p.head) * ((b.neck + b.headR) * k);
    // Moves the front limbs forward and the back ones backward, so that pairs in the same pose
    // don't coincide.
    const Vec2 depth{2.0f * k, 0};
    j.shoulderF = j.top + up * (-3.0f * k) + depth;
    j.shoulderB = j.top + up * (-3.0f * k) - depth;
    j.elbowF = j.shoulderF + Direction(p.armF) * (b.upperArm * k);
    // The elbow adds to the arm's angle, so 20 and 30 put the forearm at 50; the knee is
    // subtracted, so 8 and 4 put the shin at 4.
    j.handF = j.elbowF + Direction(p.armF + p.elbowF) * (b.foreArm * k);
    j.elbowB = j.shoulderB + Direction(p.armB) * (b.upperArm * k);
    j.handB = j.elbowB + Direction(p.armB + p.elbowB) * (b.foreArm * k);
    j.hipF = j.hip + depth * 0.8f;
    j.hipB = j.hip - depth * 0.8f;
    j.kneeF = j.hipF + Direction(p.legF) * (b.thigh * k);
    j.ankleF = j.kneeF + Direction(p.legF - p.kneeF) * (b.shin * k);
    j.kneeB = j.hipB + Direction(p.legB) * (b.thigh * k);
    j.ankleB = j.kneeB + Direction(p.legB - p.kneeB) * (b.shin * k);
    return j;
}

// Takes a plain function pointer, so the callbacks can't capture anything and get their data
// through arg.
void ForEachJoint(Joints& j, void (*f)(Vec2&, const void*), const void* arg) {
    for (Vec2* v : {&j.hip, &j.chest, &j.top, &j.head, &j.shoulderF, &j.elbowF, &j.handF, &j.shoulderB, &j.elbowB,
                    &j.handB, &j.hipF, &j.kneeF, &j.ankleF, &j.toeF, &j.hipB, &j.kneeB, &j.ankleB, &j.toeB})
        f(*v, arg);
}

// A foot lies flat when its ankle is near the ground, else it follows the shin.
Vec2 Toe(Vec2 ankle, Vec2 knee, float length, float ground) {
    // y grows downwards, so this is the ankle's height above the ground. A huge ground value turns
    // the flat foot off.
    if (ground - ankle.y < 5.0f) return ankle + Vec2{length, 0};
    const Vec2 shin = ankle - knee;
    const float n = std::sqrt(shin.x * shin.x + shin.y * shin.y);
    if (n <= 0) return ankle + Vec2{length, 0};
    // The shin turned a quarter circle: a shin pointing straight down, (0, 1), gives a foot
    // straight ahead, (length, 0).
    return ankle + Vec2{-shin.y / n, shin.x / n} * (-length);
}

// The lowest point is the one with the largest y. Hands, hip, head and shoulders count too, so a
// lying or inverted body rests on whatever touches first. Only the head and shoulders add their
// radius; toes are left out because they aren't set yet.
float Lowest(const Joints& j, const Build& b, float k) {
    float low = -1e9f;
    for (Vec2 v : {j.ankleF, j.ankleB, j.kneeF, j.kneeB, j.handF, j.handB, j.hip})
        low = std::max(low, v.y);
    low = std::max(low, j.head.y + b.headR * k);
    low = std::max(low, j.top.y + b.upperArmR * k);
    return low;
}

void DrawHead(Canvas& c, const Build& b, const Joints& j, const Pose& p, float k, int part) {
    const float tilt = p.lean + p.head + p.spin;
    const Vec2 forward = Direction(90 - tilt), upward = Direction(180 - tilt);
    const float r = b.headR * k;
    if (b.ponytail) {
        const Vec2 root = j.head - forward * (r * 0.75f) + upward * (r * 0.35f);
        // Negative angles point backwards, so sway swings the hair further back and up; the tail
        // takes 1.5 times the sway and trails the bend.
        const Vec2 bend = root + Direction(-58 - p.sway - tilt) * (r * 1.3f);
        const Vec2 tail = bend + Direction(-28 - 1.5f * p.sway - tilt) * (r * 1.5f);
        c.Capsule(root, bend, r * 0.5f, r * 0.36f, kRampHair, part);
        c.Capsule(bend, tail, r * 0.36f, r * 0.14f, kRampHair, part);
    }
    c.Ellipse(j.head, r, r * 1.08f, tilt, kRampSkin, part);
    // Painted over the skin but shifted back and up, which leaves the face free.
    c.Ellipse(j.head - forward * (r * 0.32f) + upward * (r * 0.42f), r * 0.9f, r * 0.68f, tilt, kRampHair, part);
    if (!b.ponytail) {
        for (int s = -2; s <= 2; ++s) {
            const Vec2 base = j.head + upward * (r * 0.6f) - forward * (r * 0.15f * s);
            c.Capsule(base, base + Direction(180 - tilt - 25 * s - 15) * (r * 0.75f), r * 0.32f, r * 0.08f, kRampHair,
                      part);
        }
    }
    if (b.headband)
        c.Capsule(j.head + upward * (r * 0.45f) - forward * (r * 0.85f), j.head + upward * (r * 0.6f) + forward * (r * 0.8f),
                  r * 0.16f, r * 0.16f, kRampAccent, part);
    const Vec2 eye = j.head + forward * (r * 0.55f) + upward * (r * 0.05f);
    c.Plot(eye, kRampEye, part);
    c.Plot(eye + Vec2{0, 1}, kRampEye, part);
    // The glint in the eye appears only in pictures drawn at more than 1.5 times the size.
    if (k > 1.5f) c.Plot(eye + Vec2{-1, 0}, kRampEye + 15, part);
}

void DrawTrunk(Canvas& c, const Build& b, const Joints& j, const Pose& p, float k, int part) {
    const float tilt = p.lean + p.spin;
    // Trunk pieces share one part id, so Outline draws no inner edges between them; only their
    // order decides what shows, with the belt over the shirt.
    c.Ellipse(j.hip, b.hipRx * k, b.hipRy * k, tilt, kRampBottom, part);
    const Vec2 ribs = j.hip + (j.top - j.hip) * 0.72f;
    c.Capsule(j.hip, ribs, b.waistR * k, b.chestRx * 0.8f * k, kRampTop, part);
    c.Ellipse(ribs, b.chestRx * 0.95f * k, b.torso * 0.3f * k, tilt, kRampTop, part);
    c.Capsule(j.top, j.head, b.waistR * 0.45f * k, b.waistR * 0.45f * k, kRampSkin, part);
    const Vec2 across = Direction(90 - tilt) * (b.waistR * 1.05f * k);
    const Vec2 belt = j.hip + (j.chest - j.hip) * 0.18f;
    c.Capsule(belt - across, belt + across, 1.8f * k, 1.8f * k, kRampAccent, part);
    c.Plot(belt + Direction(90 - tilt) * (2 * k), kRampMetal + 12, part);
}

void DrawScarf(Canvas& c, const Build& b, const Joints& j, const Pose& p, float k, int part) {
    const float tilt = p.lean + p.spin;
    const Vec2 knot = j.top + Direction(180 - tilt) * (1.5f * k) - Direction(90 - tilt) * (2.0f * k);
    c.Capsule(knot, knot + Direction(-80 - p.sway - tilt) * (b.headR * 2.6f * k), 2.6f * k, 1.6f * k, kRampAccent, part);
    c.Capsule(knot, knot + Direction(-62 - p.sway - tilt) * (b.headR * 2.0f * k), 2.2f * k, 1.4f * k, kRampAccent, part);
}

void DrawArm(Canvas& c, const Build& b, Vec2 shoulder, Vec2 elbow, Vec2 hand, float k, int part) {
    // A sleeveRamp of 0 stands for the top's colours.
    const int sleeve = b.sleeveRamp ? b.sleeveRamp : kRampTop;
    c.Capsule(shoulder, elbow, b.upperArmR * 1.1f * k, b.upperArmR * 0.9f * k, sleeve, part);
    c.Capsule(elbow, hand, b.foreArmR * k, b.foreArmR * 0.85f * k, kRampSkin, part);
    // The glove covers the last 40% of the forearm and is slightly thicker, so it hides the skin
    // painted before it.
    c.Capsule(elbow + (hand - elbow) * 0.6f, hand, b.foreArmR * 1.05f * k, b.foreArmR * 1.05f * k, kRampGear, part);
    c.Ellipse(hand, b.handR * k, b.handR * 0.9f * k, 0, kRampGear, part);
}

void DrawLeg(Canvas& c, const Build& b, Vec2 hip, Vec2 knee, Vec2 ankle, Vec2 toe, float k, int part) {
    c.Capsule(hip, knee, b.thighR * k, b.thighR * 0.85f * k, kRampBottom, part);
    c.Capsule(knee, ankle, b.shinR * 1.05f * k, b.shinR * 0.8f * k, kRampBottom, part);
    c.Capsule(knee + (ankle - knee) * 0.55f, ankle, b.shinR * 1.05f * k, b.shinR * 0.95f * k, kRampGear, part);
    c.Capsule(ankle, toe, b.shinR * 0.95f * k, b.shinR * 0.7f * k, kRampGear, part);
}

}  // namespace

Joints PlaceJoints(const Build& b, const Pose& p, float k) {
    Joints j = Raw(b, p, k);
    // The spin comes before the grounding, since turning the body changes which joint is lowest.
    if (p.spin != 0) {
        struct Spin { Vec2 about; float degrees; } spin{j.hip, p.spin};
        ForEachJoint(j, [](Vec2& v, const void* s) {
            const auto* q = static_cast<const Spin*>(s);
            v = Rotate(v, q->about, q->degrees);
        }, &spin);
    }
    const float low = Lowest(j, b, k);
    const float ground = -p.lift * k;
    // Moves the lowest point onto the ground level, which is raised by the lift whatever `air`
    // says. With low = 50, lift 10 and scale 1, ground is -10 and every joint moves by -60.
    const float shift = ground - low;
    ForEachJoint(j, [](Vec2& v, const void* s) { v.y += *static_cast<const float*>(s); }, &shift);
    // Toes follow the shift because Toe compares the ankle with the final ground level; in the air
    // 1e9 makes the feet follow the shins.
    j.toeF = Toe(j.ankleF, j.kneeF, b.foot * k, p.air ? 1e9f : ground);
    j.toeB = Toe(j.ankleB, j.kneeB, b.foot * k, p.air ? 1e9f : ground);
    if (!p.air) {
        // Feet reach the ground level exactly when they stand on it.
        for (Vec2* toe : {&j.toeF, &j.toeB}) toe->y = std::min(toe->y, ground);
    }
    return j;
}

void DrawFigure(Canvas& c, const Build& b, const Joints& j, const Pose& p, float k) {
    // Parts are painted from back to front with rising ids. Outline takes the higher id as the
    // nearer part, so a new part needs an id that fits its place in this order.
    DrawArm(c, b, j.shoulderB, j.elbowB, j.handB, k, 0);
    DrawLeg(c, b, j.hipB, j.kneeB, j.ankleB, j.toeB, k, 1);
    if (b.scarf) DrawScarf(c, b, j, p, k, 2);
    DrawTrunk(c, b, j, p, k, 3);
    DrawHead(c, b, j, p, k, 4);
    DrawLeg(c, b, j.hipF, j.kneeF, j.ankleF, j.toeF, k, 5);
    DrawArm(c, b, j.shoulderF, j.elbowF, j.handF, k, 6);
    c.Outline();
}

namespace {

Box Around(std::initializer_list<Vec2> points, float pad) {
    float x1 = 1e9f, y1 = 1e9f, x2 = -1e9f, y2 = -1e9f;
    for (Vec2 v : points) {
        x1 = std::min(x1, v.x), y1 = std::min(y1, v.y);
        x2 = std::max(x2, v.x), y2 = std::max(y2, v.y);
    }
    // Rounds outwards, so the box never cuts into the padded points. An empty list would give an
    // inverted box; each call here passes at least one point.
    return {static_cast<int>(std::floor(x1 - pad)), static_cast<int>(std::floor(y1 - pad)),
            static_cast<int>(std::ceil(x2 + pad)), static_cast<int>(std::ceil(y2 + pad))};
}

}  // namespace

// The paddings are radii at scale 1, so the joints should be placed at that scale too.
std::vector<Box> BodyBoxes(const Build& b, const Joints& j) {
    return {Around({j.head, j.top, j.chest, j.hip}, b.headR),
            Around({j.hip, j.kneeF, j.kneeB, j.ankleF, j.ankleB}, b.thighR)};
}

Box StrikeBox(const Build& b, const Joints& j, Striker striker) {
    switch (striker) {
    // Covers the outer half of the forearm. With the elbow at (24, -60), the hand at (40, -60) and
    // handR 4.2, the padding is 6.2 and the box is (25, -67, 47, -53).
    case Striker::kFrontHand: return Around({j.handF, j.elbowF + (j.handF - j.elbowF) * 0.5f}, b.handR + 2);
    case Striker::kBackHand: return Around({j.handB, j.elbowB + (j.handB - j.elbowB) * 0.5f}, b.handR + 2);
    case Striker::kFrontFoot: return Around({j.toeF, j.ankleF, j.kneeF + (j.ankleF - j.kneeF) * 0.5f}, b.shinR + 2);
    case Striker::kBackFoot: return Around({j.toeB, j.ankleB, j.kneeB + (j.ankleB - j.kneeB) * 0.5f}, b.shinR + 2);
    case Striker::kHead: return Around({j.head}, b.headR + 2);
    case Striker::kNone: break;
    }
    return {0, 0, 0, 0};
}
