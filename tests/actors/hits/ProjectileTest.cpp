// Projectiles made by PROJECTILE lines the real converter compiled: placement, motion and
// bounds, final animations, hits and guards on characters, cancelling each other, the
// contact log and the controller's failure.
#include "tests/actors/hits/HitScenario.h"

#include "engine/actors/hits/Projectile.h"
#include "engine/platform/render/Renderer.h"

#include <string>
#include <vector>

namespace {

// A state that fires one projectile on its first tick: the common lines, then `lines`,
// then a VarSet that marks that the controller did not fail. The projectile plays action
// 300 with the final animations 310 (hit), 320 (remove) and 330 (cancel) unless `lines`
// name their own.
std::string FireState(int state, const std::string& lines) {
    const std::string n = std::to_string(state);
    // The trigger Time = 0 limits the state to one shot. The pause, corner push and spark values
    // are there so tests can show which of them a projectile's hit applies.
    std::string text = "[Statedef " + n + "]\ntype = S\nmovetype = I\nphysics = S\nctrl = 0\nanim = 0\n[State " + n +
                       ", fire]\ntype = Projectile\ntrigger1 = Time = 0\nattr = S, NP\ndamage = 40, 8\n"
                       "hitflag = MAFP\nguardflag = MA\npausetime = 9, 9\nguard.pausetime = 9, 9\n"
                       "ground.cornerpush.veloff = -7\nsparkxy = 0, -10\n";
    const char* defaults[][2] = {{"projanim", "300"}, {"projhitanim", "310"}, {"projremanim", "320"},
                                 {"projcancelanim", "330"}};
    // A default is left out only when `lines` holds the name followed by exactly one space and an
    // equals sign; "projanim=301" would not be recognised and the default would be written as
    // well.
    for (const auto& d : defaults)
        if (lines.find(std::string(d[0]) + " =") == std::string::npos) text += std::string(d[0]) + " = " + d[1] + "\n";
    // The mark comes after the Projectile controller in the same tick. A failing controller ends
    // the state's run, so variable 2 then stays 0.
    return text + lines + "\n[State " + n + ", done]\ntype = VarSet\ntrigger1 = Time = 0\nv = 2\nvalue = 1\n";
}

class ProjectileTest : public HitScenario {
protected:
    // Each pair is a state number and the extra projectile lines for it; all the states are
    // converted as one text, so one call serves a test with several variants.
    bool ConvertFire(const std::vector<std::pair<int, std::string>>& states) {
        std::string text;
        for (const auto& s : states) text += FireState(s.first, s.second);
        return Convert(text);
    }

    std::vector<Projectile*> Projectiles() const {
        std::vector<Projectile*> out;
        auto take = [&](const std::unique_ptr<GameObject>& o) {
            // A killed projectile can still be in the scene's lists, so it is left out here and
            // counts as gone for the tests.
            if (o->GetKind() != kKindProjectile || o->IsDead()) return;
            if (Projectile* p = dynamic_cast<Projectile*>(o.get())) out.push_back(p);
        };
        // Both lists are needed: a projectile made during the update waits among the pending
        // objects, and tests look at it before the scene has taken it in.
        for (const auto& o : scene.Objects()) take(o);
        for (const auto& o : scene.PendingObjects()) take(o);
        return out;
    }
    // Gives null both for no projectile and for several, so a null result alone does not say that
    // none is left.
    Projectile* Only() const {
        const std::vector<Projectile*> all = Projectiles();
        return all.size() == 1 ? all[0] : nullptr;
    }
    ProjectileContactLog& Log() { return GetProjectileContactLog(); }
};

TEST_F(ProjectileTest, AProjectileHitsACorneredCharacterWithoutPushOrPause) {
    ASSERT_TRUE(ConvertFire({{300, "offset = 25, -5\nvelocity = 2\nprojid = 3"}}));
    Character& p1 = AddPlayer(0, 100.0f, 300);
    Character& p2 = AddPlayer(1, 150.0f, 0);  // its back beyond the right edge
    // The tick is run in its separate steps, so that the new projectile can be checked before any
    // contact is resolved.
    UpdateObjects();
    Projectile* proj = Only();
    ASSERT_NE(proj, nullptr);
    // The creator's 100 plus the offset 25. The velocity 2 is already set but has not moved the
    // projectile yet.
    EXPECT_FLOAT_EQ(proj->pos.x, 125.0f);
    EXPECT_FLOAT_EQ(proj->pos.y, -5.0f);
    EXPECT_FLOAT_EQ(proj->vel.x, 2.0f);
    EXPECT_EQ(proj->facing, 1);
    EXPECT_EQ(proj->id, 3);
    EXPECT_EQ(proj->GetPriority(), 131);
    // The two handles differ on purpose: the hit is credited to the player, whose hit count and
    // targets grow, while the boxes are those of the projectile.
    EXPECT_TRUE(proj->combat.hitOwner.Names(&p1));
    EXPECT_TRUE(proj->combat.boxSource.Names(proj));
    EXPECT_EQ(p1.vars[2].ToInt(), 1);
    CollectAndResolve();

    // 1000 life less the full damage of 40; the 8 in the damage pair applies to a guarded hit.
    EXPECT_EQ(p2.life, 960);
    EXPECT_EQ(p2.nextStateNo, 5000);
    // The state asks for a pause of 9 and a corner push of -7, and the victim stands in the
    // corner, so zeros here show that neither reaches the owner.
    EXPECT_EQ(p1.hitPause, 0);          // a projectile's hit pauses no one
    EXPECT_FLOAT_EQ(p1.vel.x, 0.0f);    // nor pushes its owner back
    EXPECT_EQ(p1.hitCount, 1);
    ASSERT_EQ(p1.combat.targets.size(), 1u);
    EXPECT_TRUE(p1.combat.targets[0].target.Names(&p2));
    const std::vector<Explod*> sparks = Sparks();
    ASSERT_EQ(sparks.size(), 1u);
    EXPECT_FLOAT_EQ(sparks[0]->pos.y, -15.0f);  // from the projectile's height
    // The single hit is spent, which starts the final animation: the projectile lives on with
    // action 310 instead of vanishing in the tick of the hit.
    EXPECT_EQ(proj->hitsLeft, 0);
    EXPECT_EQ(proj->removeTime, kProjectileFinalAnimation);
    EXPECT_EQ(proj->GetAnimPlayer()->ActionNumber(), 310);
    // The contact is logged twice, under the projectile's own id 3 and under 0, which lets a query
    // with id 0 find it whatever the id was.
    for (int id : {0, 3}) {
        EXPECT_EQ(Log().TimeSinceContact(p1, id), 0);
        EXPECT_EQ(Log().TimeSinceHit(p1, id), 0);
        EXPECT_EQ(Log().TimeSinceGuarded(p1, id), -1);
    }
    EndTick();
    int ticks = 0;
    // The limit of 10 keeps the test from hanging if the projectile is never removed; the count
    // below would then fail.
    while (!Projectiles().empty() && ticks < 10) {
        Tick();
        ++ticks;
    }
    // Two ticks of the hit animation, the update that ends it and the one that kills.
    EXPECT_EQ(ticks, 4);
    EXPECT_EQ(p2.life, 960);
    // One tick from the EndTick above and four from the loop. The log outlives the projectile, so
    // the age still grows after it is gone.
    EXPECT_EQ(Log().TimeSinceHit(p1, 3), 5);
}

TEST_F(ProjectileTest, AGuardedProjectileIsLoggedAsGuarded) {
    ASSERT_TRUE(ConvertFire({{300, "offset = 25, -5"}}));
    Character& p1 = AddPlayer(0, 0.0f, 300);
    Character& p2 = AddPlayer(1, 45.0f, 0);
    // The defender holds the guard command, so the same shot costs 8 instead of 40 (1000 to 992)
    // and leads to state 150 instead of 5000.
    p2.commands->activeNames = {"holdback"};
    Tick();
    EXPECT_EQ(p2.life, 992);
    EXPECT_EQ(p2.nextStateNo, 150);
    // The age is 1 and not 0 because the whole tick has run, including the step that moves the
    // clock on.
    EXPECT_EQ(Log().TimeSinceGuarded(p1, 0), 1);
    EXPECT_EQ(Log().TimeSinceHit(p1, 0), -1);
    EXPECT_EQ(Log().Find(p1, 3), nullptr);  // no id, no record of its own
}

TEST_F(ProjectileTest, TwoHitsWithAMissTimeBetweenThem) {
    ASSERT_TRUE(ConvertFire({{300, "offset = 25, -5\nprojhits = 2\nprojmisstime = 10"}}));
    AddPlayer(0, 0.0f, 300);
    Character& p2 = AddPlayer(1, 45.0f, 0);
    std::vector<int> hitTicks;
    for (int tick = 1; tick <= 14; ++tick) {
        // Life is compared around each tick, so the list holds the ticks in which damage landed,
        // not merely the total.
        const int32_t before = p2.life;
        Tick();
        if (p2.life != before) hitTicks.push_back(tick);
    }
    // After the hit in tick 1 the miss time covers the ten ticks 2 to 11, so the second hit lands
    // in tick 12. Two hits of 40 leave 920, and the remaining ticks show that no third one
    // follows.
    EXPECT_EQ(hitTicks, (std::vector<int>{1, 12}));
    EXPECT_EQ(p2.life, 920);
}

TEST_F(ProjectileTest, LeavingTheScreenPlaysTheRemoveAnimationAndEndsItsHits) {
    // The first tick only places the projectile at 190; each later one moves it by 10. At 200 it
    // is exactly on the bound and still flies, at 210 it is past it.
    ASSERT_TRUE(ConvertFire({{300, "offset = 190, -5\nvelocity = 10\nremvelocity = 1"}}));
    AddPlayer(0, 0.0f, 300);
    Tick();
    Projectile* proj = Only();
    ASSERT_NE(proj, nullptr);
    EXPECT_EQ(proj->removal, kProjectileFlying);  // 190: inside 160 + 40
    Tick();  // 200
    EXPECT_EQ(proj->removal, kProjectileFlying);
    Tick();  // 210
    EXPECT_EQ(proj->removal, kProjectileRemoved);
    EXPECT_EQ(proj->GetAnimPlayer()->ActionNumber(), 320);
    // On removal the speed drops from the flying velocity 10 to the remove velocity 1.
    EXPECT_FLOAT_EQ(proj->vel.x, 1.0f);
    Tick();
    // The hit definition is gone one tick after the removal, so the remove animation cannot hit
    // anyone.
    EXPECT_EQ(proj->combat.hitDef.present, 0);
}

TEST_F(ProjectileTest, TheStageBoundsRemoveAProjectileOnTheScreen) {
    ASSERT_TRUE(ConvertFire({{300, "offset = 45, -5"}, {301, "offset = 35, -5"}}));
    // With the camera here both shots, at 1045 and 1035, are well inside the screen's limit of
    // 1100. Only the stage limit of 1040 can tell them apart.
    GetCamera().x = 900.0f;  // the screen reaches 1060 and 1100 with the edge bound
    for (int32_t state : {300, 301}) {
        // Objects and players of the previous round must go first, or Only() would see two
        // projectiles and give null.
        scene.DeleteAllMatchObjects();
        ResetPlayers();
        AddPlayer(0, 1000.0f, state);
        // Two ticks are needed: the first creates the projectile and the second gives it its first
        // update, where the bounds are checked.
        Tick();
        Tick();
        Projectile* proj = Only();
        ASSERT_NE(proj, nullptr);
        // The stage's right bound 1000 plus the stage bound 40.
        EXPECT_EQ(proj->removal, state == 300 ? kProjectileRemoved : kProjectileFlying) << state;
    }
}

TEST_F(ProjectileTest, RemoveTimesAndMissingAnimations) {
    ASSERT_TRUE(ConvertFire(
        {{300, "projremovetime = 0"}, {301, "projanim = 999"}, {302, "projremovetime = 0\nprojremanim = -1"}}));
    struct Row {
        int32_t state;
        bool aliveAfterFirstUpdate;
        // Read only for a projectile that is still alive; -1 merely fills the rows where it is
        // killed.
        int32_t action;
    };
    const Row rows[] = {
        {300, true, 320},  // the remove animation on the first update
        {301, false, -1},  // no animation: killed on the first update
        {302, false, -1},  // no remove animation: killed when the time runs out
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.state);
        scene.DeleteAllMatchObjects();
        ResetPlayers();
        AddPlayer(0, 0.0f, row.state);
        Tick();
        ASSERT_EQ(Projectiles().size(), 1u);  // made, not yet updated
        Tick();
        // Null is a valid result here, so it is compared with the row before the pointer is used.
        Projectile* proj = Only();
        EXPECT_EQ(proj != nullptr, row.aliveAfterFirstUpdate);
        if (proj) {
            EXPECT_EQ(proj->GetAnimPlayer()->ActionNumber(), row.action);
        }
    }
}

TEST_F(ProjectileTest, PositionTypesPlaceTheProjectile) {
    ASSERT_TRUE(ConvertFire({{300, "postype = p2\noffset = 10, -20\nvelocity = 3\naccel = 1"},
                             {301, "postype = front\noffset = 10, -20"},
                             {302, "postype = back\noffset = 10, -20"},
                             {303, "postype = left\noffset = 10, -20"},
                             {304, "postype = right\noffset = 10, -20"}}));
    // The x offset is mirrored by the creator, who faces left, in every row: p2 gives -30 - 10 =
    // -40, front and left give -160 - 10 = -170, back and right give 160 - 10 = 150. The y offset
    // is used as written.
    struct Row {
        int32_t state;
        float x, y;
        int32_t facing;
    };
    // The creator faces left at 50, its enemy stands at -30; the camera is at 0.
    const Row rows[] = {
        {300, -40.0f, -20.0f, 1}, {301, -170.0f, -20.0f, -1}, {302, 150.0f, -20.0f, -1},
        {303, -170.0f, -20.0f, -1}, {304, 150.0f, -20.0f, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.state);
        scene.DeleteAllMatchObjects();
        ResetPlayers();
        AddPlayer(0, -30.0f, 0);
        Character& p2 = AddPlayer(1, 50.0f, row.state);
        // Only the update step runs, so the place is read as the controller set it, before
        // velocity or acceleration changes it.
        UpdateObjects();
        Projectile* proj = Only();
        ASSERT_NE(proj, nullptr);
        EXPECT_FLOAT_EQ(proj->pos.x, row.x);
        EXPECT_FLOAT_EQ(proj->pos.y, row.y);
        EXPECT_EQ(proj->facing, row.facing);
        // Only this state sets a velocity and an acceleration. Both point left, following the
        // creator, although the projectile itself faces right.
        if (row.state == 300) {
            EXPECT_FLOAT_EQ(proj->vel.x, -3.0f);
            EXPECT_FLOAT_EQ(proj->accel.x, -1.0f);
        }
        (void)p2;
    }
}

// With no enemy to measure from, the creator's own place is the base: 30 + 10 = 40. The controller
// still makes the projectile instead of failing.
TEST_F(ProjectileTest, PositionTypeP2WithoutAnEnemyPlacesAsP1) {
    ASSERT_TRUE(ConvertFire({{300, "postype = p2\noffset = 10, -20"}}));
    AddPlayer(0, 30.0f, 300);
    UpdateObjects();
    Projectile* proj = Only();
    ASSERT_NE(proj, nullptr);
    EXPECT_FLOAT_EQ(proj->pos.x, 40.0f);
    EXPECT_FLOAT_EQ(proj->pos.y, -20.0f);
}

TEST_F(ProjectileTest, AfterImageSettingsAreCapturedAndAnInvalidLengthFails) {
    ASSERT_TRUE(ConvertFire({{300, "afterimage.time = 5\nafterimage.length = 12\nafterimage.framegap = 3\n"
                                   "afterimage.trans = add"},
                             {301, "afterimage.length = 61"}}));
    Character& p1 = AddPlayer(0, 0.0f, 300);
    UpdateObjects();
    Projectile* proj = Only();
    ASSERT_NE(proj, nullptr);
    // Read before the projectile's first update, while the time still has its full value of 5.
    EXPECT_EQ(proj->afterImage.time, 5);
    EXPECT_EQ(proj->afterImage.length, 12);
    EXPECT_EQ(proj->afterImage.frameGap, 3);
    EXPECT_EQ(proj->afterImage.blend, kBlendAdd);
    EXPECT_EQ(p1.vars[2].ToInt(), 1);
    // Finishes by hand the tick begun with UpdateObjects, so that the three full ticks below are
    // exactly three updates of the projectile.
    CollectAndResolve();
    EndTick();
    for (int tick = 0; tick < 3; ++tick) Tick();
    EXPECT_EQ(proj->afterImageRing.initialised, 1);  // each update captured a frame of the trail
    EXPECT_EQ(proj->afterImageRing.writeIndex, 3);
    // Each of the three updates takes one tick off: 5 - 3 = 2.
    EXPECT_EQ(proj->afterImage.time, 2);

    scene.DeleteAllMatchObjects();
    ResetPlayers();
    Character& q1 = AddPlayer(0, 0.0f, 301);
    UpdateObjects();
    // A length of 61 is refused as a whole: no projectile is made with a shortened trail, and the
    // VarSet after the controller does not run.
    EXPECT_TRUE(Projectiles().empty());
    EXPECT_EQ(q1.vars[2].ToInt(), 0);  // the controller failed and ended the state's run
}

TEST_F(ProjectileTest, ProjectilesCancelEachOther) {
    // 300 and 301 attack with priority 1 and 2; 310 and 311 show a body box only.
    const std::string body = "projanim = 301\nprojhits = 2\n";
    // The body states play action 301, so they can be hit but do not hit back. Their projhits of 2
    // shows that cancelling ends a projectile even with hits left.
    ASSERT_TRUE(Convert(FireState(300, "offset = 30, -5\nprojpriority = 1\nprojid = 1") +
                        FireState(301, "offset = 30, -5\nprojpriority = 2\nprojid = 1") +
                        FireState(310, body + "offset = 30, -5\nprojpriority = 1\nprojid = 2") +
                        FireState(311, body + "offset = 30, -5\nprojpriority = 2\nprojid = 2")));
    // Row: the two firing states, then what is left of each projectile after the tick.
    struct Row {
        const char* what;
        int32_t p1State, p2State;
        // 0 means the cancel was logged in this tick and -1 that none was. An attacker that ends
        // as removed has no cancel logged, which is why the last two rows hold -1 for the first
        // owner.
        int32_t removal1, removal2;
        int32_t priority1, priority2;
        int32_t cancel1, cancel2;  // ProjCancelTime of each owner in the tick
    };
    // A projectile hit by another is cancelled whatever the priorities; the attacker is
    // cancelled at equal priority, loses a point against a stronger one and otherwise
    // spends its hit.
    const Row rows[] = {
        {"equal priorities touching each other", 300, 300, kProjectileCancelled, kProjectileCancelled, 1, 1, 0, 0},
        {"different priorities touching each other", 301, 300, kProjectileCancelled, kProjectileCancelled, 2, 0, 0, 0},
        {"an attack on a body of equal priority", 300, 310, kProjectileCancelled, kProjectileCancelled, 1, 1, 0, 0},
        {"an attack on a weaker body", 301, 310, kProjectileRemoved, kProjectileCancelled, 2, 1, -1, 0},
        {"an attack on a stronger body", 300, 311, kProjectileRemoved, kProjectileCancelled, 0, 2, -1, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        scene.DeleteAllMatchObjects();
        ResetPlayers();
        // Without this a cancel from an earlier row could be read in a row that expects -1.
        ResetProjectileContactLog();
        Character& p1 = AddPlayer(0, -30.0f, row.p1State);
        Character& p2 = AddPlayer(1, 30.0f, row.p2State);
        // The players stand at -30 and 30 and each fires 30 pixels inwards, so both projectiles
        // start at x 0. Lifting the players and then lowering only the projectiles leaves these
        // two alone to touch.
        p1.pos.y = p2.pos.y = -200.0f;  // out of each other's reach
        p1.ComputeDrawTransform();
        p2.ComputeDrawTransform();
        UpdateObjects();
        const std::vector<Projectile*> both = Projectiles();
        // Needed before indexing. The checks below also rely on the first player's projectile
        // being first in the list.
        ASSERT_EQ(both.size(), 2u);
        for (Projectile* proj : both) proj->pos.y = -5.0f;
        // The height was written directly, so the transform is computed again before contacts are
        // collected; it would otherwise date from before the move.
        for (Projectile* proj : both) proj->ComputeDrawTransform();
        CollectAndResolve();
        EXPECT_EQ(both[0]->removal, row.removal1);
        EXPECT_EQ(both[1]->removal, row.removal2);
        EXPECT_EQ(both[0]->priority, row.priority1);
        // When both touch at priorities 2 and 1, the weaker attacker loses its point and ends at
        // 0, while the stronger keeps 2. Both are still cancelled, since each was hit.
        EXPECT_EQ(both[1]->priority, row.priority2);
        EXPECT_EQ(Log().TimeSinceCancel(p1, 0), row.cancel1);
        EXPECT_EQ(Log().TimeSinceCancel(p2, 0), row.cancel2);
        EndTick();
    }
}

TEST_F(ProjectileTest, ACharactersAttackRemovesAProjectileThatItsFlagsAllow) {
    ASSERT_TRUE(Convert(FireState(300, "offset = 30, -40\nvelocity = 0") +
                        "[Statedef 400]\ntype = S\nmovetype = A\nphysics = S\nctrl = 0\nanim = 200\n"
                        "[State 400, hit]\ntype = HitDef\ntrigger1 = 1\nattr = S, NA\ndamage = 10\n"
                        "hitflag = MAFP\n"));
    Character& p1 = AddPlayer(0, 0.0f, 300);
    Character& p2 = AddPlayer(1, 60.0f, 400);  // its attack box reaches 20..60
    Tick();
    Projectile* proj = Only();
    ASSERT_NE(proj, nullptr);
    // The projectile starts at x 30, inside the attack's reach. It ends as removed, not cancelled,
    // and the attack counts as a hit for its owner.
    EXPECT_EQ(proj->removal, kProjectileRemoved);
    EXPECT_EQ(p2.hitCount, 1);
    // The owner stands at 0, outside the attack box, so hitting the projectile costs the player
    // nothing.
    EXPECT_EQ(p1.life, 1000);
}

TEST_F(ProjectileTest, EveryRootOwnsABoundedNumberOfProjectiles) {
    ASSERT_TRUE(Convert("[Statedef 300]\ntype = S\nmovetype = I\nphysics = S\nctrl = 0\nanim = 0\n"
                        "[State 300, fire]\ntype = Projectile\ntrigger1 = 1\nprojanim = 300\n"));
    AddPlayer(0, 0.0f, 300);
    Character& p1 = *scene.GetPlayer(0);
    // The trigger holds on every run, so each RunStates call asks for one more projectile. The
    // scene is not updated in between, so all that were made are still pending and can be counted
    // there; the five extra calls add none.
    for (int i = 0; i < kMaxProjectilesPerRoot + 5; ++i) p1.RunStates(1, 1, 0);
    EXPECT_EQ(static_cast<int>(scene.PendingObjects().size()), kMaxProjectilesPerRoot);
}

TEST_F(ProjectileTest, TheContactLogIsEmptiedWhenAScenesStartsAndEnds) {
    Character owner;
    // A record is put in before each step, so every zero below proves that this step emptied the
    // log and not the one before.
    GetProjectileContactLog().FindOrAdd(owner, 1);
    scene.MakeCurrent();
    EXPECT_EQ(GetProjectileContactLog().Size(), 0u);
    GetProjectileContactLog().FindOrAdd(owner, 1);
    scene.ClearProjectileContacts();
    EXPECT_EQ(GetProjectileContactLog().Size(), 0u);
    GetProjectileContactLog().FindOrAdd(owner, 1);
    scene.StopBeingCurrent();
    EXPECT_EQ(GetProjectileContactLog().Size(), 0u);
    // Undoes StopBeingCurrent, so that the test leaves its scene current.
    scene.MakeCurrent();
}

}  // namespace
