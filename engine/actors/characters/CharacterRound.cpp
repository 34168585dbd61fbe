// CharacterRound.cpp -- round set-up and helpers that share their root's resources.
#include "engine/actors/characters/Character.h"

#include "engine/actors/commands/CommandFile.h"
#include "engine/match/stage/BackgroundSet.h"
#include "engine/platform/sprites/AnimationSet.h"
#include "engine/script/CompiledScript.h"

#include <new>

namespace {

constexpr int kRoundStartState = -10;
constexpr int kRoundStartStackSize = 128;

ShadowParams StageShadow(const BackgroundSet* stage) {
    ShadowParams shadow;
    if (!stage) return shadow;
    shadow.yScale = stage->shadowYScale;
    shadow.color = stage->shadowColor;
    shadow.intensity = stage->shadowIntensity;
    shadow.hasFadeRange = stage->shadowHasFadeRange ? 1 : 0;
    shadow.fadeRange[0] = stage->shadowFadeRange[0];
    shadow.fadeRange[1] = stage->shadowFadeRange[1];
    return shadow;
}

float StageFloat(const BackgroundSet* stage, const char* section, const char* key, float fallback) {
    return stage ? stage->GetFloat(section, key, 0, fallback) : fallback;
}

int StageInt(const BackgroundSet* stage, const char* section, const char* key, int fallback) {
    return stage ? stage->GetInt(section, key, 0, fallback) : fallback;
}

}  // namespace

int Character::SetupForRound(const BackgroundSet* stage, int player, float xOffset) {
    const bool second = player == 1;
    startX = StageFloat(stage, "PlayerInfo", second ? "p2startx" : "p1startx", -70.0f);
    startFacing = StageInt(stage, "PlayerInfo", second ? "p2facing" : "p1facing", second ? -1 : 1);
    startX -= xOffset * static_cast<float>(startFacing);
    autoTurn = StageInt(stage, "StageInfo", "autoturn", 1) != 0;
    shadowParams = StageShadow(stage);
    side = inputIndex = player;
    pos.x = startX;
    facing = startFacing;
    teamSide = (player & 1) + 1;
    if (script) {
        RunRoundStartState();
        CopyScriptConstants();
    }
    if (commands) commands->playerIndex = inputIndex;
    recoverTick = -1;
    standFriction = GetConstFloat(scCONST_MOVEMENT_STAND_FRICTION);
    crouchFriction = GetConstFloat(scCONST_MOVEMENT_CROUCH_FRICTION);
    return 0;
}

void Character::RunRoundStartState() {
    ::Value stack[kRoundStartStackSize];
    ::Value* const savedStack = context.stack;
    const int savedCapacity = context.stackCapacity;
    context.stack = stack;
    context.stackCapacity = kRoundStartStackSize;
    context.top = 0;
    context.self = this;
    context.stateChanged = 0;
    context.inHitPause = 0;
    context.ResetRedirect();
    if (script->RunStatedef(context, kRoundStartState, true)) script->RunStateControllers(context, kRoundStartState);
    context.top = 0;
    context.stack = savedStack;
    context.stackCapacity = savedCapacity;
}

void Character::CopyScriptConstants() {
    drawOffsetX = GetConstFloat(scCONST_SIZE_DRAW_OFFSET_X);
    drawOffsetY = GetConstFloat(scCONST_SIZE_DRAW_OFFSET_Y);
    groundFrontWidth = GetConstFloat(scCONST_SIZE_GROUND_FRONT);
    groundBackWidth = GetConstFloat(scCONST_SIZE_GROUND_BACK);
    airFrontWidth = GetConstFloat(scCONST_SIZE_AIR_FRONT);
    airBackWidth = GetConstFloat(scCONST_SIZE_AIR_BACK);
    frontWidth = baseEdgeFront = edgeFront = groundFrontWidth;
    backWidth = baseEdgeBack = edgeBack = groundBackWidth;
    shadowOffset = GetConstFloat(scCONST_SIZE_SHADOWOFFSET);
    scaleX = boxScaleX = GetConstFloat(scCONST_SIZE_XSCALE);
    scaleY = boxScaleY = GetConstFloat(scCONST_SIZE_YSCALE);
    headPos[0] = GetConstFloat(scCONST_SIZE_HEAD_POS_X);
    headPos[1] = GetConstFloat(scCONST_SIZE_HEAD_POS_Y);
    midPos[0] = GetConstFloat(scCONST_SIZE_MID_POS_X);
    midPos[1] = GetConstFloat(scCONST_SIZE_MID_POS_Y);
    height = GetConstFloat(scCONST_SIZE_HEIGHT);
    projDoScale = GetConstInt(scCONST_SIZE_PROJ_DOSCALE) != 0;
    combat.jugglePoints = RootCharacter()->GetConstInt(scCONST_DATA_AIRJUGGLE);
}

Character* Character::CreateHelper() {
    Character* helper = new (std::nothrow) Character();
    if (!helper) return nullptr;
    helper->Unload();
    helper->SetKind(kKindHelper);
    helper->sprites = sprites;
    helper->animations = animations;
    helper->sounds = sounds;
    helper->commands = commands;
    helper->script = script;
    helper->entries = entries;
    helper->parent = this;
    helper->root = RootCharacter();
    helper->side = side;
    helper->inputIndex = inputIndex;
    helper->teamSide = teamSide;

    ScriptContext& c = helper->context;
    c.self = helper;
    c.stateChanged = 0;
    c.inHitPause = 0;
    c.ResetRedirect();
    c.strings = script ? &script->stringPool : nullptr;

    // Every helper gets a player, so one made without action 0 can still change to
    // the actions it has.
    if (animations) {
        auto player = std::make_unique<AnimPlayer>();
        player->SetAction(animations->FindAction(0));
        helper->SetAnimPlayer(std::move(player));
    }
    helper->drawOffsetX = helper->GetConstFloat(scCONST_SIZE_DRAW_OFFSET_X);
    helper->drawOffsetY = helper->GetConstFloat(scCONST_SIZE_DRAW_OFFSET_Y);
    helper->groundFrontWidth = groundFrontWidth;
    helper->groundBackWidth = groundBackWidth;
    helper->airFrontWidth = airFrontWidth;
    helper->airBackWidth = airBackWidth;
    helper->frontWidth = groundFrontWidth;
    helper->backWidth = groundBackWidth;
    helper->baseEdgeFront = helper->edgeFront = baseEdgeFront;
    helper->baseEdgeBack = helper->edgeBack = baseEdgeBack;
    helper->shadowParams = shadowParams;
    helper->shadowOffset = shadowOffset;
    helper->scaleX = scaleX;
    helper->scaleY = scaleY;
    helper->boxScaleX = boxScaleX;
    helper->boxScaleY = boxScaleY;
    helper->height = height;
    helper->headPos[0] = headPos[0];
    helper->headPos[1] = headPos[1];
    helper->midPos[0] = midPos[0];
    helper->midPos[1] = midPos[1];
    helper->projDoScale = projDoScale;
    helper->recoverTick = -1;
    helper->standFriction = helper->GetConstFloat(scCONST_MOVEMENT_STAND_FRICTION);
    helper->crouchFriction = helper->GetConstFloat(scCONST_MOVEMENT_CROUCH_FRICTION);
    helper->combat.jugglePoints = helper->RootCharacter()->GetConstInt(scCONST_DATA_AIRJUGGLE);
    helper->castsShadow = 1;
    return helper;
}
