// FightSceneDebug.cpp -- the debug overlay of the match.
#include "engine/match/fight/FightScene.h"

// The overlay's text needs the fight screen's debug font, which the match does not
// load yet: nothing is drawn.
void FightScene::DrawDebugInfo(SDL_Surface*) {}
