// FightScene.h -- the match scene: one match from its first round to its end.
//
// The scene's objects, handles, player table and queries are FightSceneCore's; this
// class adds what only the match knows: its stage and the order of a tick's steps.
#pragma once

#include "engine/actors/scene/FightSceneCore.h"
#include "engine/platform/system/ObjectHandle.h"

class BackgroundSet;

class FightScene : public FightSceneCore {
public:
    int OnEvent(int code) override;
    // Becomes the running match. Returns 0.
    int Init(int param) override;
    // Deletes every object and stops being the running match.
    void Finish() override;
    // One tick of the object steps: updates, merge, animation ticks, merge, deletion of
    // the dead. Returns the update's event result.
    int Update(int arg) override;

    // Takes `stage` into the object list as the match's stage and reads its settings.
    BackgroundSet* UseStage(std::unique_ptr<BackgroundSet> stage);
    // The stage while the object list holds it, else null.
    BackgroundSet* GetStage() const;
    float StageZOffset() const override;

private:
    ObjectHandle stage_;
};
