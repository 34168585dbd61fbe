// The services a character offers its controllers and triggers during a tick.
#include "converter/ScriptConstantKeys.h"
#include "engine/actors/characters/Character.h"
#include "engine/match/fight/FightScene.h"
#include "engine/platform/render/Camera.h"
#include "engine/platform/sound/SoundArchive.h"
#include "engine/script/CompiledScript.h"
#include "tests/support/RecordingMixer.h"
#include "tests/support/SceneCharacters.h"
#include "tests/support/SoundArchiveWriter.h"
#include "tests/support/WavWriter.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Exercises calls a character answers during a tick: finding other players, reading constants,
// binding to a target, playing sounds, measuring edge distance and recording custom state owners.
// The fixture makes its own scene current for each test, because player look-ups go through the
// current scene. Characters made with Add belong to that scene, so tests hold plain pointers to
// them; others stand alone on the stack and are given a script or sound archive that the test
// owns.
class CharacterServicesTest : public ::testing::Test {
protected:
    void SetUp() override { scene_.MakeCurrent(); }
    void TearDown() override { scene_.Finish(); }

    Character* Add(int teamSide) { return AddTeamCharacter(scene_, teamSide); }

    FightScene scene_;
};

TEST_F(CharacterServicesTest, EnemiesAndPartnersComeFromThePlayerTable) {
    Character* p[4];
    for (int i = 0; i < 4; ++i) {
        // Alternates the teams, so slots 0 and 2 are team 1 and slots 1 and 3 are team 2.
        p[i] = Add(i % 2 + 1);
        scene_.SetPlayer(i, p[i]);
    }
    EXPECT_EQ(p[0]->GetEnemy(), p[1]);
    EXPECT_EQ(p[0]->GetPartner(), p[2]);
    EXPECT_EQ(p[0]->GetEnemyPartner(), p[3]);
    EXPECT_EQ(p[1]->GetEnemy(), p[0]);
    EXPECT_EQ(p[1]->GetPartner(), p[3]);
    EXPECT_EQ(p[1]->GetEnemyPartner(), p[2]);
    // The player table is reached through the current scene, so without one there is no enemy to
    // find.
    scene_.StopBeingCurrent();
    EXPECT_EQ(p[0]->GetEnemy(), nullptr);
}

// Some slots are not read straight from the script: the frictions come from the character's own
// fields, and the fall defence is converted on the way out.
TEST_F(CharacterServicesTest, ConstantSlotRules) {
    CompiledScript script;
    Character c;
    c.script = &script;
    script.constants.SetSlot(scCONST_MOVEMENT_STAND_FRICTION, Value::MakeFloat(0.85f));
    script.constants.SetSlot(scCONST_DATA_LIFE, Value::MakeInt(1200));
    c.standFriction = 0.5f;
    c.crouchFriction = 0.25f;
    // The result is 100 / (100 + value): 100 gives 0.5 and 300 gives 0.25. At -100 the divisor
    // would be zero, and the answer is 0.
    struct Row {
        float fallDefence;
        float expected;
    } rows[] = {{0.0f, 1.0f}, {-100.0f, 0.0f}, {100.0f, 0.5f}, {300.0f, 0.25f}};
    for (const Row& row : rows) {
        script.constants.SetSlot(scCONST_DATA_FALL_DEFENCE_MUL, Value::MakeFloat(row.fallDefence));
        EXPECT_FLOAT_EQ(c.GetConstFloat(scCONST_DATA_FALL_DEFENCE_MUL), row.expected) << row.fallDefence;
        Value v;
        c.GetConstValue(scCONST_DATA_FALL_DEFENCE_MUL, v);
        ASSERT_TRUE(v.IsFloat());
        EXPECT_FLOAT_EQ(v.FloatPayload(), row.expected);
    }
    // The script says 0.85, but the character's current 0.5 wins. The crouch friction has no
    // script slot set at all and still reads as 0.25.
    EXPECT_FLOAT_EQ(c.GetConstFloat(scCONST_MOVEMENT_STAND_FRICTION), 0.5f);
    EXPECT_FLOAT_EQ(c.GetConstFloat(scCONST_MOVEMENT_CROUCH_FRICTION), 0.25f);
    Value v;
    c.GetConstValue(scCONST_MOVEMENT_CROUCH_FRICTION, v);
    EXPECT_TRUE(v.IsFloat());
    EXPECT_FLOAT_EQ(v.FloatPayload(), 0.25f);
    c.GetConstValue(scCONST_DATA_LIFE, v);
    ASSERT_TRUE(v.IsInt());
    EXPECT_EQ(v.IntPayload(), 1200);
    EXPECT_EQ(c.GetConstInt(scCONST_DATA_LIFE), 1200);
    // The script keeps its own value; only the reading changes.
    EXPECT_FLOAT_EQ(c.ScriptConstFloat(scCONST_MOVEMENT_STAND_FRICTION), 0.85f);
}

TEST_F(CharacterServicesTest, BindFollowsALiveTargetAndReleasesAGoneOne) {
    Character* target = Add(2);
    Character* bound = Add(1);
    target->pos.x = 50.0f;
    target->pos.y = -10.0f;
    target->facing = -1;
    Vec3 offset;
    offset.Set(20.0f, 5.0f, 0.0f);
    bound->SetBind(target, 3, offset, -1);
    bound->combat.getHit.bound = 1;
    bound->ApplyBind();
    // The offset is turned by the target's facing: 50 + 20 * -1 = 30. The height is a plain sum,
    // -10 + 5 = -5.
    EXPECT_FLOAT_EQ(bound->pos.x, 30.0f);
    EXPECT_FLOAT_EQ(bound->pos.y, -5.0f);
    // The target faces -1 and the bind asks for -1 relative to it, so the bound character faces 1.
    EXPECT_EQ(bound->facing, 1);
    EXPECT_EQ(bound->combat.getHit.bound, 1);

    target->Kill();
    bound->Update(0);  // released on its next update
    EXPECT_TRUE(bound->bindTarget.IsEmpty());
    EXPECT_EQ(bound->combat.getHit.bound, 0);
    // Release leaves the character where the bind last put it.
    EXPECT_FLOAT_EQ(bound->pos.x, 30.0f);

    EXPECT_EQ(bound->bindTime, 2) << "the update still counts the time down";

    // A null target keeps the old time; without a target the time goes too.
    bound->SetBind(nullptr, 9, offset, 1);
    EXPECT_EQ(bound->bindTime, 2);
    bound->ApplyBind();
    EXPECT_EQ(bound->bindTime, 0);
}

TEST_F(CharacterServicesTest, SoundsUseTheSidesChannelGroup) {
    RecordingMixer mixer;
    ScopedMixer scoped(mixer);
    const std::string image = WriteSoundArchive({{1, 2, WriteWav(WavSpec{}, Pcm16({0, 100}))}});
    SoundArchive archive;
    SDL_RWops* stream = SDL_RWFromConstMem(image.data(), static_cast<int>(image.size()));
    ASSERT_EQ(archive.Read(stream), 1);
    SDL_RWclose(stream);

    Character c;
    EXPECT_EQ(c.PlaySound(1, 2, 3, 0, 0.0f), -1);  // no archive yet
    c.StopSound(3);
    EXPECT_TRUE(mixer.haltedChannels.empty());

    c.sounds = &archive;
    c.side = 1;  // group 2: mixer channels 32..47
    // Each group has 16 mixer channels, so channel 3 of group 2 is 2 * 16 + 3 = 35.
    EXPECT_EQ(c.PlaySound(1, 2, 3, 0, 0.0f), 35);
    EXPECT_TRUE(c.IsSoundPlaying(3));
    c.SetSoundPan(3, 10, 200);
    EXPECT_EQ(mixer.pans[35], std::make_pair(10, 200));
    c.StopSound(3);
    // Channel -1 halts the side's whole group instead of a single channel.
    c.StopSound(-1);
    EXPECT_EQ(mixer.haltedChannels, std::vector<int>{35});
    EXPECT_EQ(mixer.haltedGroups, std::vector<int>{2});
    EXPECT_EQ(c.PlaySound(9, 9, 0, 0, 0.0f), -1);
    // The archive belongs to the test, so the character drops its pointer before the sounds are
    // cleared.
    c.sounds = nullptr;
    archive.Clear();
}

TEST_F(CharacterServicesTest, BackEdgeDistanceUsesTheBackWidthOfTheStateType) {
    CompiledScript script;
    Character c;
    c.script = &script;
    script.constants.SetSlot(scCONST_SIZE_GROUND_BACK, Value::MakeFloat(15.0f));
    script.constants.SetSlot(scCONST_SIZE_AIR_BACK, Value::MakeFloat(10.0f));
    // The camera is shared between tests, so it is reset before use and again at the end.
    ResetCamera();
    GetCamera().x = 20.0f;
    c.pos.x = 0.0f;
    c.facing = 1;  // back edge at 20 - 160
    // The edge lies at -140, which is 140 behind the character; less the ground back width of 15
    // that leaves 125. In the air the width is 10 and leaves 130.
    EXPECT_FLOAT_EQ(c.BackEdgeDistance(), 125.0f);
    c.stateType = 'A';
    EXPECT_FLOAT_EQ(c.BackEdgeDistance(), 130.0f);
    c.facing = -1;  // back edge at 20 + 160
    // The edge is now at 180, so 180 - 10 = 170.
    EXPECT_FLOAT_EQ(c.BackEdgeDistance(), 170.0f);
    ResetCamera();
}

TEST_F(CharacterServicesTest, ScreenBoundAndCustomStateOwner) {
    Character* owner = Add(2);
    Character* c = Add(1);
    c->SetScreenBound(0, 1, 0);
    EXPECT_EQ(c->screenBound, 0);
    EXPECT_EQ(c->moveCameraX, 1);
    EXPECT_EQ(c->moveCameraY, 0);
    // The setting is given a life of one tick.
    EXPECT_EQ(c->screenBoundTimer, 1);
    EXPECT_TRUE(c->IsInOwnStates());
    c->SetCustomStateOwner(owner);
    EXPECT_FALSE(c->IsInOwnStates());
    EXPECT_EQ(c->CustomStateOwner(), owner);
    // A null owner returns the character to its own states.
    c->SetCustomStateOwner(nullptr);
    EXPECT_TRUE(c->IsInOwnStates());
}

}  // namespace
