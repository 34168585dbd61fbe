// Character.h -- a player, helper or stage script that runs compiled states.
//
// A character that is not a helper owns what it loads (sprites, animations, sounds,
// commands, the compiled script and its file image); its helpers borrow the root's
// and free nothing of it, so the root must outlive them. Holds what the script
// machine reads and writes: variables, state letters, body values, and the embedded
// ScriptContext.
#pragma once

#include "engine/actors/characters/Actor.h"
#include "engine/actors/commands/CommandFile.h"
#include "engine/actors/scene/StageSettings.h"
#include "engine/platform/system/ObjectHandle.h"
#include "engine/script/NamedVarMap.h"
#include "engine/script/ScriptContext.h"
#include "engine/script/Value.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CompiledScript;

inline constexpr int kCharacterVarCount = 128;
// Values of the stack a run of the states gives the script machine.
inline constexpr int kRunStackValues = 256;

// What Character::Load reads.
enum CharacterLoadFlags : int {
    kLoadAllSprites = 0x1,    // every sprite, else only up to the portraits
    kLoadPalette = 0x2,
    kLoadAnimations = 0x4,
    kLoadSounds = 0x8,
    kLoadAnimPlayer = 0x10,   // needs kLoadAnimations
    kLoadScript = 0x40,
    kLoadCommands = 0x80,
    kLoadNoMount = 0x1000,    // do not mount the character's archive
    kLoadForMatch = 0xFF,
};

// Character kinds of `playerType`.
enum CharacterPlayerType : int32_t {
    kPlayerMatch = 0,
    kPlayerHelper = 2,
    kPlayerTypeHelper = 3,
    kPlayerStageScript = 4,
};

// Bytes of a palette file: 256 colours of red, green and blue, last colour first.
inline constexpr int kPaletteFileBytes = 768;

class Character : public Actor {
public:
    Character();
    ~Character() override;

    // Reads the definition file lines: sections and "key = value, value" lists, stored
    // under "section@key" replacing an earlier list. Always 0.
    int ParseLine(const std::string& line) override;

    // Loads the character whose definition (or archive of the same name) `path` names,
    // reading what `flags` asks for (CharacterLoadFlags). Returns 0, or -1 when the
    // sprite archive fails (the mounted archive is unmounted again). Starts with Unload.
    int Load(const std::string& path, int flags);
    // Frees what the character owns (a helper frees nothing shared) and resets its
    // state fields; the next tick enters state 190.
    void Unload();
    // Round start: placement from `stage` (null: the defaults), side `player` (0 or 1)
    // moved back by `xOffset`, state -10 run once and the size constants copied. 0.
    int SetupForRound(const StageSettings* stage, int player, float xOffset);
    // A new helper sharing this character's resources, handed to the running match's
    // pending list, which owns it. Null outside a match or when it cannot be made.
    Character* CreateHelper();
    // The helper CreateHelper hands over, owned by the caller (for callers that place
    // it themselves); null when it cannot be made.
    std::unique_ptr<Character> MakeHelper();

    // The tick: pause test, timers, widths, commands, bind, RunStates(1, 1, 3), counters
    // and the drawing transform. Returns 0.
    int Update(int arg) override;
    // Runs the states of one tick (or, from the hit code, a deferred part of one).
    // `enabled` 0 only sets stateTime to -1 (the next run counts from 0). `flags`: bit 1
    // runs -100 and -12, bit 2 runs -11 and the ground rule, bit 4 skips -3, -2, -1 and
    // their pending-change steps. `applyOnEnter` 0 enters the first state of the run
    // without its statedef settings. The current state is re-run while a controller
    // changes the state, at most kStateLoopPasses passes after the first.
    void RunStates(uint8_t enabled, uint8_t applyOnEnter, int flags);
    int PostFrame(int arg) override;
    void TickCounters() override;
    bool IsVisible() const override;
    bool CanDrawShadow() const override;
    bool CanDrawReflection() const override;
    int CanBeHitBy(CombatState* attacker, int mutual) override;
    int NotifyHitLanded(CombatState* defender, int mutual) override;
    int ApplyHit(CombatState* attacker, int mutual) override;
    int CanBeReversedBy(CombatState* reverser, int mutual) override;
    // The attack `def` lands as a clean hit (true) rather than being guarded.
    bool IsHitUnguarded(const HitDef& def) const;
    int NotifyReversalLanded(CombatState* other, int mutual) override;
    int ApplyReversal(CombatState* other, int mutual) override;
    bool IsFrozen() const override;

    // Named variables; the system forms route '#', '$' and '@' names to the global
    // maps. A read of an absent name gives none (own maps) or 0 / 0.0 (global maps).
    void SetNamedVar(std::string_view name, const ::Value& value);
    void SetNamedFVar(std::string_view name, const ::Value& value);
    void GetNamedVar(std::string_view name, ::Value& out) const;
    void GetNamedFVar(std::string_view name, ::Value& out) const;
    void SetNamedSysVar(std::string_view name, const ::Value& value);
    void SetNamedSysFVar(std::string_view name, const ::Value& value);
    void GetNamedSysVar(std::string_view name, ::Value& out) const;
    void GetNamedSysFVar(std::string_view name, ::Value& out) const;

    // ---- Per-tick services for controllers and triggers
    // Animation. ChangeAnim starts `action` of the own animations at `element`
    // (1-based, AnimPlayer::SetActionAt); nothing without a player or that action.
    void ChangeAnim(int32_t action, int32_t element);
    // The same with the custom-state owner's animations, the player then drawing from
    // this character's own sprites; nothing without a custom-state owner.
    void ChangeAnimFromOwner(int32_t action, int32_t element);
    // The own animations hold `action` (false without any).
    bool HasAnim(int32_t action) const;

    // Sounds, on the mixer channel group side + 1 and from the character's sound
    // archive; without an archive they do nothing (answering -1 or false).
    // PlaySound returns the mixer channel used, or a negative value.
    int PlaySound(int group, int number, int channel, int loops, float volume) const;
    // Channel below 0 stops the whole group.
    void StopSound(int channel) const;
    void SetSoundPan(int channel, int left, int right) const;
    bool IsSoundPlaying(int channel) const;

    // Opponents and partners from the running match's player table (players 0 and 2
    // are team 1's, 1 and 3 team 2's); null outside a match or for an empty entry.
    // GetEnemy is player 2 - teamSide.
    Character* GetEnemy() const;
    Character* GetPartner() const;
    Character* GetEnemyPartner() const;
    // The fall-recover window is open: recoverTick is at least the game time.
    bool CanRecover() const;

    // Constants. GetConstInt: the integer constant as the script holds it.
    // GetConstFloat: slot 56 and 55 give standFriction and crouchFriction, slot 3
    // (DATA.FALL.DEFENCE_MUL) gives 100 / (value + 100) (the sum itself when it is 0),
    // every other slot the float constant. GetConstValue: the same into `out`, slots 3,
    // 55 and 56 as floats, the others with the slot's own type. 0 (none) without a script.
    int32_t GetConstInt(int slot) const;
    float GetConstFloat(int slot) const;
    void GetConstValue(int slot, ::Value& out) const;

    // Binding. SetBind: bindTarget := target; with a target also the offset (x along
    // the target's facing), the facing (0 keeps the own, else times the target's) and
    // the time. ApplyBind (each tick): follows a live target while bindTime is non-zero,
    // drops a target that is gone, and releases the bind without target or time.
    void SetBind(const Actor* target, int32_t time, const Vec3& offset, int32_t facingMode);
    void ApplyBind();

    // Custom states: IsInOwnStates while no custom-state owner is set;
    // SetCustomStateOwner sets it (null returns to the own states).
    bool IsInOwnStates() const;
    void SetCustomStateOwner(const Character* owner);

    // SCREENBOUND for this tick: stores the three bytes, timer := 1.
    void SetScreenBound(uint8_t bound, uint8_t cameraX, uint8_t cameraY);
    void SetDefenceMul(float mul) { defenceMul = mul; }
    float GetDefenceMul() const { return defenceMul; }
    void SetAttackMul(float mul) { attackMul = mul; }
    // Distance from the back of the body (air or ground back width by stateType) to
    // the screen edge behind the character; negative beyond it.
    float BackEdgeDistance() const;
    // Constant `slot` exactly as the compiled script holds it (never the character's own
    // overrides); 0 without a script.
    int32_t ScriptConstInt(int slot) const;
    float ScriptConstFloat(int slot) const;
    // The root character of this one's chain of creators: itself for a root; for a
    // helper its root held by the running match, else null.
    Character* RootCharacter();
    // The parent character held by the running match, else null.
    Character* ParentCharacter() const;
    // The custom-state owner while it is held by the running match, else null.
    Character* CustomStateOwner() const;

    // `name` is one of this tick's active commands (compared byte for byte); false
    // without a command file.
    bool IsCommandActive(std::string_view name) const { return commands && commands->IsActive(name); }
    // Appends `name` to the active commands; with a null name, the name of a command
    // picked by GameRandom modulo the number of commands (file order), drawing only
    // when there is one. Nothing without a command file.
    void AddCommand(const char* name);
    // The command step of the tick: with key control, not for a helper, and with a
    // command file, matches the commands against the input of `inputIndex` at this
    // facing; with `aiFlag` set it empties the active commands instead.
    void UpdateCommands();

    // Script.
    std::vector<uint8_t> scriptImage;             // the whole compiled script file; owned
    std::unique_ptr<CompiledScript> ownedScript;  // the loader's; empty for helpers
    CompiledScript* script = nullptr;  // the script whose states this character runs
    std::unique_ptr<CommandFile> ownedCommands;  // the loader's; empty for helpers
    CommandFile* commands = nullptr;  // ownedCommands, or the creator's for a helper
    ScriptContext context;

    // Resources a root loaded (helpers hold none of these).
    std::unique_ptr<SpriteArchive> ownedSprites;
    std::unique_ptr<AnimationSet> ownedAnimations;
    std::unique_ptr<SoundArchive> ownedSounds;

    // Identity.
    int32_t playerType = kPlayerMatch;
    uint8_t keyControl = 1;
    std::string name;
    std::string displayName;
    std::string authorName;
    int32_t side = 0;        // player number 0 or 1
    int32_t inputIndex = 0;  // input slot whose history the commands read
    int32_t teamSide = 1;    // 1 or 2
    int32_t paletteNo = 1;   // 1..12

    // Tick.
    uint8_t activeThisTick = 1;
    int32_t hitPause = 0;  // ticks
    uint8_t ctrl = 1;
    int32_t stateNo = 0;
    int32_t prevStateNo = 0;
    int32_t nextStateNo = 0;
    int32_t stateTime = 0;
    uint8_t runOnce = 0;
    int32_t superMoveTime = 0;
    int32_t pauseMoveTime = 0;
    uint8_t superPauseUnhittable = 0;
    int32_t roundsExisted = 0;

    // Body.
    Vec3 vel;
    int32_t life = 1000;
    int32_t lifeMax = 1000;
    int32_t power = 0;
    int32_t powerMax = 3000;
    int32_t physics = 'S';  // letter codes
    int32_t stateType = 'S';
    int32_t moveType = 'I';
    int32_t assertFlags = 0;
    float defenceMul = 1.0f;
    float attackMul = 1.0f;
    float standFriction = 0.0f;
    float crouchFriction = 0.0f;
    float height = 32.0f;
    float headPos[2] = {0.0f, 0.0f};
    float midPos[2] = {0.0f, 0.0f};
    uint8_t projDoScale = 0;
    float frontWidth = 0.0f;  // current push widths
    float backWidth = 0.0f;
    float groundFrontWidth = 0.0f;
    float groundBackWidth = 0.0f;
    float airFrontWidth = 0.0f;
    float airBackWidth = 0.0f;
    float baseEdgeFront = 0.0f;
    float baseEdgeBack = 0.0f;
    float edgeFront = 0.0f;  // current edge widths
    float edgeBack = 0.0f;
    uint8_t pushEnabled = 1;
    float startX = 0.0f;
    int32_t startFacing = 1;
    uint8_t autoTurn = 1;

    // Variables.
    ::Value sysVars[kCharacterVarCount];
    ::Value sysFVars[kCharacterVarCount];
    ::Value vars[kCharacterVarCount];
    ::Value fvars[kCharacterVarCount];
    NamedVarMap namedSysVars;
    NamedVarMap namedSysFVars;
    NamedVarMap namedVars;
    NamedVarMap namedFVars;

    // Combat bookkeeping.
    int32_t hitCount = 0;
    int32_t uniqueHitCount = 0;
    int32_t recoverTick = -1;
    uint8_t aiFlag = 0;  // computer-controlled: commands are not read from input

    // Links.
    Handle<Character> customStateOwner;  // whose states 0 and above this character runs
    ObjectHandle bindTarget;
    int32_t bindTime = 0;  // ticks
    Vec3 bindOffset;
    int32_t bindFacing = 0;
    uint8_t screenBound = 1;
    uint8_t moveCameraX = 1;
    uint8_t moveCameraY = 1;
    int32_t screenBoundTimer = 0;  // ticks

private:
    // RunStates parts: the special states before the current one, entering a state, the
    // current state's passes and the ground rule after -11.
    void RunSpecialStates(int flags, bool& changed);
    bool ApplyPendingChange();
    void EnterState(bool apply);
    void RunCurrentState(bool changed, bool first, bool applyOnEnter);
    void ApplyGroundRule();
    // Update parts.
    bool TestActive();
    void CountDownSlots();

    // The value stack of the outermost run of the states, kept between ticks.
    ::Value runStack_[kRunStackValues];
    bool runStackInUse_ = false;

    std::string defSection_;  // section of the definition lines being read
    void LoadPalette(const std::string& defPath);
    void LoadScript(const std::string& defPath);
    void CopyScriptConstants();
    // DATA.AIRJUGGLE of the root (of this character when its root is gone).
    int32_t RootJugglePoints();
    void RunRoundStartState();
};

// Flags of Character::RunStates.
enum RunStatesFlags : int {
    kRunFirstSpecials = 1,  // -100 (not for helpers) and -12
    kRunLastSpecials = 2,   // -11 and the ground rule
    kSkipCommandStates = 4, // -3, -2, -1 and the pending changes between them
};
// Passes of the current state after the first before the loop is called endless.
inline constexpr int kStateLoopPasses = 4096;
// The system variable that says whether the character is bound to the screen.
inline constexpr int kScreenBoundSysVar = 66;

// The assert flag that hides a character.
inline constexpr int32_t kAssertInvisible = 4;
