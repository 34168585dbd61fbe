// CharacterTick.cpp -- one tick of a character: whether it acts, its timers, commands
// and bind, and running its states with the special states around the current one.
#include "engine/actors/characters/Character.h"

#include "compat/ShiftJis.h"
#include "converter/ScriptConstantKeys.h"
#include "engine/actors/effects/AfterImageStep.h"
#include "engine/actors/scene/FightSceneCore.h"
#include "engine/script/CompiledScript.h"

#include <array>
#include <cstdio>
#include <optional>
#include <string>

namespace {

// Special states, by the numbers the state files give them.
constexpr int32_t kStateFirstPlayer = -100;  // before everything, players only
constexpr int32_t kStateFirst = -12;
constexpr int32_t kStateBeforeCommands = -3;
constexpr int32_t kStateEveryTick = -2;
constexpr int32_t kStateCommands = -1;
constexpr int32_t kStateLast = -11;

// The ground states of a fall: lying down, and getting up once the lie-down time is over.
constexpr int32_t kStateFallHitGround = 5100;
constexpr int32_t kStateLieDown = 5110;
constexpr int32_t kStateGetUp = 5120;

// Printed when the current state keeps changing past the pass bound.
void PrintStateLoop(int32_t stateNo) {
    static const std::string kMessage = Utf8ToShiftJis("スクリプトがループしまくりにゃ\n");
    std::fputs(kMessage.c_str(), stdout);
    std::printf("StateNo:%d\n", static_cast<int>(stateNo));
}

// The context's value stack for one run (a run may start inside another's: the context
// gets back the stack it had). The character keeps the stack of its outermost run, so a
// tick builds none; a run inside a run gets a stack of its own. Strings left on the
// stack are freed when the run ends.
class RunStack {
public:
    RunStack(ScriptContext& context, ::Value* kept, bool& keptInUse)
        : context_(context),
          keptInUse_(keptInUse),
          savedStack_(context.stack),
          savedCapacity_(context.stackCapacity),
          savedReach_(context.stackReach) {
        if (keptInUse) {
            nested_.emplace();
            values_ = nested_->data();
        } else {
            keptInUse = true;
            values_ = kept;
        }
        context.stack = values_;
        context.stackCapacity = kRunStackValues;
        context.top = 0;
        context.stackReach = 0;
    }
    ~RunStack() {
        const int reach = context_.stackReach < kRunStackValues ? context_.stackReach : kRunStackValues;
        for (int i = 0; i < reach; ++i) values_[i].SetNone();
        if (!nested_) keptInUse_ = false;
        context_.top = 0;
        context_.stack = savedStack_;
        context_.stackCapacity = savedCapacity_;
        context_.stackReach = savedReach_;
    }
    RunStack(const RunStack&) = delete;
    RunStack& operator=(const RunStack&) = delete;

private:
    ScriptContext& context_;
    bool& keptInUse_;
    ::Value* savedStack_;
    int savedCapacity_;
    int savedReach_;
    ::Value* values_ = nullptr;
    std::optional<std::array<::Value, kRunStackValues>> nested_;
};

}  // namespace

// ---- Update

bool Character::TestActive() {
    const FightSceneCore* scene = GetFightScene();
    const PauseType pause = scene ? scene->pauseType : kPauseNone;
    int32_t* moveTime = pause == kPauseSuperPause ? &superMoveTime : pause == kPausePause ? &pauseMoveTime : nullptr;
    if (!moveTime) return true;
    if (*moveTime <= 0) return false;
    --*moveTime;
    return true;
}

void Character::CountDownSlots() {
    for (HitBySlot& slot : combat.hitBy)
        if (slot.time != 0) --slot.time;
    for (HitOverrideSlot& slot : combat.hitOverrides)
        if (slot.time != 0) --slot.time;
}

int Character::Update(int) {
    const bool active = TestActive();
    activeThisTick = active ? 1 : 0;
    if (active) {
        CountDownSlots();
        drawOffsetX = GetConstFloat(scCONST_SIZE_DRAW_OFFSET_X);
        drawOffsetY = GetConstFloat(scCONST_SIZE_DRAW_OFFSET_Y);
        if (screenBoundTimer > 0) --screenBoundTimer;
    }
    sysVars[kScreenBoundSysVar].SetInt(screenBoundTimer > 0 && screenBound == 0 ? 0 : 1);
    if (active && hitPause == 0) StepAfterImages(*this);

    const bool air = stateType == 'A';
    frontWidth = air ? airFrontWidth : groundFrontWidth;
    backWidth = air ? airBackWidth : groundBackWidth;
    edgeFront = baseEdgeFront;
    edgeBack = baseEdgeBack;
    pushEnabled = GetKind() == kKindHelper ? 0 : 1;

    if (active && hitPause == 0) {
        angleScaleX = angleScaleY = 1.0f;
        angleDrawOn = 0;
        if (transOverrideTicks != 0) --transOverrideTicks;
        if (palFx.time > 0) --palFx.time;
        ++palFx.elapsed;
    }
    UpdateCommands();
    ApplyBind();
    if (active && bindTime > 0) --bindTime;
    RunStates(1, 1, kRunFirstSpecials | kRunLastSpecials);
    if (active && hitPause == 0) TickCounters();
    ComputeDrawTransform();
    return 0;
}

// ---- RunStates

bool Character::ApplyPendingChange() {
    if (stateNo == nextStateNo) return false;
    stateTime = 0;
    prevStateNo = stateNo;
    stateNo = nextStateNo;
    return true;
}

void Character::EnterState(bool apply) {
    stateTime = 0;
    script->RunStatedef(context, stateNo, apply);
    context.stateChanged = 0;
}

void Character::RunSpecialStates(int flags, bool& changed) {
    const bool helper = GetKind() == kKindHelper;
    const bool ownStates = IsInOwnStates();
    if (flags & kRunFirstSpecials) {
        if (!helper) script->RunStateControllers(context, kStateFirstPlayer);
        script->RunStateControllers(context, kStateFirst);
    }
    if (flags & kSkipCommandStates) return;
    changed |= ApplyPendingChange();
    if (!helper || playerType == kPlayerTypeHelper) {
        if (ownStates) {
            script->RunStateControllers(context, kStateBeforeCommands);
            changed |= ApplyPendingChange();
        }
        script->RunStateControllers(context, kStateEveryTick);
        changed |= ApplyPendingChange();
    }
    if (keyControl && ownStates) {
        script->RunStateControllers(context, kStateCommands);
        changed |= ApplyPendingChange();
    }
}

void Character::RunCurrentState(bool changed, bool first, bool applyOnEnter) {
    context.stateChanged = 0;
    for (int pass = 0;; ++pass) {
        if (changed) {
            changed = false;
            EnterState(applyOnEnter);
            applyOnEnter = true;
        } else if (stateNo != nextStateNo) {
            prevStateNo = stateNo;
            stateNo = nextStateNo;
            EnterState(applyOnEnter);
            applyOnEnter = true;
        }
        script->RunStateControllers(context, stateNo);
        if (context.stateChanged && nextStateNo == stateNo) {
            // A change into the state it is in: entered again at once, counted from
            // the next tick. The entry clears the flag, so the loop ends here.
            EnterState(true);
            prevStateNo = nextStateNo;
            stateTime = hitPause == 0 ? -1 : 0;
        }
        if (hitPause == 0) {
            if (first) first = false;
            else ++stateTime;
        }
        if (!context.stateChanged) break;
        if (pass >= kStateLoopPasses) {
            // Reported only when the last pass changed the state again: a run that
            // settles on its last allowed pass was no endless loop.
            PrintStateLoop(stateNo);
            break;
        }
    }
}

void Character::ApplyGroundRule() {
    GetHitState& hit = combat.getHit;
    if (stateNo == kStateFallHitGround) {
        if (stateTime == 0) ++hit.fallCount;
        if (hit.hitTicks < 0) hit.hitTicks = 0;
    }
    if (GetKind() != kKindHelper && hit.lieDownTimer == 0 && stateType == 'L' && stateNo == kStateLieDown &&
        life >= 1) {
        nextStateNo = kStateGetUp;
        hit.lieDownTimer = GetConstInt(scCONST_DATA_LIEDOWN_TIME);
        hit.lieDownMarker = 0;
        hit.fallEnvShakeTime = 0;
    }
}

void Character::RunStates(uint8_t enabled, uint8_t applyOnEnter, int flags) {
    if (!enabled) {
        stateTime = -1;
        return;
    }
    bool first = false;
    if (stateTime < 0) {
        ++stateTime;
        first = true;
    }
    if (!script) return;
    RunStack stack(context, runStack_, runStackInUse_);
    const ScriptContext::FactsScope facts(context);
    context.self = this;
    context.stateChanged = 0;
    context.inHitPause = hitPause != 0 ? 1 : 0;

    bool changed = ApplyPendingChange();
    bool run = true;
    if (activeThisTick) RunSpecialStates(flags, changed);
    else run = runOnce != 0;
    runOnce = 0;
    if (!run) return;
    RunCurrentState(changed, first, applyOnEnter != 0);
    if (flags & kRunLastSpecials) {
        script->RunStateControllers(context, kStateLast);
        ApplyGroundRule();
    }
}
