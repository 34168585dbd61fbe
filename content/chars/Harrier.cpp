// Harrier.cpp -- Harrier's figure, outfits and specials: the feather dart (a projectile),
// the rising talon (an upward flip kick) and the gale rush (the super: a storm of kicks).
#include "content/chars/Moves.h"
#include "content/chars/Roster.h"
#include "content/draw/Effects.h"

namespace {

// Builds the model that BuildCharacterFiles turns into sprites, animation text, sounds and
// palettes. One ready pose feeds both the shared actions and the specials, each derived by copying
// a pose and overriding some angles, so changing the stance shifts them too. HarrierModel joins
// the two lists with the shared ones first, because the portraits are drawn from the first frame
// of the first action.
Stance HarrierStance() {
    Stance s;
    Pose& p = s.ready;
    p.lean = 4, p.head = -2;
    p.armF = 42, p.elbowF = 98, p.armB = 24, p.elbowB = 112;
    p.legF = 17, p.kneeF = 14, p.legB = -16, p.kneeB = 7;
    s.punchLean = 8, s.kickLean = -20;
    return s;
}

std::vector<FigureAction> Specials(const Stance& s) {
    Pose windup = s.ready, release = s.ready;
    windup.lean = -8, windup.armF = 150, windup.elbowF = 70, windup.armB = 60, windup.elbowB = 40;
    release.lean = 14, release.armF = 92, release.elbowF = 0, release.armB = -20, release.elbowB = 30;
    release.legF = 30, release.kneeF = 26, release.legB = -26, release.kneeB = 0;

    // At 0.6 the front leg comes to 17 + (96 - 17) * 0.6 = 64.4, a little past halfway into the
    // crouch.
    Pose squat = Blend(s.ready, Crouching(s), 0.6f);
    Pose rise = Airborne(s), flip = Airborne(s), tuck = Airborne(s);
    rise.spin = 15, rise.legF = 160, rise.kneeF = 5, rise.legB = -10, rise.kneeB = 60, rise.armF = 40, rise.armB = -40;
    flip.spin = 70, flip.legF = 150, flip.kneeF = 10, flip.legB = 20, flip.kneeB = 100;
    tuck.spin = 140, tuck.legF = 90, tuck.kneeF = 120, tuck.legB = 80, tuck.kneeB = 120;

    Pose charge = s.ready, dash = s.ready, kickA = Airborne(s), kickB = Airborne(s);
    charge.armF = 75, charge.elbowF = 140, charge.armB = 70, charge.elbowB = 140, charge.lean = -6, charge.head = -8;
    charge.kneeF += 14, charge.kneeB += 12, charge.sway = 35;
    dash.lean = 30, dash.armF = -30, dash.elbowF = 20, dash.armB = -45, dash.elbowB = 20, dash.sway = 40;
    kickA.legF = 100, kickA.kneeF = 0, kickA.legB = -30, kickA.kneeB = 40, kickA.lean = -18, kickA.sway = 40;
    kickB.legB = 95, kickB.kneeB = 0, kickB.legF = 20, kickB.kneeF = 90, kickB.lean = -12, kickB.spin = 10;
    kickB.sway = 45;
    // Copied after kickA is complete, so it keeps the other leg, the lean and the airborne flag.
    Pose finish = kickA;
    finish.legF = 150, finish.spin = 25;

    std::vector<FigureAction> out;
    out.push_back({1000, {F(windup, 6), F(release, 4), F(release, 12), F(Blend(release, s.ready, 0.5f), 6)}});
    // The strike box is open for 8 ticks, over rise and flip. Loop start 4 is the index of the
    // held Airborne frame and must move if frames are added before it.
    out.push_back({1100, {F(squat, 3), F(rise, 4, Striker::kFrontFoot), F(flip, 4, Striker::kFrontFoot), F(tuck, 4),
                          F(Airborne(s), -1)},
                   4});
    out.push_back({3000, {F(charge, 8), F(dash, 4)}});
    // With no loop start given the pair repeats from its first frame, one kick every 3 ticks.
    out.push_back({3010, {F(kickA, 3, Striker::kFrontFoot), F(kickB, 3, Striker::kBackFoot)}});
    // Blending at exactly 0.5 takes the airborne flag from s.ready, so the second frame is already
    // a grounded pose.
    out.push_back({3020, {F(finish, 6, Striker::kFrontFoot), F(Blend(finish, s.ready, 0.5f), 8), F(s.ready, 4)}});
    return out;
}

}  // namespace

CharacterModel HarrierModel() {
    CharacterModel m;
    m.name = "harrier";
    Build& b = m.build;
    b.thigh = 26, b.shin = 26, b.upperArm = 17, b.foreArm = 16, b.torso = 31, b.headR = 7.8f;
    b.thighR = 5.2f, b.shinR = 4.2f, b.chestRx = 9.5f, b.waistR = 6.5f, b.hipRx = 8.5f;
    b.ponytail = true, b.scarf = true, b.sleeveRamp = kRampTop;
    m.outfits[0] = {{236, 186, 150}, {60, 40, 30}, {40, 140, 150}, {52, 56, 70}, {210, 40, 40}, {90, 70, 60},
                    {220, 200, 120}};
    // Used for the second palette file alone; the sprites are drawn with outfits[0].
    m.outfits[1] = {{200, 150, 118}, {230, 220, 210}, {120, 60, 160}, {230, 226, 220}, {240, 190, 40}, {40, 40, 50},
                    {200, 200, 210}};
    m.voicePitch = 1.3f;
    const Stance s = HarrierStance();
    m.figures = SharedFigureActions(s);
    for (FigureAction& a : Specials(s)) m.figures.push_back(std::move(a));
    m.effects = SharedEffects();
    // The non-empty hit box goes on each frame as both attack and body box; 1011 gives none and
    // gets no boxes.
    m.effects.push_back({1010, 3, 3, 0, [](int f, Canvas& c) { PaintDart(c, f, kRampEnergy); }, {-14, -7, 22, 7}});
    m.effects.push_back({1011, 5, 2, -1, [](int f, Canvas& c) { PaintBurst(c, f, 5, kRampEnergy); }});
    m.borrowed = ThrowVictimActions();
    return m;
}
