// CharacterRound.cpp -- round set-up and helpers that share their root's resources.
#include "engine/actors/characters/Character.h"

#include "engine/actors/commands/CommandFile.h"
#include "engine/actors/scene/FightSceneCore.h"
#include "engine/platform/sprites/AnimationSet.h"
#include "engine/script/CompiledScript.h"

#include <new>

namespace {

// Prepares a character for a round and builds the helpers it spawns. SetupForRound places the
// character by its player number, runs the round-start state on a temporary stack and only then
// copies the script's constants into the fields the tick works with. MakeHelper builds a character
// that borrows its maker's resources and takes over its sizes, and CreateHelper hands it to the
// scene, which owns it from then on.
constexpr int kRoundStartState = -10;
constexpr int kRoundStartStackSize = 128;

}  // namespace

int Character::SetupForRound(const StageSettings* stage, int player, float xOffset) {
    const StageSettings defaults;
    const StageSettings& settings = stage ? *stage : defaults;
    // Only player 1 uses the second start slot; every other number uses the first.
    const int slot = player == 1 ? 1 : 0;
    startX = settings.startX[slot];
    startFacing = settings.startFacing[slot];
    // The offset moves the start backwards, away from the facing: with an offset of 30, a start of
    // -70 facing 1 becomes -100, and 70 facing -1 becomes 100.
    startX -= xOffset * static_cast<float>(startFacing);
    autoTurn = settings.autoTurn ? 1 : 0;
    shadowParams = settings.shadow;
    side = inputIndex = player;
    pos.x = startX;
    facing = startFacing;
    // Even player numbers give team side 1, odd ones team side 2.
    teamSide = (player & 1) + 1;
    if (script) {
        RunRoundStartState();
        CopyScriptConstants();
    }
    if (commands) commands->playerIndex = inputIndex;
    // CanRecover compares this with the game time, so -1 means no recovery at any time from 0 on.
    recoverTick = -1;
    // GetConstFloat answers from these two fields instead of the script, so they must be filled
    // before states ask for friction.
    standFriction = ScriptConstFloat(scCONST_MOVEMENT_STAND_FRICTION);
    crouchFriction = ScriptConstFloat(scCONST_MOVEMENT_CROUCH_FRICTION);
    return 0;
}

// Lends the context a local stack for one run of the round-start state. The previous stack and
// capacity must be put back before returning, because the local one ends with this call. The
// state's controllers run only if its statedef reports success.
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
    drawOffsetX = ScriptConstFloat(scCONST_SIZE_DRAW_OFFSET_X);
    drawOffsetY = ScriptConstFloat(scCONST_SIZE_DRAW_OFFSET_Y);
    groundFrontWidth = ScriptConstFloat(scCONST_SIZE_GROUND_FRONT);
    groundBackWidth = ScriptConstFloat(scCONST_SIZE_GROUND_BACK);
    airFrontWidth = ScriptConstFloat(scCONST_SIZE_AIR_FRONT);
    airBackWidth = ScriptConstFloat(scCONST_SIZE_AIR_BACK);
    // The character starts with its ground widths; Update picks ground or air widths again on each
    // tick.
    frontWidth = baseEdgeFront = edgeFront = groundFrontWidth;
    backWidth = baseEdgeBack = edgeBack = groundBackWidth;
    shadowOffset = ScriptConstFloat(scCONST_SIZE_SHADOWOFFSET);
    scaleX = boxScaleX = ScriptConstFloat(scCONST_SIZE_XSCALE);
    scaleY = boxScaleY = ScriptConstFloat(scCONST_SIZE_YSCALE);
    headPos[0] = ScriptConstFloat(scCONST_SIZE_HEAD_POS_X);
    headPos[1] = ScriptConstFloat(scCONST_SIZE_HEAD_POS_Y);
    midPos[0] = ScriptConstFloat(scCONST_SIZE_MID_POS_X);
    midPos[1] = ScriptConstFloat(scCONST_SIZE_MID_POS_Y);
    height = ScriptConstFloat(scCONST_SIZE_HEIGHT);
    projDoScale = ScriptConstInt(scCONST_SIZE_PROJ_DOSCALE) != 0;
    combat.jugglePoints = RootJugglePoints();
}

// Juggle points come from the root's constants, so a helper gets the same number as its root. A
// character without a root uses its own.
int32_t Character::RootJugglePoints() {
    const Character* rootCharacter = RootCharacter();
    return (rootCharacter ? rootCharacter : this)->ScriptConstInt(scCONST_DATA_AIRJUGGLE);
}

// Makes a helper and passes its ownership to the scene's pending objects. The returned pointer is
// only borrowed. Without a scene nothing is built.
Character* Character::CreateHelper() {
    FightSceneCore* scene = GetFightScene();
    if (!scene) return nullptr;
    std::unique_ptr<Character> helper = MakeHelper();
    return static_cast<Character*>(scene->AddPendingObject(std::move(helper)));
}

std::unique_ptr<Character> Character::MakeHelper() {
    std::unique_ptr<Character> helper(new (std::nothrow) Character());
    if (!helper) return nullptr;
    // Must come before SetKind: for a helper Unload skips the resource part, so only now does it
    // reset everything.
    helper->Unload();
    helper->SetKind(kKindHelper);
    // Only the plain pointers are copied. The helper's owning pointers stay empty, so its end
    // frees nothing its maker still uses.
    helper->sprites = sprites;
    helper->animations = animations;
    helper->sounds = sounds;
    helper->commands = commands;
    helper->script = script;
    helper->entries = entries;
    helper->parent = ObjectHandle(this);
    // Copied rather than set to this character: a helper made by a helper keeps the same root,
    // while `parent` names its direct maker.
    helper->root = root;
    helper->side = side;
    helper->inputIndex = inputIndex;
    helper->teamSide = teamSide;

    ScriptContext& c = helper->context;
    c.self = helper.get();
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
    // Read from the script's constants, not copied from the maker, whose current offsets may
    // differ. The frictions below are treated the same way.
    helper->drawOffsetX = helper->ScriptConstFloat(scCONST_SIZE_DRAW_OFFSET_X);
    helper->drawOffsetY = helper->ScriptConstFloat(scCONST_SIZE_DRAW_OFFSET_Y);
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
    helper->standFriction = helper->ScriptConstFloat(scCONST_MOVEMENT_STAND_FRICTION);
    helper->crouchFriction = helper->ScriptConstFloat(scCONST_MOVEMENT_CROUCH_FRICTION);
    helper->combat.jugglePoints = RootJugglePoints();
    helper->castsShadow = 1;
    return helper;
}
