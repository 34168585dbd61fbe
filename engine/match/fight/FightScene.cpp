// FightScene.cpp -- the match scene's start, end and tick.
#include "engine/match/fight/FightScene.h"

#include "engine/actors/characters/Actor.h"
#include "engine/match/stage/BackgroundSet.h"
#include "engine/match/stage/StageSettingsReader.h"

int FightScene::OnEvent(int code) { return code; }

int FightScene::Init(int) {
    MakeCurrent();
    return 0;
}

void FightScene::Finish() {
    DeleteAllMatchObjects();
    StopBeingCurrent();
}

int FightScene::Update(int arg) {
    const int result = Scene::Update(arg);
    MergePendingObjects();
    for (const auto& object : Objects()) {
        const uint8_t kind = object->GetKind();
        if (kind == kKindPlayer || kind == kKindHelper || kind == kKindProjectile)
            if (Actor* actor = dynamic_cast<Actor*>(object.get())) actor->TickAnimation();
    }
    MergePendingObjects();
    DeleteDeadObjects();
    return result;
}

BackgroundSet* FightScene::UseStage(std::unique_ptr<BackgroundSet> stage) {
    if (!stage) return nullptr;
    stageSettings = ReadStageSettings(*stage);
    BackgroundSet* added = static_cast<BackgroundSet*>(AddObject(std::move(stage)));
    stage_ = ObjectHandle(added);
    return added;
}

BackgroundSet* FightScene::GetStage() const {
    return static_cast<BackgroundSet*>(Resolve(stage_));
}

float FightScene::StageZOffset() const {
    const BackgroundSet* stage = GetStage();
    return stage ? stage->GetZOffset() : 0.0f;
}
