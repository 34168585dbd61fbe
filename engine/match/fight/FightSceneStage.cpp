// FightSceneStage.cpp -- loading the match's stage: the selected one, a random one or the
// one the network host sends, and the stage script it names.
#include "engine/match/fight/FightScene.h"

#include "engine/actors/characters/Character.h"
#include "engine/match/menu/SelectDef.h"
#include "engine/match/menu/Selection.h"
#include "engine/match/stage/BackgroundSet.h"
#include "engine/platform/files/DataFiles.h"
#include "engine/platform/net/NetworkSession.h"
#include "engine/platform/system/GameRandom.h"
#include "engine/platform/system/GameType.h"

#include <memory>

namespace {

constexpr int kStageScriptId = -128;
constexpr int kStageScriptLayer = 1;
constexpr int kStageScriptPriority = 64;

// The sprite file a loaded stage read, or "" when it has none of its own.
std::string StageSpritePath(const BackgroundSet& stage) {
    return stage.ownsSprites && stage.sprites ? stage.sprites->path : std::string();
}

}  // namespace

int FightScene::ChooseStageIndex() {
    SelectionTables& selection = GetSelection();
    const int count = GetSelectDef().StageCount();
    if (selection.selectedStage < 0) {
        // Drawn even without stages, as the joining side always draws.
        const int draw = GameRandom();
        return count > 0 ? draw % count : -1;
    }
    if (count == 0) return -1;
    if (selection.selectedStage >= count) selection.selectedStage = count - 1;
    return selection.selectedStage;
}

BackgroundSet* FightScene::LoadStage() {
    auto stage = std::make_unique<BackgroundSet>();
    const int gameType = GetGameType();
    if (IsNetworkClient(gameType)) {
        if (GetSelection().selectedStage < 0) GameRandom();  // keeps both generators in step
        const ReceivedStage received = NetReceiveStage();
        SDL_RWops* definition = received.definition.OpenStream();
        SDL_RWops* sprites = received.sprites.OpenStream();
        stage->LoadStageFromStreams(definition, sprites, kBgBuildAll);
        if (definition) SDL_RWclose(definition);
        if (sprites) SDL_RWclose(sprites);
    } else {
        const int index = ChooseStageIndex();
        if (index >= 0) {
            std::string path;
            FindDataFile(path, BaseDirectory(), GetSelectDef().stagePaths[static_cast<size_t>(index)]);
            stage->LoadStage(path, kBgBuildAll);
            if (IsNetworkHost(gameType)) NetSendStage(stage->path, StageSpritePath(*stage));
        }
    }
    BackgroundSet* added = UseStage(std::move(stage));
    // A definition a peer sent never names a script to run here.
    if (!added->fromPeer) StartStageScript(*added);
    added->ResetCamera();
    return added;
}

void FightScene::StartStageScript(BackgroundSet& stage) {
    const char* script = stage.GetString("Script", "StageScript", 0, nullptr);
    if (!script) return;
    auto owned = std::make_unique<Character>();
    owned->SetLayer(kStageScriptLayer);
    owned->SetPriority(kStageScriptPriority);
    owned->aiFlag = 1;
    owned->id = kStageScriptId;
    Character* player = static_cast<Character*>(AddObject(std::move(owned)));
    player->root = ObjectHandle(player);
    std::string path;
    if (!FindDataFile(path, BaseDirectory(), script)) {
        player->Kill();
        return;
    }
    player->Load(path, kLoadForMatch);
    player->playerType = kPlayerStageScript;
    player->SetupForRound(&stageSettings, 0, 0.0f);
    player->roundsExisted = -1;
}
