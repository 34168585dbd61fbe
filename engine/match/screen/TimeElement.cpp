// TimeElement.cpp -- the round timer's counter text and drawing.
#include "engine/match/screen/TimeElement.h"

#include "engine/platform/render/Renderer.h"

// Turns the match's round timer into counter text and draws it with its background. Each Update
// writes the text into the section node as a line and then ticks the animations; Draw reads the
// same node. Counts round up: at 60 ticks per count, 61 ticks give (61 + 59) / 60 = 2 and 60 give
// 1.
std::string TimeCounterText(int roundTimer, int framesPerCount) {
    if (roundTimer < 0) return "o";
    // A divisor of 0 becomes 60, and long long keeps the sum below from overflowing near the int
    // limit.
    const long long fpc = framesPerCount == 0 ? 60 : framesPerCount;
    return std::to_string((roundTimer + fpc - 1) / fpc);
}

TimeElement::TimeElement(FightScreen& fightScreen, const FightScreenMatch& runningMatch)
    : FightScreenElement(fightScreen, runningMatch) {
    sectionNode = screen.Tree(kFightSectionTime);
    AddLine(sectionNode, "counter.displaytime = -1");
    if (match.RoundTimer() < 0) AddLine(sectionNode, "counter.text = o");
}

int TimeElement::Update(int) {
    if (!sectionNode) {
        Kill();
        return 0;
    }
    const int fpc = KeyTreeNode::GetInt(sectionNode, "framespercount", 0, 60);
    AddLine(sectionNode, "counter.text = " + TimeCounterText(match.RoundTimer(), fpc));
    context.AdvanceTick();
    TickAnimation(sectionNode, "bg");
    TickAnimation(sectionNode, "counter");
    return 0;
}

int TimeElement::Draw(SDL_Surface*, int pass) {
    if (!sectionNode || !BarsVisible()) return 0;
    SetMaskMode(true);
    SetBlendMode(kBlendCopy, 0, 0);
    context.DrawElement(sectionNode, pass, "bg", 0.0f, 0.0f);
    context.DrawElement(sectionNode, pass, "counter", 0.0f, 0.0f);
    return 0;
}
