// FightScreenTestSupport.cpp -- fight screen fixtures.
#include "tests/match/screen/FightScreenTestSupport.h"

#include "tests/match/stage/BackgroundTestSupport.h"
#include "tests/support/FontWriter.h"
#include "tests/support/PcxWriter.h"
#include "engine/platform/render/Renderer.h"
#include "engine/platform/system/EngineControls.h"

#include <algorithm>

// Builds the files and the screen that fight screen tests run on. A test calls
// FightElementTest::Load with fight.def text, which is written into the folder and loaded as a
// FightScreen. Elements made over that screen and match_ are then drawn with DrawAll or DrawPass
// and checked through Row, Count and First. SolidGlyphFont supplies the font: a one-row picture, 4
// columns per character, with a [Map] line for each in the same order.
std::string SolidGlyphFont(const std::string& characters) {
    PcxPicture p;
    p.width = static_cast<int>(4 * characters.size());
    p.height = 4;
    p.pixels.assign(static_cast<size_t>(p.width * p.height), 1);
    p.palette.assign(256, {200, 200, 200});
    FontFile file;
    file.pcx = WritePcx(p);
    file.text = "[Def]\nSize = 4, 4\nSpacing = 1, 0\nType = Fixed\n[Map]\n";
    for (char c : characters) file.text += std::string(1, c) + "\n";
    return WriteFont(file);
}

FightScreenFolder::FightScreenFolder() {
    // A row is group, number, width, height, axis x, axis y and palette index, so 2,0 with its
    // axis at 100 covers the 100 columns left of its position.
    dir_.Write("screen.sff", SolidSpriteArchive({{1, 0, 100, 2, 0, 0, 1}, {2, 0, 100, 2, 100, 0, 2}, {3, 0, 4, 2, 0, 0, 3}}));
    dir_.Write("face.sff", SolidSpriteArchive({{9000, 0, 6, 2, 0, 0, 4}}));
    dir_.Write("digits.fnt", SolidGlyphFont("0123456789o%HitsABC"));
}

std::string FightScreenFolder::DefaultFiles() {
    return "[Files]\nsff = screen.sff\nfont1 = digits.fnt\nfont2 = digits.fnt\n";
}

std::string FightScreenFolder::Write(const std::string& text, const std::string& files) const {
    return dir_.Write("fight.def", files + text);
}

std::unique_ptr<FightScreen> LoadScreen(const FightScreenFolder& folder, const std::string& text) {
    auto screen = std::make_unique<FightScreen>();
    screen->Load(folder.Write(text));
    return screen;
}

Character& FakeScreenMatch::AddPlayer(int id, int teamSide, int life, int lifeMax) {
    auto c = std::make_unique<Character>();
    c->id = id;
    c->teamSide = teamSide;
    c->life = life;
    c->lifeMax = lifeMax;
    players.push_back(std::move(c));
    // The Character has its own heap block, so this reference stays valid when a later AddPlayer
    // makes the vector grow.
    return *players.back();
}

void FakeScreenMatch::CollectSidePlayers(std::vector<Character*>& out) const {
    for (const auto& p : players) {
        // The pointers are borrowed from players, and out is appended to without being cleared
        // first.
        if (!p->IsDead()) out.push_back(p.get());
    }
}

void FightElementTest::SetUp() {
    ResetEngineControls();
    display_ = std::make_unique<ScreenFixture>(320, 240);
    ASSERT_TRUE(display_->ok());
    screen_ = std::make_unique<FightScreen>();
}

void FightElementTest::TearDown() {
    ResetEngineControls();
    display_.reset();
}

FightScreen& FightElementTest::Load(const std::string& text) {
    // This destroys the previous screen, so a reference returned by an earlier Load ends here.
    screen_ = LoadScreen(folder_, text);
    return *screen_;
}

void FightElementTest::DrawAll(GameObject& object) {
    display_->Clear();
    // The screen is cleared once, so the four passes build up one picture in order.
    for (int pass = 0; pass < 4; ++pass) object.Draw(GetTargetSurface(), pass);
}

void FightElementTest::DrawPass(GameObject& object, int pass) {
    display_->Clear();
    object.Draw(GetTargetSurface(), pass);
}

std::string FightElementTest::Row(int y, int x0, int x1) const { return display_->Row(y, x0, x1); }

int FightElementTest::Count(int y) const {
    const std::string row = Row(y);
    return static_cast<int>(std::count(row.begin(), row.end(), '#'));
}

int FightElementTest::First(int y) const {
    const size_t at = Row(y).find('#');
    return at == std::string::npos ? -1 : static_cast<int>(at);
}
