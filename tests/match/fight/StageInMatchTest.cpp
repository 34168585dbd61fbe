// The stage as the match uses it: its z offset, the camera following the side players,
// its music and the NOMUSIC silence, and its palette effect.
#include "engine/match/stage/BackgroundSet.h"
#include "engine/platform/render/Camera.h"
#include "engine/platform/system/GameType.h"
#include "tests/match/fight/MatchFixture.h"
#include "tests/support/RecordingMixer.h"

#include <algorithm>

namespace {

using StageInMatch = MatchFixture;

// Builds a stage file with the given lines at its end. They follow [BGdef], so they must open with
// a section header of their own, or they would be read as keys of that section. The song is plain
// text, which will do because the test checks the path and the calls made.
MatchContent StageWith(const std::string& keys) {
    MatchContent content;
    content.stageFiles = {{"stages/s.def", "[Info]\nname = \"Test\"\n[BGdef]\nspr = s.sff\n" + keys},
                          {"stages/song.ogg", "not really music"}};
    return content;
}

TEST_F(StageInMatch, ZOffsetCameraAndPaletteEffect) {
    Write(StageWith("[StageInfo]\nzoffset = 180\n"));
    Start(kGameVersus);
    EXPECT_EQ(scene_.StageZOffset(), 180.0f);
    EXPECT_TRUE(scene_.HasStage());
    EXPECT_EQ(scene_.GetStagePalFX(), &scene_.GetStage()->palFx);
    EXPECT_EQ(scene_.StageDefinition(), scene_.GetStage());
    // Checked before the players move, so the 50 found below is the work of the one frame in
    // between.
    EXPECT_EQ(GetCamera().x, 0.0f);
    P(0)->pos.x = 150.0f;
    P(1)->pos.x = 160.0f;
    Frame();
    EXPECT_EQ(GetCamera().x, 50.0f) << "the camera follows the players to the right";
}

TEST_F(StageInMatch, TheStagesMusicPlaysAndNoMusicSilencesIt) {
    RecordingMixer mixer;
    // The recording mixer has to be in place before Start, which is where the music begins to
    // play.
    ScopedMixer scoped(mixer);
    Write(StageWith("[Music]\nbgmusic = stages/song.ogg\n"));
    Start(kGameVersus);
    ASSERT_EQ(mixer.musicPaths.size(), 1u);
    EXPECT_NE(mixer.musicPaths[0].find("song.ogg"), std::string::npos);
    Frame();
    EXPECT_GT(mixer.musicVolume, 0);
    // NOMUSIC takes the volume to 0 within one frame, and one player asserting it is enough.
    P(1)->assertFlags = 0x10000;  // NOMUSIC
    Frame();
    EXPECT_EQ(mixer.musicVolume, 0);
    scene_.Finish();
    // The match was finished by hand so that the mixer's calls can be read while it still exists;
    // the flag must say so, since it tells whether a Finish is still due.
    started_ = false;
    EXPECT_NE(std::find(mixer.musicCalls.begin(), mixer.musicCalls.end(), "halt"), mixer.musicCalls.end())
        << "the music stops at once when the match ends";
}

}  // namespace
