// Character.cpp -- construction, the definition file lines and the per-actor hooks.
#include "engine/actors/characters/Character.h"

#include "engine/actors/commands/CommandFile.h"
#include "engine/actors/characters/DefLexer.h"
#include "engine/actors/scene/FightSceneCore.h"
#include "engine/platform/sprites/AnimationSet.h"
#include "engine/platform/sound/SoundArchive.h"
#include "engine/platform/sprites/SpriteArchive.h"
#include "engine/script/CompiledScript.h"

// Adds to the actor base what a script-run character needs: definition file parsing, hit pause,
// get-hit timers and links to other characters. ParseLine takes one line at a time and keeps the
// current section between calls, so lines must arrive in file order. The links are handles
// resolved through the running match at each call, so callers must expect null.
Character::Character() {
    SetKind(kKindPlayer);
    SetLayer(2);
    SetPriority(128);
    context.self = this;
}

Character::~Character() { Unload(); }

int Character::ParseLine(const std::string& line) {
    SDL_RWops* stream = SDL_RWFromConstMem(line.data(), static_cast<int>(line.size()));
    if (!stream) return 0;
    DefLexer lexer;
    lexer.Attach(stream);
    const LexToken& first = lexer.NextToken();
    if (first.kind == kLexSection) {
        defSection_ = first.text;
    } else if (first.kind == kLexWord) {
        // Copied because `first` is a reference and the lexer is about to read another token.
        const std::string key = first.text;
        if (lexer.NextToken().kind == kLexEquals) {
            Values values = ReadValueList(lexer);
            // An empty list stores nothing, so an earlier value under the same key stays.
            if (!values.empty()) StoreReplace(StoreKey(defSection_, key), std::move(values));
        }
    }
    SDL_RWclose(stream);
    return 0;
}

int Character::PostFrame(int arg) {
    // Counting down before the base call lets a pause going from 1 to 0 show the reached element
    // in this same frame. Inactive ticks do not use up the pause.
    if (activeThisTick && hitPause != 0) --hitPause;
    return Actor::PostFrame(arg);
}

void Character::TickCounters() {
    Actor::TickCounters();
    GetHitState& hit = combat.getHit;
    if (hit.lieDownMarker && stateType == 'L' && hit.lieDownTimer > 0) --hit.lieDownTimer;
    // A negative hitTicks stays as it is; counting needs a start value of 0 or more.
    if (moveType == 'H' && hit.hitTicks >= 0) ++hit.hitTicks;
}

bool Character::IsFrozen() const { return !activeThisTick || hitPause != 0; }
bool Character::IsVisible() const { return (assertFlags & kAssertInvisible) == 0; }

// CanDrawShadow and CanDrawReflection are the drawing code's (Shadows.cpp).

// CanBeHitBy, NotifyHitLanded and ApplyHit are the hit code's (engine/actors/hits).
int Character::NotifyReversalLanded(CombatState* other, int mutual) { return IgnoreHitEvent(other, mutual); }
int Character::ApplyReversal(CombatState* other, int mutual) { return IgnoreHitEvent(other, mutual); }

int32_t Character::ScriptConstInt(int slot) const { return script ? script->constants.GetInt(slot) : 0; }
float Character::ScriptConstFloat(int slot) const { return script ? script->constants.GetFloat(slot) : 0.0f; }

Character* Character::RootCharacter() {
    if (root.Names(this)) return this;
    return ResolveCharacterInMatch(root);
}

Character* Character::ParentCharacter() const { return ResolveCharacterInMatch(parent); }

Character* Character::CustomStateOwner() const { return ResolveCharacterInMatch(customStateOwner); }
