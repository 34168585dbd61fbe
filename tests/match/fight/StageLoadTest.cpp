// Loading the match's stage: the selected one, a clamped one, a random one with exactly
// one draw, none at all, the stage script it names, and the stage of a network match on
// both sides of the connection.
#include "engine/match/menu/SelectDef.h"
#include "engine/match/menu/Selection.h"
#include "engine/match/stage/BackgroundSet.h"
#include "engine/platform/net/NetworkSession.h"
#include "engine/platform/render/Camera.h"
#include "engine/platform/system/GameRandom.h"
#include "engine/platform/system/GameType.h"
#include "tests/match/fight/MatchFixture.h"
#include "tests/platform/net/NetTestPeers.h"

#include <string>

namespace {

using StageLoad = MatchFixture;

// Four bytes, lowest first, as the stage transfer writes its lengths: 300 is 0x12C and gives 2C 01
// 00 00.
std::string Le32(uint32_t v) {
    std::string out(4, '\0');
    for (int i = 0; i < 4; ++i) out[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return out;
}

// The extra text comes after [BGdef] and so needs its own section header. The startx of 12 is
// there for the tests to find again in the camera.
std::string StageText(const std::string& name, const std::string& more = "") {
    return "[Info]\nname = \"" + name + "\"\n[Camera]\nstartx = 12\n[BGdef]\nspr = s.sff\n" + more;
}

MatchContent ThreeStages() {
    MatchContent content;
    // The order matters: the host test takes the sprite archive by its position, as entry 3.
    content.stageFiles = {{"stages/1.def", StageText("One")},
                          {"stages/2.def", StageText("Two")},
                          {"stages/3.def", StageText("Three")},
                          {"stages/s.sff", SolidSpriteArchive({{0, 0, 2, 2, 0, 0, 1}})}};
    // The second line carries a comment, so the path read from it must end at the blank before the
    // semicolon.
    content.stageLines = {"stages/1.def", "stages/2.def ; a comment after a blank", "stages/3.def"};
    return content;
}

// The kind-1 objects with the stage script's id.
int StageScripts(const FightScene& scene) {
    int n = 0;
    for (const auto& object : scene.Objects()) {
        // Objects that are not characters give null in the cast and are passed over.
        const auto* c = dynamic_cast<const Character*>(object.get());
        if (c && c->GetKind() == kKindPlayer && c->id == -128) ++n;
    }
    return n;
}

// Loads a stage for each kind of selection and checks the name, the selection afterwards and how
// many random numbers were used.
TEST_F(StageLoad, TheSelectedStageClampedOrARandomOneWithOneDraw) {
    Write(ThreeStages());
    ASSERT_EQ(GetSelectDef().StageCount(), 3);
    EXPECT_EQ(GetSelectDef().stagePaths[1], "stages/2.def");
    EXPECT_EQ(GetSelectDef().stageNames[2], "Three");
    SeedGameRandom(1234);
    // The first two numbers of the seed serve as a ruler. After reseeding, the next number drawn
    // is first if loading took none and second if it took one.
    const int first = GameRandom(), second = GameRandom();
    struct Row {
        int selected;
        const char* name;
        int storedBack;
        int draws;
    };
    // With three stages the highest index is 2, so 3 and 57 load the last stage and are stored
    // back as 2. The -1 stays -1, so the choice remains random for a later load.
    const Row rows[] = {
        {0, "One", 0, 0},   {2, "Three", 2, 0}, {3, "Three", 2, 0},
        {57, "Three", 2, 0}, {-1, nullptr, -1, 1},
    };
    const char* names[] = {"One", "Two", "Three"};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.selected);
        FightScene scene;
        scene.MakeCurrent();
        GetSelection().selectedStage = row.selected;
        SeedGameRandom(1234);
        BackgroundSet* stage = scene.LoadStage();
        ASSERT_NE(stage, nullptr);
        // The random stage is the first draw modulo the number of stages.
        const char* expected = row.name ? row.name : names[first % 3];
        EXPECT_STREQ(stage->GetString("Info", "name", 0, ""), expected);
        EXPECT_EQ(GetSelection().selectedStage, row.storedBack);
        EXPECT_EQ(GameRandom(), row.draws == 1 ? second : first) << "draws taken";
        EXPECT_EQ(stage, scene.GetStage());
        EXPECT_EQ(GetCamera().x, 12.0f) << "the camera starts where the stage says";
        EXPECT_EQ(StageScripts(scene), 0);
    }
}

// With no stage listed, loading still has to hand back a usable object, and a whole match must run
// on it.
TEST_F(StageLoad, WithoutStagesTheMatchRunsOnAnEmptyOne) {
    MatchContent content;
    content.stageFiles.clear();
    content.stageLines.clear();
    Write(content);
    for (int selected : {0, 4, -1}) {
        SCOPED_TRACE(selected);
        FightScene scene;
        scene.MakeCurrent();
        GetSelection().selectedStage = selected;
        SeedGameRandom(77);
        const int first = GameRandom(), second = GameRandom();
        // Seeded again after the two reference draws, so that LoadStage starts from the first
        // number.
        SeedGameRandom(77);
        BackgroundSet* stage = scene.LoadStage();
        ASSERT_NE(stage, nullptr);
        EXPECT_TRUE(stage->elements.empty());
        EXPECT_EQ(stage->GetString("Info", "name", 0, nullptr), nullptr);
        // With no stages there is no highest index to clamp to, so even the 4 is left as it was.
        EXPECT_EQ(GetSelection().selectedStage, selected);
        EXPECT_EQ(GameRandom(), selected < 0 ? second : first) << "a random choice still draws once";
    }
    Start(kGameVersus);
    // Uneven lives give the round a winner when the clock runs out; with equal lives it would be a
    // draw.
    P(1)->life = 500;
    for (int tick = 0; tick < 200 && State() < kRoundStateMatchOver; ++tick) Frame();
    EXPECT_EQ(State(), kRoundStateLeave) << "the match is played to its end";
}

// The script is an ordinary character object marked by its id, its player type and a rounds count
// of -1. It must not turn up among the side players, or it would count as a fighter.
TEST_F(StageLoad, AStageScriptPlaysAsAPlayerOfNoSide) {
    MatchContent content;
    content.stageFiles = {{"stages/s.def", StageText("Scripted", "[Script]\nStageScript = chars/a/a.def\n")},
                          {"stages/m.def", StageText("Missing", "[Script]\nStageScript = chars/none/none.def\n")}};
    content.stageLines = {"stages/s.def", "stages/m.def"};
    Write(content);
    Start(kGameVersus);
    Character* script = nullptr;
    for (const auto& object : scene_.Objects()) {
        auto* c = dynamic_cast<Character*>(object.get());
        if (c && c->id == -128) script = c;
    }
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->GetKind(), kKindPlayer);
    EXPECT_EQ(script->GetLayer(), 1);
    EXPECT_EQ(script->GetPriority(), 64);
    EXPECT_EQ(script->aiFlag, 1);
    EXPECT_EQ(script->playerType, kPlayerStageScript);
    EXPECT_EQ(script->roundsExisted, -1);
    EXPECT_EQ(script->name, "Alpha");
    std::vector<Character*> side;
    // The qualified name calls FightSceneCore's own version, even if a derived class has one with
    // the same name.
    scene_.FightSceneCore::CollectSidePlayers(side);
    EXPECT_EQ(side.size(), 2u) << "never a side player";
    scene_.Finish();

    // The second stage names a script file that does not exist. Its object is still there after
    // Start and is removed by the first frame, so both counts are needed.
    GetSelection().selectedStage = 1;
    Start(kGameVersus);
    ASSERT_EQ(StageScripts(scene_), 1);
    Frame();
    EXPECT_EQ(StageScripts(scene_), 0) << "a script that is not found goes at the end of the tick";
}

// The network session outlives a single test, so it is reset here, after the match itself has been
// taken down.
class NetworkStage : public StageLoad {
protected:
    void TearDown() override {
        StageLoad::TearDown();
        ResetNetworkSession();
    }
};

// The test plays the host and the scene joins. The stage must be built from what came over the
// connection, not from the three stages on disk.
TEST_F(NetworkStage, TheJoiningSideBuildsTheHostsStageAndRunsNoScriptFromIt) {
    Write(ThreeStages());
    LoopbackPeer listener;
    const int port = FreeLoopbackPort();
    LoopbackPeer host = JoinPlainListener(listener, port);
    ASSERT_TRUE(host.IsOpen());
    // The spr line names a file, but the sprites checked below must be the ones sent. Sprite 3, 4
    // is in the archive that follows, so the one background element can find it.
    const std::string definition = "[Info]\nname = \"Far\"\n[Script]\nStageScript = chars/a/a.def\n"
                                   "[BGdef]\nspr = ../../../../etc/passwd\n[BG 0]\nspriteno = 3, 4\n";
    const std::string sprites = SolidSpriteArchive({{3, 4, 2, 2, 0, 0, 1}});
    // Two blocks, each a length and then its bytes, definition before sprites. They are sent
    // before LoadStage is called, so the data is under way when the loading asks for it.
    ASSERT_TRUE(host.Send(Le32(static_cast<uint32_t>(definition.size())) + definition +
                          Le32(static_cast<uint32_t>(sprites.size())) + sprites));
    SetGameType(kGameNetwork);
    // The joining side has no use for a random stage, yet it must still take the draw: both
    // machines have to stay at the same place in the random sequence.
    GetSelection().selectedStage = -1;
    SeedGameRandom(5);
    const int first = GameRandom(), second = GameRandom();
    SeedGameRandom(5);
    FightScene scene;
    scene.MakeCurrent();
    BackgroundSet* stage = scene.LoadStage();
    ASSERT_NE(stage, nullptr);
    EXPECT_TRUE(stage->fromPeer);
    EXPECT_STREQ(stage->GetString("Info", "name", 0, ""), "Far");
    ASSERT_NE(stage->sprites, nullptr) << "the sprites the host sent";
    EXPECT_NE(stage->sprites->Find(3, 4), nullptr);
    ASSERT_EQ(stage->elements.size(), 1u);
    EXPECT_EQ(StageScripts(scene), 0) << "a received definition names no script to run here";
    EXPECT_EQ(GameRandom(), second) << "one draw, as on the host";
    (void)first;
}

// The other direction: LoadStage on the host must send the same two blocks, in the same order, as
// the joining side reads.
TEST_F(NetworkStage, TheHostSendsTheStagesDefinitionAndSprites) {
    MatchContent content = ThreeStages();
    Write(content);
    const int port = FreeLoopbackPort();
    LoopbackPeer peer = HostWithGreetedPeer(port);
    SetGameType(kGameNetwork);
    GetSelection().selectedStage = 1;
    FightScene scene;
    scene.MakeCurrent();
    scene.LoadStage();
    // The stage's text is expected byte for byte as it was written to disk, with its length
    // counted from that text.
    const std::string definition = StageText("Two");
    const std::string sprites = content.stageFiles[3].second;
    const std::string expected = Le32(static_cast<uint32_t>(definition.size())) + definition +
                                 Le32(static_cast<uint32_t>(sprites.size())) + sprites;
    EXPECT_EQ(peer.Receive(expected.size(), 2000), expected);
}

}  // namespace
