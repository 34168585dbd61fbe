// ProjectileContactLog.cpp -- the records of projectile contacts and their queries.
#include "engine/actors/hits/ProjectileContactLog.h"

#include "engine/actors/characters/Character.h"
#include "engine/actors/scene/FightSceneCore.h"

// Keeps the game times of the latest projectile events per owner and projectile id, and answers
// how many ticks ago each happened. Writers get a record through FindOrAdd and set its ticks
// themselves; the TimeSince queries go through Find, which adds nothing. Both build the same key
// from the owner's handle serial and the id. The map of counts must change together with the map
// of records, since it enforces the limit per owner.
void ProjectileContactRecord::Reset() { cancelTick = contactTick = guardedTick = hitTick = -1; }

ProjectileContactRecord* ProjectileContactLog::FindOrAdd(const Character& owner, int32_t id) {
    const Handle<Character> handle(&owner);
    const Key key{handle.Serial(), id};
    // The lookup comes before the limit, so an owner at the limit still gets its existing records.
    auto found = records_.find(key);
    if (found != records_.end()) return &found->second;
    size_t& held = perOwner_[key.first];
    if (held >= kMaxContactRecordsPerOwner) return nullptr;
    ++held;
    // Map elements stay in place when others are added, so the returned pointer holds until Clear.
    ProjectileContactRecord& record = records_[key];
    record.owner = handle;
    record.projectileId = id;
    return &record;
}

const ProjectileContactRecord* ProjectileContactLog::Find(const Character& owner, int32_t id) const {
    auto found = records_.find(Key{Handle<Character>(&owner).Serial(), id});
    return found == records_.end() ? nullptr : &found->second;
}

void ProjectileContactLog::Clear() {
    records_.clear();
    // Counts left behind would make FindOrAdd refuse new records for owners that no longer hold
    // any.
    perOwner_.clear();
}

int32_t ProjectileContactLog::TimeSince(const Character& owner, int32_t id,
                                        int32_t ProjectileContactRecord::*tick) const {
    // The member pointer picks which tick to read, so the four public queries share this one body.
    // At game time 120 a tick of 100 gives 20.
    const ProjectileContactRecord* record = Find(owner, id);
    if (!record || record->*tick == -1) return -1;
    // Subtracting in 64 bits avoids signed overflow in the difference.
    return static_cast<int32_t>(static_cast<int64_t>(GetGameTime()) - record->*tick);
}

int32_t ProjectileContactLog::TimeSinceCancel(const Character& owner, int32_t id) const {
    return TimeSince(owner, id, &ProjectileContactRecord::cancelTick);
}

int32_t ProjectileContactLog::TimeSinceContact(const Character& owner, int32_t id) const {
    return TimeSince(owner, id, &ProjectileContactRecord::contactTick);
}

int32_t ProjectileContactLog::TimeSinceGuarded(const Character& owner, int32_t id) const {
    return TimeSince(owner, id, &ProjectileContactRecord::guardedTick);
}

int32_t ProjectileContactLog::TimeSinceHit(const Character& owner, int32_t id) const {
    return TimeSince(owner, id, &ProjectileContactRecord::hitTick);
}

namespace {
ProjectileContactLog contactLog;
}

ProjectileContactLog& GetProjectileContactLog() { return contactLog; }

void ResetProjectileContactLog() { contactLog.Clear(); }
