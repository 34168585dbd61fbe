// FightSceneCore.h -- the running match as the script machine and the actors see it.
//
// Rules of use:
// - GetFightScene returns the running match, or null outside one: every caller checks.
// - The scene owns every object of the match: the object list (the Scene base) and the
//   pending list of objects made during a tick, which MergePendingObjects appends to the
//   list. Objects made during a tick go only through AddPendingObject. Dead objects are
//   deleted only by DeleteDeadObjects at the end of a tick, so a pointer taken during a
//   tick stays valid until the tick ends; nothing else deletes a match object.
// - A reference kept across ticks is a handle. Resolve turns it into its object, or
//   null once the object is gone, from an index of the objects held (never a scan, and
//   never by dereferencing the remembered address).
// - Queries read the object list, then the pending list, in that order, skip dead
//   objects and change neither list. Returned pointers are valid until the tick ends.
// The round machine, the fight screen, the stage, the menu and the screens are the
// match's own (engine/match): it derives FightScene from this class and fills in the
// services marked virtual.
#pragma once

#include "engine/actors/hits/HitPair.h"
#include "engine/actors/scene/StageSettings.h"
#include "engine/platform/system/ObjectHandle.h"
#include "engine/platform/system/ObjectIndex.h"
#include "engine/platform/system/GameObject.h"
#include "engine/platform/system/Scene.h"

#include <cstdint>
#include <memory>
#include <vector>

class Actor;
class AnimationSet;
class Character;
class Explod;
class Font;
class GameObject;
class SoundArchive;
class SpriteArchive;
class TextParser;
struct PalFX;

// Entries of the player table.
inline constexpr int kMaxPlayers = 16;
// Merge rounds of one MergePendingObjects call; objects still pending after the last
// round wait for the next merge, so no chain of helpers making helpers hangs a tick.
inline constexpr int kMaxMergeRounds = 32;
// Explod id of hit sparks, which no explod query sees.
inline constexpr int kHitSparkExplodId = -1533;
// Passes of PushAllPlayers at most.
inline constexpr int kMaxPushPasses = 32;
// Objects AddPendingObject takes from the end of one tick to the end of the next; later
// ones are refused, so no script fills the match in one tick.
inline constexpr int kMaxObjectsMadePerTick = 4096;

// What kind of pause runs in the match.
enum PauseType : int32_t {
    kPauseNone = 0,
    kPausePause = 1,
    kPauseSuperPause = 2,
};

class FightSceneCore : public Scene {
public:
    FightSceneCore();
    // Deletes every object of both lists; stops being the running match.
    ~FightSceneCore() override;

    // Makes this the scene GetFightScene returns (the match start, or a test).
    void MakeCurrent();
    // GetFightScene returns null again (when this is the running match).
    void StopBeingCurrent();

    // ---- Objects
    // Takes `object` into the pending list; it joins the object list at the next merge
    // of this tick. Returns it; null for null and when kMaxObjectsMadePerTick objects
    // were taken this tick, in which case `object` is deleted at once (so callers use
    // the returned pointer, never the one they handed over).
    GameObject* AddPendingObject(std::unique_ptr<GameObject> object);
    // AddPendingObject would take another object this tick.
    bool CanAddPendingObject() const { return madeThisTick_ < kMaxObjectsMadePerTick; }
    // While objects are pending (at most kMaxMergeRounds rounds): appends them to the
    // object list in order, then updates once every one of them that is neither a
    // projectile nor an explod; objects those updates make are merged by the next round.
    void MergePendingObjects();
    // Deletes every listed dead object; pending objects are not examined. Ends the
    // tick's count of objects made.
    void DeleteDeadObjects();
    // Deletes every object of the object list and of the pending list.
    void DeleteAllMatchObjects();
    // Deletes every pending object (when an event cleared the object list, nothing
    // made during the tick may outlive the objects it belongs to).
    void DeletePendingObjects();

    // ---- Hits of one tick
    // Tests the collision boxes of this tick's fighters and records the contacts.
    void CollectHits();
    // Applies the recorded reversals, then hits, then ends every used hit definition.
    void ResolveHits();
    // The contacts the last CollectHits recorded; empty again after ResolveHits.
    const std::vector<HitPair>& HitPairs() const { return hitTick_.pairs; }
    // Non-zero, and different for every call, while ResolveHits runs: what a memo of a
    // resolved handle is good for (no object is deleted during one resolution).
    uint32_t HitResolutionPass() const { return resolutionPass_; }
    // Empties the projectile contact log. The match calls it at round start; MakeCurrent
    // and StopBeingCurrent call it for the scene's start and end.
    void ClearProjectileContacts();
    const std::vector<std::unique_ptr<GameObject>>& PendingObjects() const { return pending_; }

    // ---- Handles
    // The object `handle` names while this scene holds it, else null. Dead objects
    // still resolve until they are deleted.
    GameObject* Resolve(const ObjectHandle& handle) const;
    // The object as a character (players, helpers, the stage script), else null.
    Character* ResolveCharacter(const ObjectHandle& handle) const;
    // The object as an actor (characters and projectiles), else null.
    Actor* ResolveActor(const ObjectHandle& handle) const;
    // The object is held (object list or pending list) and not dead.
    bool IsObjectAlive(const ObjectHandle& handle) const;
    // The same for an object the caller knows to exist (no handle to make).
    bool IsObjectAlive(const GameObject& object) const;

    // ---- Player table
    // Entry `index` of the player table; null outside 0..15, for an empty entry and for
    // a player that is gone.
    Character* GetPlayer(int index) const;
    void SetPlayer(int index, Character* player);
    void ClearPlayers();

    // ---- Services for controllers and actors
    // Clears the character's hit definition (entering a state, DESTROYSELF).
    void DeactivateHitDef(Character& character);
    // Push-apart of the players (PushApart.cpp). PushPlayer keeps `player` on the screen
    // (unless it is a helper or its screen bound is off for the tick) and pushes every
    // overlapping opponent player or helper out of it by the whole overlap; true when it
    // moved one. Nothing for a player knocked out on the ground. PushAllPlayers repeats it
    // over the live players, at most kMaxPushPasses passes, until a pass moves nothing.
    virtual bool PushPlayer(Character& player);
    virtual void PushAllPlayers();
    // The stage's z offset (0 without a stage).
    virtual float StageZOffset() const { return 0.0f; }
    // The values of the stage that the round set-up reads.
    const StageSettings& GetStageSettings() const { return stageSettings; }
    // ---- Drawing facts only the match knows (neutral without them)
    // The screen colour overlay's time runs (ENVCOLOR shows its colour); no shadows and
    // reflections are drawn then. False without an overlay.
    virtual bool IsColorOverlayActive() const { return false; }
    // The font actors write their debug text with: the fight screen's font 3 when it has
    // at least four fonts; null otherwise.
    virtual Font* ActorDebugFont() const { return nullptr; }

    // ---- The match's shared resources and screen effects. The match supplies them;
    // this base has none of them and changes nothing.
    // The match has a stage: explods are placed against it and remove themselves
    // without one.
    virtual bool HasStage() const { return false; }
    // The stage's palette effect (BGPALFX), or null without a stage.
    virtual PalFX* GetStagePalFX() { return nullptr; }
    // The fight screen's common sounds, or null.
    virtual const SoundArchive* GetCommonSounds() const { return nullptr; }
    // The fight effects' sprites and animations (sparks, dust, the superpause flash), or null.
    virtual SpriteArchive* GetFightFxSprites() const { return nullptr; }
    virtual AnimationSet* GetFightFxAnimations() const { return nullptr; }
    // ENVCOLOR: the screen colour overlay shows `colour` (0xRRGGBB) for `time` ticks
    // (negative: for ever), under the characters' front when `under` is set; nothing
    // without an overlay.
    virtual void SetEnvColor(uint32_t /*colour*/, int /*time*/, bool /*under*/) {}

    // ---- The match's progress, as the match triggers read it. The match answers these;
    // this base answers as before any round: nothing started, nothing decided.
    // Where the round is: 0 before it starts, 1 intro, 2 fighting, 3 decided, 4 counted.
    virtual int CurrentRoundPhase() const { return 0; }
    virtual int RoundNo() const { return 0; }
    // The round time left in ticks; -1 infinite.
    virtual int RoundTimer() const { return -1; }
    // The side (1 or 2) whose life total is lower / higher; -1 for equal totals or none.
    virtual int LosingSide() const { return -1; }
    virtual int WinningSide() const { return -1; }
    // Exactly one side's life total is 0.
    virtual bool IsKO() const { return false; }
    // Both life totals are equal and above 0.
    virtual bool IsDrawGame() const { return false; }
    virtual bool IsMatchOver() const { return false; }
    // Round wins that win the match.
    virtual int RoundsToWin() const { return 2; }
    // 1 when this round can decide the match, else 0.
    virtual int IsFinalRound() const { return 0; }
    virtual int MatchNo() const { return 1; }
    // The team mode (0 single, 1 simul, 2 turns) of side 1 or 2.
    virtual int TeamModeOfSide(int /*side*/) const { return 0; }
    // The stage definition's values ("section@key"), or null without a stage.
    virtual const TextParser* StageDefinition() const { return nullptr; }

    // ---- Pauses. A request waits for the next tick; the match then applies it.
    // Type 2 stores a SUPERPAUSE request (owner: the requester's root), type 1 a PAUSE
    // request; a later request of the same type in a tick replaces the earlier one;
    // other types do nothing.
    void RequestPause(Character* requester, int type, int time, bool bg);
    // Makes the pause of `type` run: 2 superpause (owner: `owner`'s root) for `time`
    // ticks, 1 pause for `time` ticks, anything else ends both. The background stands
    // still while time is non-zero and bg is set.
    void SetPause(Character* owner, int type, int time, bool bg);
    bool IsBackgroundPaused() const { return backgroundPaused; }

    // Characters, projectiles and explods read these to decide whether they move.
    PauseType pauseType = kPauseNone;
    ObjectHandle superPauseOwner;  // root character of the running superpause
    int32_t pauseTicks = 0;
    int32_t superPauseTicks = 0;
    bool pauseBg = false;  // the background flag the running PAUSE started with
    bool backgroundPaused = false;
    // Waiting requests.
    bool pausePending = false;
    int32_t pauseRequestTime = 0;
    bool pauseRequestBg = false;
    bool superPausePending = false;
    int32_t superPauseRequestTime = 0;
    bool superPauseRequestBg = false;
    ObjectHandle superPauseRequestOwner;

    // ---- Explods and flags
    // Kills every live explod (list and pending) of `owner` whose explod id equals `id`
    // (any when -1); hit sparks are never touched. `kind` 4 is the only request kind.
    void RemoveObjects(int kind, const Character& owner, int id);
    // Gives those explods bind time `time`.
    void ModifyExplodBindTime(const Character& owner, int id, int time);
    // Kills every live explod of `owner` that is removed when its owner is hit.
    void RemoveExplodsOnHit(const Character& owner);
    // The AssertSpecial flags ORed over every live player and helper (list and pending).
    uint32_t CombinedAssertFlags() const;
    // The attacker's side counts `hits` more hits in its running combo.
    virtual void AddCombo(Character& attacker, int hits);
    int32_t comboCounts[2] = {0, 0};  // side 1, side 2

    // ---- Queries (the context is the character asking)
    int NumEnemy(const Character& context) const;
    void CollectEnemyPlayers(const Character& context, std::vector<Character*>& out) const;
    // The first enemy above 0 life, else the first enemy, else null.
    Character* FindP2(const Character& context) const;
    // Enemy n (from 0) in list order, or null.
    Character* Enemy(const Character& context, int n) const;
    // The enemies by horizontal distance, nearest first; equal distances keep list order.
    void CollectEnemiesByDistance(const Character& context, std::vector<Character*>& out) const;
    Character* EnemyNear(const Character& context, int n) const;
    // The nearest enemy above 0 life, else the nearest, else null.
    Character* NearestEnemy(const Character& context) const;
    // Side players of the context's side, minus 1.
    int NumPartner(const Character& context) const;
    // The first side player of the context's side that is not its root, or null.
    Character* FindPartner(const Character& context) const;
    // The next side player of the context's side after its root, wrapping round (object
    // list only); null with fewer than two.
    Character* NextTeammate(const Character& context) const;
    // Helpers of the context's root with that id; any id when `id` is 0 or less.
    int NumHelper(const Character& context, int id) const;
    Character* FindHelper(const Character& context, int id) const;
    // Projectiles of the context's root with that id; any id only when `id` is -1.
    int NumProj(const Character& context, int id) const;
    // Explods the context itself owns with that explod id (any when -1); hit sparks never.
    int NumExplod(const Character& context, int id) const;
    void CollectExplods(const Character& context, int id, std::vector<Explod*>& out) const;
    // Live targets of the context hit with that hit id (any when -1), in target order.
    int NumTarget(const Character& context, int hitId) const;
    Character* FindTarget(const Character& context, int hitId) const;
    void CollectTargets(const Character& context, int hitId, std::vector<Character*>& out) const;
    // The first side player with that id (never a helper or the stage script), or null.
    Character* FindPlayerId(const Character& context, int id) const;
    bool PlayerIdExists(const Character& context, int id) const;
    // Exclude id -1 clears every target; otherwise drops the targets hit with another
    // id, then, with keepOne, every target after the first. A dropped live target's
    // bind time becomes 0.
    void TargetDrop(Character& context, int excludeId, bool keepOne);
    // Hit candidates: side players above 0 life, live helpers and live projectiles.
    void CollectFighters(std::vector<Actor*>& out) const;
    void CollectSidePlayers(std::vector<Character*>& out) const;
    // Side players, helpers and explods of the actor's root that follow its palette owner.
    void CollectPaletteSharers(const Actor& actor, std::vector<GameObject*>& out) const;
    // Every side player, live helper and live explod.
    void CollectActorsAndExplods(std::vector<GameObject*>& out) const;
    // Enemy side players above 0 life and enemy helpers (any life).
    void CollectEnemyActors(const Character& context, std::vector<Character*>& out) const;
    // Live projectiles whose root is of the other side.
    void CollectEnemyProjectiles(const Character& context, std::vector<Actor*>& out) const;

protected:
    void OnObjectAdded(GameObject& object) override;
    void OnObjectDeleting(GameObject& object) override;
    // Deletes the pending objects too and notes the clearing for the rest of the tick.
    void OnEventClearedObjects() override;

    bool listClearedByEvent = false;  // set when an event cleared the list; the match resets it

    StageSettings stageSettings;  // filled by the match when it loads its stage

private:
    // Calls f on every live object of the object list, then of the pending list; stops
    // when f returns true.
    template <class F>
    void ForEachLive(F f) const;
    void ForgetAndDelete(std::unique_ptr<GameObject>& object);
    // Hit resolution steps (HitResolution.cpp).
    void CollectContactsOf(int32_t attacker);
    void ResolveContactsOf(int32_t attacker);
    // Both get the receiver and attacker and their fighter indices; LandHit a hit that
    // passed CanBeHitBy without the trade of priorities.
    bool ResolveReversal(Actor& receiver, Actor& attacker, int32_t r, int32_t a);
    void LandHit(Actor& receiver, Actor& attacker, int32_t r, int32_t a);

    std::vector<std::unique_ptr<GameObject>> pending_;  // owned until merged
    int madeThisTick_ = 0;                               // AddPendingObject calls taken
    ObjectIndex index_;                                  // every object of both lists
    Handle<Character> players_[kMaxPlayers];
    HitTickState hitTick_;  // the fighters and contacts of the tick's hit pipeline
    uint32_t resolutionPass_ = 0;
    uint32_t lastResolutionPass_ = 0;
    // The explods of the object list, listed once per resolution pass for the hits that
    // remove their receivers' explods (the list does not change during a pass; a list
    // of another length is listed again all the same).
    std::vector<Explod*> passExplods_;
    uint32_t passExplodsPass_ = 0;
    size_t passExplodsListed_ = 0;  // the length of the object list then
};

template <class F>
void FightSceneCore::ForEachLive(F f) const {
    for (const auto& object : objects)
        if (!object->IsDead() && f(object.get())) return;
    for (const auto& object : pending_)
        if (!object->IsDead() && f(object.get())) return;
}

// The running match, or null outside one.
FightSceneCore* GetFightScene();

// Ticks of every match while the round state is below 400; never reset.
int32_t GetGameTime();
void AdvanceGameTime();

// Convenience for callers that keep handles: the object, or null outside a match or
// once it is gone.
Character* ResolveCharacterInMatch(const ObjectHandle& handle);
Actor* ResolveActorInMatch(const ObjectHandle& handle);
