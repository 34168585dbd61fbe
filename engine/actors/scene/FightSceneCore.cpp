// FightSceneCore.cpp -- the match's object list, pending list, index and player table.
#include "engine/actors/scene/FightSceneCore.h"

#include "engine/actors/characters/Character.h"
#include "engine/actors/hits/ProjectileContactLog.h"
#include "engine/platform/system/GameObject.h"

#include <typeinfo>
#include <utility>

namespace {
// Owns the match's objects in two lists, the merged one and the pending one, with a single index
// over both, so a handle resolves from the moment an object is taken in. During a tick new objects
// enter through AddPendingObject, MergePendingObjects lists and updates them, and
// DeleteDeadObjects ends the tick. Deletion here goes through ForgetAndDelete, which keeps index
// and ownership in step. The running match and the game time are shared by the whole program, not
// held per scene.
FightSceneCore* runningMatch = nullptr;
int32_t gameTime = 0;

// The casts of a resolved object. An object of exactly the class asked for (every
// character and most actors) is recognised by its type without the walk of a
// dynamic_cast; anything else takes the walk.
Character* AsCharacter(GameObject* object) {
    if (typeid(*object) == typeid(Character)) return static_cast<Character*>(object);
    return dynamic_cast<Character*>(object);
}

Actor* AsActor(GameObject* object) {
    // The exact type tested is Character, whose pointer then converts up to Actor; a projectile
    // takes the dynamic_cast.
    if (typeid(*object) == typeid(Character)) return static_cast<Character*>(object);
    return dynamic_cast<Actor*>(object);
}
}  // namespace

FightSceneCore* GetFightScene() { return runningMatch; }

int32_t GetGameTime() { return gameTime; }
void AdvanceGameTime() { ++gameTime; }

Character* ResolveCharacterInMatch(const ObjectHandle& handle) {
    return runningMatch ? runningMatch->ResolveCharacter(handle) : nullptr;
}

Actor* ResolveActorInMatch(const ObjectHandle& handle) {
    return runningMatch ? runningMatch->ResolveActor(handle) : nullptr;
}

FightSceneCore::FightSceneCore() = default;

FightSceneCore::~FightSceneCore() {
    // Objects go while this scene can still be the running match, so their destructors can resolve
    // handles through it.
    DeleteAllMatchObjects();
    StopBeingCurrent();
}

void FightSceneCore::MakeCurrent() {
    runningMatch = this;
    ClearProjectileContacts();
}

void FightSceneCore::StopBeingCurrent() {
    // A scene destroyed after another became current must leave that one's pointer and contact log
    // alone.
    if (runningMatch != this) return;
    ClearProjectileContacts();
    runningMatch = nullptr;
}

void FightSceneCore::ClearProjectileContacts() { GetProjectileContactLog().Clear(); }

void FightSceneCore::OnObjectAdded(GameObject& object) { index_.Add(&object); }

void FightSceneCore::OnObjectDeleting(GameObject& object) { index_.Remove(&object); }

void FightSceneCore::OnEventClearedObjects() {
    DeletePendingObjects();
    listClearedByEvent = true;
}

void FightSceneCore::ForgetAndDelete(std::unique_ptr<GameObject>& object) {
    // Out of the index first: a handle to this object already resolves to null while its
    // destructor runs.
    index_.Remove(object.get());
    object.reset();
}

GameObject* FightSceneCore::AddPendingObject(std::unique_ptr<GameObject> object) {
    if (!object || !CanAddPendingObject()) return nullptr;
    // Merging does not lower the count. With 4095 taken, one more is accepted and the next is
    // refused until DeleteDeadObjects resets it.
    ++madeThisTick_;
    pending_.push_back(std::move(object));
    index_.Add(pending_.back().get());
    return pending_.back().get();
}

void FightSceneCore::MergePendingObjects() {
    for (int round = 0; round < kMaxMergeRounds && !pending_.empty(); ++round) {
        std::vector<GameObject*> merged;
        merged.reserve(pending_.size());
        std::vector<std::unique_ptr<GameObject>> taken;
        // Swapping empties pending_, so objects made by the updates below collect there for the
        // next round instead of growing the vector being walked. A helper made in round 0 is
        // listed and updated in round 1.
        taken.swap(pending_);
        for (auto& object : taken) {
            merged.push_back(object.get());
            objects.push_back(std::move(object));  // already in the index
        }
        // Runs only after the whole round is listed, and over its own pointers, since an update
        // may change the lists.
        for (GameObject* object : merged) {
            const uint8_t kind = object->GetKind();
            if (kind != kKindProjectile && kind != kKindExplod) object->Update(1);
        }
    }
}

void FightSceneCore::DeleteDeadObjects() {
    // Unlink first, then delete: a destructor may still resolve other objects.
    std::vector<std::unique_ptr<GameObject>> dead;
    // Compacts in place and keeps list order: for A, dead B, C, C moves to slot 1 and kept ends at
    // 2. The resize then drops only emptied pointers.
    size_t kept = 0;
    for (size_t i = 0; i < objects.size(); ++i) {
        if (objects[i]->IsDead()) dead.push_back(std::move(objects[i]));
        else objects[kept++] = std::move(objects[i]);
    }
    objects.resize(kept);
    for (auto& object : dead) ForgetAndDelete(object);
    madeThisTick_ = 0;
}

void FightSceneCore::DeleteAllMatchObjects() {
    std::vector<std::unique_ptr<GameObject>> taken;
    taken.swap(objects);
    // Pending objects are appended last, so the reverse walk below deletes them first.
    for (auto& object : pending_) taken.push_back(std::move(object));
    pending_.clear();
    // Last made first: helpers, projectiles and explods go before the roots they borrow from.
    for (auto it = taken.rbegin(); it != taken.rend(); ++it) ForgetAndDelete(*it);
    ClearPlayers();
}

void FightSceneCore::DeletePendingObjects() {
    std::vector<std::unique_ptr<GameObject>> taken;
    taken.swap(pending_);
    for (auto it = taken.rbegin(); it != taken.rend(); ++it) ForgetAndDelete(*it);
}

GameObject* FightSceneCore::Resolve(const ObjectHandle& handle) const {
    GameObject* object = index_.Find(handle.Serial());
    // The address is only compared. An unknown serial gives null on either branch.
    return object == handle.Address() ? object : nullptr;
}

Character* FightSceneCore::ResolveCharacter(const ObjectHandle& handle) const {
    GameObject* object = Resolve(handle);
    if (!object) return nullptr;
    const uint8_t kind = object->GetKind();
    if (kind != kKindPlayer && kind != kKindHelper) return nullptr;
    return AsCharacter(object);
}

Actor* FightSceneCore::ResolveActor(const ObjectHandle& handle) const {
    GameObject* object = Resolve(handle);
    if (!object) return nullptr;
    const uint8_t kind = object->GetKind();
    if (kind != kKindPlayer && kind != kKindHelper && kind != kKindProjectile) return nullptr;
    return AsActor(object);
}

bool FightSceneCore::IsObjectAlive(const ObjectHandle& handle) const {
    const GameObject* object = Resolve(handle);
    return object && !object->IsDead();
}

bool FightSceneCore::IsObjectAlive(const GameObject& object) const {
    return index_.Find(object.GetSerial()) == &object && !object.IsDead();
}

Character* FightSceneCore::GetPlayer(int index) const {
    if (index < 0 || index >= kMaxPlayers) return nullptr;
    // The slot keeps its handle after the player is deleted; resolving on every call is what turns
    // it into null.
    return ResolveCharacter(players_[index]);
}

void FightSceneCore::SetPlayer(int index, Character* player) {
    if (index < 0 || index >= kMaxPlayers) return;
    players_[index] = Handle<Character>(player);
}

void FightSceneCore::ClearPlayers() {
    for (Handle<Character>& player : players_) player = Handle<Character>();
}

// Only the present flag changes; the definition's other fields keep their values.
void FightSceneCore::DeactivateHitDef(Character& character) { character.combat.hitDef.present = 0; }
