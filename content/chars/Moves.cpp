// Moves.cpp -- the shared poses and actions of the generated fighters.
#include "content/chars/Moves.h"

#include "content/draw/Effects.h"

#include <cmath>

namespace {

// Derives the common action set of a fighter from its Stance, so that fighters with different
// stances share timing and numbering. Each group builder copies the ready, crouching or airborne
// pose, overrides or offsets some angles, and lists the results as timed frames, with Blend
// supplying the in-between poses. Offsets keep a fighter's own posture, while plain assignments
// give the same angle to each fighter. SharedFigureActions joins the groups in a fixed order, and
// the borrowed actions at the end refer to some of them by group and image number.
constexpr float kTau = 6.2831853f;

// Leaves bodyBoxes at its default of true, so these actions get body boxes on each frame. A
// loopStart of 0 writes no loop marker, and the action then repeats from its first frame.
FigureAction A(int number, std::vector<Frame> frames, int loopStart = 0) {
    FigureAction a;
    a.number = number;
    a.frames = std::move(frames);
    a.loopStart = loopStart;
    return a;
}

// Lean, head and legs shift from the stance, but the arms are fixed. A ready lean of 4 becomes -2
// and one of 8 becomes 2, with the same arm angles for both.
Pose Guarding(const Stance& s) {
    Pose p = s.ready;
    p.lean -= 6, p.head -= 4;
    p.armF = 58, p.elbowF = 118, p.armB = 48, p.elbowB = 126;
    p.legF += 4, p.legB -= 4;
    return p;
}

// An amount of 0 gives the ready pose and 1 the deepest breath. A front knee of 14 bends to 17 at
// 0.5 and to 20 at 1.
Pose Breath(const Stance& s, float amount) {
    Pose p = s.ready;
    p.kneeF += 6 * amount, p.kneeB += 5 * amount, p.legF += 2 * amount;
    p.elbowF += 5 * amount, p.elbowB += 4 * amount, p.lean += 2 * amount;
    return p;
}

// One full stride runs over phase 0 to 1, with the legs half a cycle apart. At 0 the legs are at 6
// and -6 and the back knee is bent to 36; at 0.25 they are at 28 and -28 with both knees at 10.
// Leg angles ignore the stance, while the arms swing around it.
Pose Walk(const Stance& s, float phase) {
    Pose p = s.ready;
    const float sw = std::sin(phase * kTau), cw = std::cos(phase * kTau);
    p.legF = 6 + 22 * sw, p.kneeF = 10 + 26 * std::fmax(0.0f, -cw);
    // Clamping the cosine at zero bends each knee during its own half of the cycle only; the other
    // half keeps it at 10.
    p.legB = -6 - 22 * sw, p.kneeB = 10 + 26 * std::fmax(0.0f, cw);
    p.armF += 6 * sw, p.armB -= 6 * sw;
    p.sway = 8 * cw;
    return p;
}

std::vector<FigureAction> Movement(const Stance& s) {
    const Pose crouch = Crouching(s), air = Airborne(s);
    Pose squat = Blend(s.ready, crouch, 0.55f);
    std::vector<Frame> walkF, walkB;
    // Forward phases run 0, 1/6 up to 5/6, and backward ones 1, 5/6 down to 1/6. Phase 1 shows the
    // same pose as 0, so neither list holds it twice and both loop without a stall after 30 ticks.
    for (int i = 0; i < 6; ++i) {
        walkF.push_back(F(Walk(s, i / 6.0f), 5));
        walkB.push_back(F(Walk(s, (6 - i) / 6.0f), 5));
    }
    Pose rise = air, fall = air;
    rise.legF += 10, rise.kneeF += 15, rise.sway = 20;
    // Extends the legs from the tucked airborne pose: the front knee opens from 100 to 50 and the
    // back one from 92 to 52.
    fall.legF -= 25, fall.kneeF -= 50, fall.legB += 5, fall.kneeB -= 40, fall.armF += 30, fall.sway = -15;
    Pose flipA = air, flipB = air;
    flipA.spin = 90, flipB.spin = 200;
    Pose crouchB = crouch;
    crouchB.elbowF += 6, crouchB.lean += 2;
    // Where a frame lasts -1, the loop start, if given, is that frame's index: 1 in actions 41 and
    // 43, 3 in 42. Inserting a frame before it means raising the number as well.
    return {
        A(0, {F(s.ready, 10), F(Breath(s, 0.5f), 8), F(Breath(s, 1), 12), F(Breath(s, 0.5f), 8)}),
        A(10, {F(Blend(s.ready, crouch, 0.5f), 3), F(crouch, 3)}),
        A(11, {F(crouch, 16), F(crouchB, 16)}),
        A(12, {F(Blend(s.ready, crouch, 0.5f), 3), F(s.ready, 3)}),
        A(20, walkF),
        A(21, walkB),
        A(40, {F(squat, 2), F(squat, 2)}),
        A(41, {F(rise, 6), F(air, -1)}, 1),
        A(42, {F(rise, 4), F(flipA, 4), F(flipB, 4), F(air, -1)}, 3),
        A(43, {F(rise, 6), F(air, -1)}, 1),
        A(47, {F(fall, -1)}),
        A(52, {F(squat, 3), F(Blend(squat, s.ready, 0.5f), 3)}),
    };
}

std::vector<FigureAction> Guards(const Stance& s) {
    const Pose stand = Guarding(s);
    Pose crouch = Crouching(s);
    // The arms are set outright, but the lean is taken back by 8 from the crouch: a ready lean of
    // 4 gives 20 crouching and 12 here.
    crouch.armF = 62, crouch.elbowF = 120, crouch.armB = 52, crouch.elbowB = 128, crouch.lean -= 8;
    Pose air = Airborne(s);
    air.armF = 62, air.elbowF = 120, air.armB = 52, air.elbowB = 128;
    // Copied once the guard poses are final, so a blocked blow changes lean, head or spin and
    // leaves the guarding arms in place. Actions 150, 152 and 154 show the jolt for 8 ticks and
    // settle into the matching held guard.
    Pose standHit = stand, crouchHit = crouch, airHit = air;
    standHit.lean -= 8, standHit.head -= 6;
    crouchHit.lean -= 8, crouchHit.head -= 6;
    airHit.spin = -12;
    return {
        A(120, {F(Blend(s.ready, stand, 0.5f), 2), F(stand, 2)}),
        A(130, {F(stand, -1)}),
        A(131, {F(crouch, -1)}),
        A(132, {F(air, -1)}),
        A(140, {F(Blend(s.ready, stand, 0.5f), 3)}),
        A(150, {F(standHit, 8), F(stand, -1)}, 1),
        A(152, {F(crouchHit, 8), F(crouch, -1)}, 1),
        A(154, {F(airHit, 8), F(air, -1)}, 1),
    };
}

std::vector<FigureAction> StandingNormals(const Stance& s) {
    Pose jabPrep = s.ready, jab = s.ready;
    jabPrep.armF = 62, jabPrep.elbowF = 80;
    // punchLean and kickLean scale how far the body goes into each blow. With lean 4 and punchLean
    // 8 the jab leans 4 + 4.8 = 8.8 and the cross below 4 + 12.8 = 16.8.
    jab.armF = 90, jab.elbowF = 0, jab.lean += s.punchLean * 0.6f, jab.armB = 22, jab.elbowB = 122;

    Pose crossPrep = s.ready, cross = s.ready;
    crossPrep.lean -= 6, crossPrep.armF = 25, crossPrep.elbowF = 125, crossPrep.armB = 50;
    cross.lean += s.punchLean * 1.6f, cross.armF = 93, cross.elbowF = 0, cross.armB = 10, cross.elbowB = 95;
    cross.legF = 32, cross.kneeF = 30, cross.legB = -28, cross.kneeB = 2;

    Pose kneeUp = s.ready, snap = s.ready;
    kneeUp.legF = 72, kneeUp.kneeF = 105, kneeUp.lean -= 4;
    snap.legF = 82, snap.kneeF = 8, snap.lean += s.kickLean * 0.4f, snap.legB = -6, snap.kneeB = 2;

    Pose chamber = s.ready, round = s.ready;
    chamber.lean += s.kickLean * 0.5f, chamber.legF = 65, chamber.kneeF = 125, chamber.armF = 70;
    // A negative kickLean tips the trunk back as the leg comes up: lean 4 with kickLean -20 gives
    // -16.
    round.lean += s.kickLean, round.legF = 104, round.kneeF = 0, round.armF = 85, round.elbowF = 30;
    round.armB = -35, round.elbowB = 40, round.legB = -4, round.kneeB = 0, round.sway = 25;
    // Only frames given a Striker get an attack box. Listing cross and round twice ends the box
    // after 4 or 5 ticks while the pose stays on as recovery; the jab strikes for 3 of its 12
    // ticks.
    return {
        A(200, {F(jabPrep, 2), F(jab, 3, Striker::kFrontHand), F(jabPrep, 4), F(s.ready, 3)}),
        A(210, {F(crossPrep, 4), F(cross, 4, Striker::kFrontHand), F(cross, 5), F(Blend(cross, s.ready, 0.5f), 6)}),
        A(230, {F(kneeUp, 3), F(snap, 4, Striker::kFrontFoot), F(kneeUp, 4), F(s.ready, 3)}),
        A(240, {F(chamber, 5), F(round, 5, Striker::kFrontFoot), F(round, 5), F(chamber, 5), F(s.ready, 4)}),
    };
}

std::vector<FigureAction> LowAndAirNormals(const Stance& s) {
    const Pose crouch = Crouching(s), air = Airborne(s);
    Pose lowJab = crouch;
    lowJab.armF = 88, lowJab.elbowF = 0, lowJab.lean += 6;
    Pose poke = crouch;
    poke.legF = 72, poke.kneeF = 0, poke.lean -= 10;
    Pose sweepPrep = crouch, sweep = crouch;
    sweepPrep.lean += 14, sweepPrep.armF = 110, sweepPrep.elbowF = 40;
    // Starts from the crouch and not from sweepPrep, so the 24 is not added to the 14 above: a
    // crouching lean of 20 becomes 44.
    sweep.lean += 24, sweep.legF = 88, sweep.kneeF = 0, sweep.armF = 140, sweep.elbowF = 10, sweep.armB = 120;
    sweep.sway = 30;
    Pose airJab = air, airKick = air;
    airJab.armF = 58, airJab.elbowF = 0, airJab.lean += 8;
    airKick.legF = 52, airKick.kneeF = 0, airKick.legB = 0, airKick.kneeB = 110, airKick.lean -= 14;
    // The two air attacks, 600 and 630, hold their last frame with the strike still set, so the
    // attack box stays for as long as the action is shown.
    return {
        A(400, {F(Blend(crouch, lowJab, 0.5f), 2), F(lowJab, 3, Striker::kFrontHand), F(Blend(crouch, lowJab, 0.5f), 4),
                F(crouch, 3)}),
        A(430, {F(Blend(crouch, poke, 0.5f), 3), F(poke, 4, Striker::kFrontFoot), F(Blend(crouch, poke, 0.5f), 4),
                F(crouch, 3)}),
        A(440, {F(sweepPrep, 4), F(sweep, 5, Striker::kFrontFoot), F(sweep, 6), F(sweepPrep, 5), F(crouch, 4)}),
        A(600, {F(Blend(air, airJab, 0.5f), 3), F(airJab, -1, Striker::kFrontHand)}, 1),
        A(630, {F(Blend(air, airKick, 0.5f), 3), F(airKick, -1, Striker::kFrontFoot)}, 1),
    };
}

std::vector<FigureAction> Throw(const Stance& s) {
    Pose reach = s.ready, lift = s.ready, toss = s.ready;
    reach.lean += 12, reach.armF = 86, reach.elbowF = 14, reach.armB = 80, reach.elbowB = 24;
    lift.lean -= 16, lift.armF = 150, lift.elbowF = 20, lift.armB = 140, lift.elbowB = 30, lift.kneeF += 10;
    toss.lean += 22, toss.armF = 60, toss.elbowF = 0, toss.armB = 52, toss.elbowB = 10, toss.legF = 30, toss.kneeF = 28;
    // Action 810 opens in the very pose that strikes in 800, so a throw that connects can go on
    // without a jump in the figure.
    return {
        A(800, {F(Blend(s.ready, reach, 0.5f), 2), F(reach, 4, Striker::kFrontHand), F(Blend(reach, s.ready, 0.5f), 6)}),
        A(810, {F(reach, 8), F(lift, 10), F(toss, 8), F(Blend(toss, s.ready, 0.5f), 8)}),
    };
}

std::vector<FigureAction> GetHit(const Stance& s) {
    std::vector<FigureAction> out;
    // Strength 0 to 2 fills actions 5000 to 5002 for high hits and 5010 to 5012 for low ones. The
    // high recoil leans -10, -19 and -28, the low one 24, 32 and 40, whatever the fighter's own
    // lean.
    for (int strength = 0; strength < 3; ++strength) {
        Pose high = s.ready, low = s.ready;
        high.lean = -10 - 9 * strength, high.head = -10 - 6 * strength;
        high.armF = 5 + 10 * strength, high.elbowF = 30, high.armB = -20 - 15 * strength, high.elbowB = 30;
        high.sway = 20 + 10 * strength;
        low.lean = 24 + 8 * strength, low.head = 12 + 4 * strength;
        low.armF = 30, low.elbowF = 70, low.armB = 20, low.elbowB = 70, low.kneeF += 8, low.kneeB += 8;
        // Blending by 0.35 keeps 65 percent of the recoil in the held frame. For strength 2 and a
        // ready lean of 4 that is -28 + 32 * 0.35 = -16.8.
        out.push_back(A(5000 + strength, {F(high, 10), F(Blend(high, s.ready, 0.35f), -1)}, 1));
        out.push_back(A(5010 + strength, {F(low, 10), F(Blend(low, s.ready, 0.35f), -1)}, 1));
    }
    Pose crouchHit = Crouching(s);
    crouchHit.lean -= 14, crouchHit.head -= 14, crouchHit.armF = 20, crouchHit.elbowF = 40;
    out.push_back(A(5020, {F(crouchHit, 10), F(Blend(crouchHit, Crouching(s), 0.4f), -1)}, 1));
    return out;
}

std::vector<FigureAction> Falls(const Stance& s) {
    Pose air = Airborne(s);
    air.armF = 150, air.elbowF = 10, air.armB = -140, air.elbowB = 20, air.head = -15;
    air.legF = 30, air.kneeF = 40, air.legB = -20, air.kneeB = 30, air.sway = 30;
    // These copies share the flung-out limbs set above, and mostly spin tells them apart, from -25
    // when knocked to -85 when nearly flat.
    Pose knocked = air, tumbleA = air, tumbleB = air, down = air, trip = air;
    knocked.spin = -25;
    tumbleA.spin = -50, tumbleB.spin = -68, tumbleB.legF = 45, tumbleB.armF = 120;
    down.spin = -85, down.legF = 15, down.kneeF = 10, down.legB = 5, down.kneeB = 10;
    trip.spin = -40, trip.legF = 95, trip.kneeF = 5, trip.legB = 70, trip.kneeB = 10, trip.armF = 160;
    // Built from the ready pose, so it has to set the airborne flag, every limb and the sway
    // itself; otherwise parts of the standing stance would show in the lying figure.
    Pose lying = s.ready;
    lying.spin = -92, lying.air = true, lying.legF = 8, lying.kneeF = 6, lying.legB = -2, lying.kneeB = 4;
    lying.armF = 150, lying.elbowF = 10, lying.armB = 120, lying.elbowB = 20, lying.head = -10, lying.sway = 0;
    Pose bounce = lying, dead = lying;
    bounce.lift = 7, bounce.spin = -80, bounce.legF = 30, bounce.kneeF = 30;
    dead.head = -25, dead.armF = 170, dead.legB = -8;
    Pose sit = s.ready, kneel = Crouching(s);
    sit.spin = -55, sit.air = true, sit.legF = 90, sit.kneeF = 100, sit.legB = 80, sit.kneeB = 110;
    sit.armF = 10, sit.elbowF = 20, sit.armB = -30, sit.elbowB = 10;
    // Action 5120 rises in steps from lying through sit and kneel to the ready pose in 28 ticks.
    // In 5100 the loop start is 2, so the bounce plays once.
    return {
        A(5030, {F(knocked, -1)}),
        A(5040, {F(tumbleA, 5), F(tumbleB, 5)}),
        A(5050, {F(down, -1)}),
        A(5070, {F(trip, -1)}),
        A(5100, {F(lying, 3), F(bounce, 5), F(lying, -1)}, 2),
        A(5110, {F(lying, -1)}),
        A(5120, {F(lying, 6), F(sit, 8), F(kneel, 6), F(Blend(kneel, s.ready, 0.5f), 5), F(s.ready, 3)}),
        A(5150, {F(dead, -1)}),
    };
}

std::vector<FigureAction> RoundPoses(const Stance& s) {
    Pose lose = s.ready, shrug = s.ready, fist = s.ready, arms = s.ready, bow = s.ready, kneel = Crouching(s);
    lose.lean = 24, lose.head = 26, lose.armF = 8, lose.elbowF = 6, lose.armB = -4, lose.elbowB = 6;
    lose.kneeF += 12, lose.kneeB += 10;
    shrug.armF = 70, shrug.elbowF = 70, shrug.armB = 62, shrug.elbowB = 66, shrug.head = -6, shrug.lean = -3;
    fist.armF = 168, fist.elbowF = 12, fist.armB = 22, fist.elbowB = 125, fist.lean = -5, fist.head = -12;
    fist.legF = 12, fist.kneeF = 2, fist.legB = -12, fist.kneeB = 2, fist.sway = -10;
    arms.armF = 72, arms.elbowF = 140, arms.armB = 68, arms.elbowB = 142, arms.lean = -2, arms.legF = 6, arms.kneeF = 0;
    arms.legB = -6, arms.kneeB = 0;
    bow.lean = 30, bow.head = 10, bow.armF = 10, bow.elbowF = 10, bow.armB = 0, bow.elbowB = 10, bow.legF = 4;
    bow.kneeF = 2, bow.legB = -4, bow.kneeB = 2;
    kneel.lean = 15, kneel.head = 24, kneel.armF = 35, kneel.elbowF = 40, kneel.armB = 15, kneel.elbowB = 20;
    Pose loseB = lose;
    loseB.lean += 3, loseB.head += 3;
    // Actions 170 and 191 have no held frame and repeat as a whole: 170 sways between two poses
    // every 20 ticks, and 191 takes 80 ticks and ends in the ready pose.
    return {
        A(170, {F(lose, 20), F(loseB, 20)}),
        A(175, {F(Blend(s.ready, shrug, 0.5f), 6), F(shrug, -1)}, 1),
        A(180, {F(s.ready, 6), F(Blend(s.ready, fist, 0.5f), 4), F(fist, -1)}, 2),
        A(191, {F(arms, 40), F(bow, 24), F(Blend(bow, s.ready, 0.5f), 8), F(s.ready, 8)}),
        A(5300, {F(kneel, -1)}),
    };
}

// Takes the list by value so that the frames can be moved out of it; the order is kept.
void Append(std::vector<FigureAction>& out, std::vector<FigureAction> more) {
    for (FigureAction& a : more) out.push_back(std::move(a));
}

}  // namespace

Pose Blend(const Pose& a, const Pose& b, float t) {
    const auto mix = [t](float x, float y) { return x + (y - x) * t; };
    // Fields not mixed below, such as air and lift, come whole from the nearer pose, and from b at
    // exactly 0.5. A new numeric Pose field needs its own mix or it will jump there.
    Pose p = t < 0.5f ? a : b;
    p.lean = mix(a.lean, b.lean), p.head = mix(a.head, b.head);
    p.armF = mix(a.armF, b.armF), p.elbowF = mix(a.elbowF, b.elbowF);
    p.armB = mix(a.armB, b.armB), p.elbowB = mix(a.elbowB, b.elbowB);
    p.legF = mix(a.legF, b.legF), p.kneeF = mix(a.kneeF, b.kneeF);
    p.legB = mix(a.legB, b.legB), p.kneeB = mix(a.kneeB, b.kneeB);
    p.spin = mix(a.spin, b.spin), p.hipX = mix(a.hipX, b.hipX), p.sway = mix(a.sway, b.sway);
    return p;
}

// Only the lean follows the stance, 4 becoming 20 and 8 becoming 24; the limbs are the same for
// each fighter. Fields not set here, such as sway and spin, stay as in the ready pose.
Pose Crouching(const Stance& s) {
    Pose p = s.ready;
    p.lean = s.ready.lean + 16, p.head = -12;
    p.legF = 96, p.kneeF = 142, p.legB = 42, p.kneeB = 132;
    p.armF = 50, p.elbowF = 96, p.armB = 36, p.elbowB = 112;
    return p;
}

// Poses copied from this one inherit the air flag, so attacks, guards and falls built on it need
// not set it again.
Pose Airborne(const Stance& s) {
    Pose p = s.ready;
    p.air = true;
    p.legF = 62, p.kneeF = 100, p.legB = 12, p.kneeB = 92;
    p.armF = 96, p.elbowF = 62, p.armB = 62, p.elbowB = 72, p.lean = s.ready.lean + 4, p.sway = 15;
    return p;
}

// Movement has to come first: its action 0 begins with the plain ready pose, and the portraits are
// drawn from that frame.
std::vector<FigureAction> SharedFigureActions(const Stance& s) {
    std::vector<FigureAction> out = Movement(s);
    Append(out, Guards(s));
    Append(out, StandingNormals(s));
    Append(out, LowAndAirNormals(s));
    Append(out, Throw(s));
    Append(out, GetHit(s));
    Append(out, Falls(s));
    Append(out, RoundPoses(s));
    return out;
}

// The elements name images by frame index: image 0 of 5002 is the strongest high recoil, and 5040
// has the two tumbling frames. Renumbering or reordering those actions must be matched here.
std::vector<BorrowedAction> ThrowVictimActions() {
    return {{820, {{5002, 0, 0, 0, -1}}}, {821, {{5040, 0, 0, 0, 5}, {5040, 1, 0, 0, 5}}}};
}

// The number after f in each paint call equals the entry's frame count, so change both together.
// No entry has a hit box, hence no collision boxes, and additive blending stays on by default,
// even for the dust.
std::vector<EffectAction> SharedEffects() {
    return {
        {7000, 4, 2, -1, [](int f, Canvas& c) { PaintSpark(c, f, 4, false, kRampSpark); }},
        {7001, 5, 2, -1, [](int f, Canvas& c) { PaintSpark(c, f, 5, true, kRampSpark); }},
        {7010, 4, 2, -1, [](int f, Canvas& c) { PaintSpark(c, f, 4, false, kRampGuard); }},
        {7050, 6, 3, -1, [](int f, Canvas& c) { PaintFlash(c, f, 6, kRampEnergy); }},
        {7100, 4, 3, -1, [](int f, Canvas& c) { PaintDust(c, f, 4, kRampDust); }},
    };
}
