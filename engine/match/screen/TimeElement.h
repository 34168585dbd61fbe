// TimeElement.h -- the round timer: bg and counter of the Time tree.
//
// The counter shows the round time left in counts: ceil(roundTimer / framespercount),
// [Time] framespercount defaulting to 60 (0 counts as 60), and "o" while the time is
// infinite.
#pragma once

#include "engine/match/screen/FightScreenElement.h"

#include <string>

class TimeElement : public FightScreenElement {
public:
    TimeElement(FightScreen& screen, const FightScreenMatch& match);

    int Update(int arg) override;
    int Draw(SDL_Surface* target, int pass) override;
};

// The counter text for `roundTimer` ticks left at `framesPerCount` ticks per count.
std::string TimeCounterText(int roundTimer, int framesPerCount);
