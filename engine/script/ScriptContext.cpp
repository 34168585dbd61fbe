// ScriptContext.cpp -- the value stack, redirection and the undo log.
#include "engine/script/ScriptContext.h"

#include "converter/ScriptSelectors.h"
#include "engine/actors/characters/Character.h"
#include "engine/actors/scene/FightSceneCore.h"
#include "engine/script/StringPool.h"

#include <cstring>

// Holds the slower paths behind the header's inline calls: finding the character a redirection
// names, learning the facts kept about the acting character, and the undo log. A pending
// redirection is consumed on every attempt, and its target is handed out only while the scene
// reports it alive. Logged assignments fill the undo array in order, and a rollback writes them
// back from the newest to the oldest. The log must be emptied before a controller's triggers run,
// or a rollback would also restore entries of an earlier controller.
bool RedirectTakesArgument(uint32_t kind) {
    return kind == kRedirectHelperId || kind == kRedirectTargetId || kind == kRedirectEnemyIndex ||
           kind == kRedirectEnemyNearIndex || kind == kRedirectPlayerId || kind == kRedirectPlayerIndex;
}

namespace {

// The result may be a character that is no longer alive, so the caller has to test it. Kinds
// without an argument pass a fixed one (0 for a helper, -1 for a target), and an unknown kind
// gives null.
Character* FindRedirectTarget(const FightSceneCore& scene, Character& self, uint32_t kind, int32_t arg) {
    switch (kind) {
    case kRedirectParent: return scene.ResolveCharacter(self.parent);
    case kRedirectRoot: return scene.ResolveCharacter(self.root);
    case kRedirectHelper: return scene.FindHelper(self, 0);
    case kRedirectHelperId: return scene.FindHelper(self, arg);
    case kRedirectTarget: return scene.FindTarget(self, -1);
    case kRedirectTargetId: return scene.FindTarget(self, arg);
    case kRedirectPartner: return scene.FindPartner(self);
    case kRedirectEnemy: return scene.FindP2(self);
    case kRedirectEnemyIndex: return scene.Enemy(self, arg);
    case kRedirectEnemyNear: return scene.NearestEnemy(self);
    case kRedirectEnemyNearIndex: return scene.EnemyNear(self, arg);
    case kRedirectPlayerId: return scene.FindPlayerId(self, arg);
    // Scripts count players from 1: argument 1 reads GetPlayer(0), 8 reads GetPlayer(7), and 0 or
    // 9 gives null.
    case kRedirectPlayerIndex: return arg >= 1 && arg <= 8 ? scene.GetPlayer(arg - 1) : nullptr;
    default: return nullptr;
    }
}

}  // namespace

Character* ScriptContext::ResolveRedirectInScene() {
    const uint32_t kind = redirectKind;
    // Cleared before anything can fail, so a redirection without a target does not carry over to
    // the next trigger.
    redirectKind = 0;
    const FightSceneCore* scene = GetFightScene();
    if (kind == kRedirectSelf) {
        // Without an open scope the answer is not kept, since no scope end would drop it.
        if (!factsOpen_) return self && scene && scene->IsObjectAlive(*self) ? self : nullptr;
        LearnSelf();
        return liveSelf_;
    }
    int32_t arg = 0;
    if (RedirectTakesArgument(kind)) {
        Value argument;
        if (!Pop(argument) || argument.IsNone()) return nullptr;
        arg = argument.ToInt();
    }
    // Tested after the pop, so the argument leaves the stack even when no match runs.
    if (!self || !scene) return nullptr;
    // Every target is a character the scene holds this tick: only a live one is read.
    Character* found = FindRedirectTarget(*scene, *self, kind, arg);
    return found && scene->IsObjectAlive(*found) ? found : nullptr;
}

Character* ScriptContext::FindRootOf(Character& subject) {
    // Only the acting character's root has a place to be kept; any other subject is asked
    // directly.
    if (&subject != self || !factsOpen_) return subject.RootCharacter();
    LearnRoot();
    return selfRoot_;
}

void ScriptContext::LearnSelf() {
    const FightSceneCore* scene = GetFightScene();
    liveSelf_ = self && scene && scene->IsObjectAlive(*self) ? self : nullptr;
    // Set for a null result too, so a dead character is not looked up again until the facts are
    // dropped.
    known_ |= kKnownSelf;
}

void ScriptContext::LearnRoot() {
    selfRoot_ = self ? self->RootCharacter() : nullptr;
    known_ |= kKnownRoot;
}

void ScriptContext::ResetRedirect() {
    // Must run before the kind is cleared, because the kind decides whether an argument is
    // waiting.
    if (RedirectTakesArgument(redirectKind) && top > 0) --top;
    redirectKind = 0;
}

// The next run of each controller counts as its first again: with a persistence of 3, it passes on
// counts 1, 4 and 7.
void ScriptContext::ClearControllerCounters() {
    std::memset(fireCount, 0, sizeof fireCount);
    std::memset(spacingCount, 0, sizeof spacingCount);
}

// Sets only target and kind; the other fields may still hold data of an earlier use, so each
// caller fills those its kind reads.
UndoEntry* ScriptContext::NextUndoEntry(Character* target, UndoKind kind) {
    if (undoCount < 0) undoCount = 0;
    if (undoCount >= kUndoCapacity) return nullptr;
    UndoEntry& entry = undo[undoCount++];
    entry.target = target;
    entry.kind = kind;
    return &entry;
}

void ScriptContext::LogNumbered(Character* target, UndoKind kind, int index, const Value& oldValue) {
    if (UndoEntry* entry = NextUndoEntry(target, kind)) {
        entry->index = static_cast<uint16_t>(index);
        entry->name.clear();
        entry->oldValue = oldValue;
    }
}

void ScriptContext::LogNamedVar(Character* target, std::string_view name, const Value& oldValue) {
    if (UndoEntry* entry = NextUndoEntry(target, kUndoNamedVar)) {
        // Copies the characters, so the entry does not depend on the caller's view staying valid.
        entry->name.assign(name.data(), name.size());
        entry->oldValue = oldValue;
    }
}

void ScriptContext::LogNamedFVar(Character* target, std::string_view name, const Value& oldValue) {
    if (UndoEntry* entry = NextUndoEntry(target, kUndoNamedFVar)) {
        entry->name.assign(name.data(), name.size());
        entry->oldValue = oldValue;
    }
}

namespace {

void Restore(const UndoEntry& entry) {
    Character& c = *entry.target;
    // Named kinds ignore this index, which may be left over from an earlier entry.
    const int i = entry.index < kCharacterVarCount ? entry.index : -1;
    switch (entry.kind) {
    case kUndoSysVar: if (i >= 0) c.sysVars[i] = entry.oldValue; break;
    case kUndoSysFVar: if (i >= 0) c.sysFVars[i] = entry.oldValue; break;
    case kUndoVar: if (i >= 0) c.vars[i] = entry.oldValue; break;
    case kUndoFVar: if (i >= 0) c.fvars[i] = entry.oldValue; break;
    case kUndoNamedSysVar: c.SetNamedSysVar(entry.name, entry.oldValue); break;
    case kUndoNamedSysFVar: c.SetNamedSysFVar(entry.name, entry.oldValue); break;
    case kUndoNamedVar: c.SetNamedVar(entry.name, entry.oldValue); break;
    case kUndoNamedFVar: c.SetNamedFVar(entry.name, entry.oldValue); break;
    default: break;
    }
}

}  // namespace

void ScriptContext::RollbackUndoLog() {
    const int count = undoCount < kUndoCapacity ? undoCount : kUndoCapacity;
    // Backwards matters when one variable was set twice: going 1, 2, 3 logs 1 then 2, and undoing
    // 2 before 1 ends at 1.
    for (int i = count - 1; i >= 0; --i)
        if (undo[i].target) Restore(undo[i]);
}
