// fuzz_fight_screen.cpp -- fight screen definitions: splitting and routing the lines, then
// every element built over the screen, a few ticks of updates and drawing without a
// screen.
#include "engine/actors/characters/Character.h"
#include "engine/match/screen/AnnouncerElement.h"
#include "engine/match/screen/ComboElement.h"
#include "engine/match/screen/FaceElement.h"
#include "engine/match/screen/FightScreen.h"
#include "engine/match/screen/LifebarElement.h"
#include "engine/match/screen/NameElement.h"
#include "engine/match/screen/PowerbarElement.h"
#include "engine/match/screen/RoundElement.h"
#include "engine/match/screen/TimeElement.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

// Runs the fight screen elements against a made-up match. The input bytes reach them only through
// the FightScreen they are split into, while FuzzMatch answers with fixed characters, a timer and
// no assert flags. The entry point fills the match first, builds the elements on it, then lowers
// life and timer before each round of updates and draws.
class FuzzMatch : public FightScreenMatch {
public:
    // Appends the players of both sides: teamSide is not looked at and the list is not cleared
    // first.
    void CollectSidePlayers(std::vector<Character*>& out) const override {
        for (const auto& p : players) out.push_back(p.get());
    }
    int RoundTimer() const override { return timer; }
    uint32_t CombinedAssertFlags() const override { return 0; }
    std::vector<std::unique_ptr<Character>> players;
    int timer = 120;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FightScreen screen;
    screen.SplitLines(reinterpret_cast<const char*>(data), size);
    FuzzMatch match;
    // The three players get sides 1, 2, 1 and life 700, 400, 100. The third has a lifeMax of 0,
    // the zero-divisor case for a life ratio.
    for (int k = 0; k < 3; ++k) {
        match.players.push_back(std::make_unique<Character>());
        match.players.back()->id = 32 + k;
        match.players.back()->teamSide = 1 + k % 2;
        match.players.back()->life = 700 - 300 * k;
        match.players.back()->lifeMax = k == 2 ? 0 : 1000;
        match.players.back()->displayName = "Fuzz, %d %s";
    }
    std::vector<std::unique_ptr<GameObject>> elements;
    // For modes 0, 1, 2 the third argument runs 1, 2, 1 for the lifebars and 2, 1, 2 for the
    // faces.
    for (int mode = 0; mode < 3; ++mode) {
        elements.push_back(std::make_unique<LifebarElement>(screen, match, 1 + mode % 2, mode));
        elements.push_back(std::make_unique<FaceElement>(screen, match, 2 - mode % 2, mode));
        elements.push_back(std::make_unique<NameElement>(screen, match, 1, mode));
        elements.push_back(std::make_unique<RoundElement>(screen, match, mode + 1));
    }
    elements.push_back(std::make_unique<PowerbarElement>(screen, match));
    elements.push_back(std::make_unique<TimeElement>(screen, match));
    elements.push_back(std::make_unique<FightElement>(screen, match));
    elements.push_back(std::make_unique<KOElement>(screen, match));
    elements.push_back(std::make_unique<DKOElement>(screen, match));
    elements.push_back(std::make_unique<TOElement>(screen, match));
    elements.push_back(std::make_unique<WinElement>(screen, match, match.players[0].get()));
    // Both winners have teamSide 1. The raw pointers stay valid because match owns the characters
    // and, declared before elements, is destroyed after them.
    std::vector<Character*> winners{match.players[0].get(), match.players[2].get()};
    elements.push_back(std::make_unique<Win2Element>(screen, match, winners));
    elements.push_back(std::make_unique<DrawGameElement>(screen, match));
    auto combo = std::make_unique<ComboElement>(screen, match, 2);
    combo->SetCount(3);
    elements.push_back(std::move(combo));
    for (int tick = 0; tick < 6; ++tick) {
        // Changed before the updates, so the six ticks see life 600 down to 100 and the timer at
        // 90, 60, 30, 0, -30 and -60.
        match.players[0]->life -= 100;
        match.timer -= 30;
        for (const auto& e : elements) {
            if (e->IsDead()) continue;
            e->Update(0);
            for (int pass = 0; pass < 4; ++pass) e->Draw(nullptr, pass);
        }
    }
    return 0;
}
