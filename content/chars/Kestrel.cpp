// Kestrel.cpp -- Kestrel's figure, outfits and specials: the hawk call (a helper that
// dives at the opponent), the shoulder charge and the iron fury (the super: a flurry
// of blows ending in an uppercut).
#include "content/chars/Moves.h"
#include "content/chars/Roster.h"
#include "content/draw/Effects.h"

namespace {

// Assembles a fighter model from a stance, body measures, two outfits and lists of actions. The
// stance goes through the shared action builder and then through Specials, which poses the figure
// by editing copies of the ready pose. Frames marked with a Striker get an attack box when the
// animation text is written, so timing and reach of the blows are both decided here.
Stance KestrelStance() {
    Stance s;
    Pose& p = s.ready;
    p.lean = 8, p.head = -4;
    p.armF = 48, p.elbowF = 104, p.armB = 34, p.elbowB = 118;
    p.legF = 21, p.kneeF = 18, p.legB = -19, p.kneeB = 9;
    s.punchLean = 13, s.kickLean = -14;
    return s;
}

std::vector<FigureAction> Specials(const Stance& s) {
    Pose raise = s.ready, point = s.ready;
    raise.armF = 172, raise.elbowF = 4, raise.lean = -6, raise.head = -14, raise.armB = 10, raise.elbowB = 40;
    point.armF = 100, point.elbowF = 0, point.lean = 6, point.armB = 15, point.elbowB = 60;

    Pose brace = Blend(s.ready, Crouching(s), 0.35f), charge = s.ready, chargeB = s.ready;
    // Replaces the blended lean, which would be 8 + 16 * 0.35 = 13.6, to tip the body further
    // towards the charge.
    brace.lean = 24;
    charge.lean = 34, charge.head = -20, charge.armF = 20, charge.elbowF = 130, charge.armB = -10, charge.elbowB = 60;
    charge.legF = 40, charge.kneeF = 40, charge.legB = -35, charge.kneeB = 10;
    // Must follow the edits to charge: chargeB takes its trunk and arms and then changes the legs
    // alone, so only the stride moves between the two frames.
    chargeB = charge;
    chargeB.legF = 10, chargeB.kneeF = 30, chargeB.legB = -10, chargeB.kneeB = 50;

    Pose focus = s.ready, jabL = s.ready, jabR = s.ready, upper = s.ready;
    focus.armF = 80, focus.elbowF = 150, focus.armB = 75, focus.elbowB = 150, focus.lean = 0, focus.head = 8;
    // Added to the stance's own bend, giving 18 + 20 = 38 in front and 9 + 18 = 27 behind.
    focus.kneeF += 20, focus.kneeB += 18;
    jabL.lean = 20, jabL.armF = 92, jabL.elbowF = 0, jabL.armB = 40, jabL.elbowB = 110;
    jabR.lean = 22, jabR.armB = 90, jabR.elbowB = 0, jabR.armF = 30, jabR.elbowF = 120;
    upper.lean = -6, upper.armF = 170, upper.elbowF = 10, upper.armB = -20, upper.elbowB = 40, upper.head = -15;
    upper.legF = 10, upper.kneeF = 0, upper.legB = -20, upper.kneeB = 0;

    std::vector<FigureAction> out;
    out.push_back({1000, {F(raise, 10), F(point, 14), F(Blend(point, s.ready, 0.5f), 6)}});
    // Loop start 1 plays brace once for 5 ticks and then repeats the two striding frames, both
    // striking with the head.
    out.push_back({1100, {F(brace, 5), F(charge, 3, Striker::kHead), F(chargeB, 3, Striker::kHead)}, 1});
    out.push_back({1110, {F(Blend(charge, s.ready, 0.5f), 6), F(s.ready, 4)}});
    out.push_back({3000, {F(focus, 8), F(jabL, 3)}});
    out.push_back({3010, {F(jabL, 3, Striker::kFrontHand), F(jabR, 3, Striker::kBackHand)}});
    // The uppercut strikes for 5 ticks, then the same pose stays 12 more without an attack box.
    out.push_back({3020, {F(upper, 5, Striker::kFrontHand), F(upper, 12), F(Blend(upper, s.ready, 0.5f), 6)}});
    return out;
}

}  // namespace

CharacterModel KestrelModel() {
    CharacterModel m;
    m.name = "kestrel";
    Build& b = m.build;
    b.thigh = 23, b.shin = 22, b.upperArm = 17, b.foreArm = 16, b.torso = 31, b.headR = 8.4f;
    b.thighR = 6.4f, b.shinR = 5.2f, b.upperArmR = 5.0f, b.foreArmR = 4.5f, b.handR = 5.4f;
    b.chestRx = 12.5f, b.waistR = 8.5f, b.hipRx = 10.5f, b.hipRy = 7.0f;
    b.headband = true, b.sleeveRamp = kRampSkin;
    m.outfits[0] = {{176, 120, 84}, {24, 22, 26}, {230, 120, 30}, {120, 70, 40}, {240, 230, 220}, {150, 40, 30},
                    {180, 180, 190}};
    m.outfits[1] = {{150, 100, 70}, {120, 30, 20}, {40, 60, 120}, {24, 26, 34}, {230, 60, 50}, {220, 220, 230},
                    {230, 200, 90}};
    m.voicePitch = 0.8f;
    const Stance s = KestrelStance();
    m.figures = SharedFigureActions(s);
    // Appended after the shared actions so that action 0, whose first frame supplies the
    // portraits, stays at the front.
    for (FigureAction& a : Specials(s)) m.figures.push_back(std::move(a));
    m.effects = SharedEffects();
    // The box is written on all four frames, as attack and body box alike. In 1051 the 5 passed to
    // PaintBurst equals the frame count; change them together.
    m.effects.push_back({1050, 4, 4, 0, [](int f, Canvas& c) { PaintBird(c, f, kRampSpirit); }, {-18, -12, 20, 10}});
    m.effects.push_back({1051, 5, 2, -1, [](int f, Canvas& c) { PaintBurst(c, f, 5, kRampSpirit); }});
    m.borrowed = ThrowVictimActions();
    return m;
}
