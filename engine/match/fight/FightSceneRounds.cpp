// FightSceneRounds.cpp -- the round state machine and the match events.
#include "engine/match/fight/FightScene.h"

int FightScene::OnEvent(int code) { return code == 10 ? 1 : 0; }

void FightScene::RunRoundState(int) {}

bool FightScene::ClosingFadeFinished() const { return !fader_ || fader_->tick > fader_->length; }
