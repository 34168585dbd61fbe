// The debug overlay and the "PAUSE" text, drawn with the fight screen's font 4; script
// texts of any length and content are drawn as they are.
#include "engine/platform/render/Renderer.h"
#include "engine/platform/render/Video.h"
#include "engine/platform/system/EngineControls.h"
#include "engine/platform/system/EngineSettings.h"
#include "engine/platform/system/GameType.h"
#include "tests/match/fight/MatchFixture.h"
#include "tests/match/screen/FightScreenTestSupport.h"

#include <string>

namespace {

// Draws a generated match into the off-screen surface and looks for lit pixels in the rows where a
// line of text is due. WriteWithFont must run before Start, because the scene gets its font from
// the written files. The tests then flip the shared settings and controls and draw again, so the
// switches are read at drawing time.
class DebugOverlay : public MatchFixture {
protected:
    void WriteWithFont() {
        std::string glyphs;
        // Leaves out ';' and '[', which begin a comment and a section in the def texts written
        // here.
        for (char c = ' '; c <= '~'; ++c)
            if (c != ';' && c != '[') glyphs += c;
        dir_.Write("data/debug.fnt", SolidGlyphFont(glyphs));
        MatchContent content;
        // The [Files] part goes in front because kQuickFightDef opens with its own [Round] header.
        content.fightDef = std::string("[Files]\nfont4 = debug.fnt\n") + kQuickFightDef;
        Write(content);
    }
    // Whether anything is drawn in the four rows of a line of text at y (the glyphs
    // stand on the line).
    bool LineAt(int y) const {
        // Covers rows y - 4 to y - 1, so LineAt(10) reads rows 6 to 9 and cannot pick up the line
        // at 16, which fills rows 12 to 15.
        for (int row = y - 4; row < y; ++row)
            if (screen_->Row(row, 0, 319).find('#') != std::string::npos) return true;
        return false;
    }
    void DrawFrame() {
        // Without clearing, text from an earlier drawing would still be found by LineAt.
        screen_->Clear();
        scene_.Draw(GetTargetSurface());
    }
};

TEST_F(DebugOverlay, LinesOfTheMatchAndEveryObjectWhileTheDisplayIsOn) {
    WriteWithFont();
    Start(kGameVersus);
    const int h = GetScreenHeight();
    DrawFrame();
    EXPECT_FALSE(LineAt(h - 36)) << "off by default";
    GetEngineSettings().debugDisplay = true;
    // The length and the percent signs would show up a fixed-size buffer or a name used as a
    // format string.
    P(0)->name = std::string(100000, 'N') + "%s%n%d";
    P(0)->clipboardText = "%s%s%n%n";
    DrawFrame();
    for (int y : {h - 36, h - 28, h - 21, h - 14, h - 7}) EXPECT_TRUE(LineAt(y)) << y;
    EXPECT_TRUE(LineAt(10)) << "the first object";
    EXPECT_TRUE(LineAt(16)) << "the second";
    EXPECT_FALSE(LineAt(h - 43)) << "not paused";
    scene_.RequestPause(nullptr, kPausePause, 5, false);
    // The request needs a tick to become the running pause; drawing alone does not advance the
    // scene.
    Frame();
    DrawFrame();
    EXPECT_TRUE(LineAt(6)) << "the running pause";
}

TEST_F(DebugOverlay, PauseTextWhilePausedAndNoOverlayInADemoWithoutDebugInfo) {
    WriteWithFont();
    Start(kGameDemo);
    const int h = GetScreenHeight();
    GetEngineSettings().debugDisplay = true;
    DrawFrame();
    EXPECT_FALSE(LineAt(h - 36)) << "a demo shows it only with [Demo Mode] debuginfo";
    GetEngineControls().paused = true;
    DrawFrame();
    EXPECT_TRUE(LineAt(h - 43));
}

TEST_F(DebugOverlay, NothingWithoutFont4) {
    Write();
    Start(kGameVersus);
    GetEngineSettings().debugDisplay = true;
    // With both switches on, the missing font is what keeps both places blank.
    GetEngineControls().paused = true;
    DrawFrame();
    const int h = GetScreenHeight();
    EXPECT_FALSE(LineAt(h - 36));
    EXPECT_FALSE(LineAt(h - 43));
}

}  // namespace
