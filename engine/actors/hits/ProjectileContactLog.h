// ProjectileContactLog.h -- when each character's projectiles last made contact, were
// guarded, hit or were cancelled.
//
// Rules of use:
// - One record per owner (the projectile's owner, the creator's root) and projectile id;
//   id 0 collects every projectile of the owner, so a contact is written under id 0 and,
//   for an id above 0, under the projectile's own id as well.
// - Ticks are game times (GetGameTime); -1 means never.
// - Owners are handles: a record of an owner that is gone is never read as another
//   character's. Each owner holds at most kMaxContactRecordsPerOwner records, so a
//   script making new projectile ids every tick cannot grow the log without bound.
// - The fight scene empties the log at scene start, round start and scene end.
#pragma once

#include "engine/platform/system/ObjectHandle.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>

class Character;

inline constexpr size_t kMaxContactRecordsPerOwner = 4096;

struct ProjectileContactRecord {
    Handle<Character> owner;
    int32_t projectileId = 0;
    int32_t cancelTick = -1;
    int32_t contactTick = -1;
    int32_t guardedTick = -1;
    int32_t hitTick = -1;

    // Every tick becomes -1.
    void Reset();
};

class ProjectileContactLog {
public:
    // The record of (owner, id); a missing one is made with every tick -1. Null when the
    // owner already holds kMaxContactRecordsPerOwner records.
    ProjectileContactRecord* FindOrAdd(const Character& owner, int32_t id);
    // The record of (owner, id), or null.
    const ProjectileContactRecord* Find(const Character& owner, int32_t id) const;
    // Forgets every record.
    void Clear();
    size_t Size() const { return records_.size(); }

    // Ticks since the event for (owner, id): the current game time minus its tick, or -1
    // when there is no record or the event never happened.
    int32_t TimeSinceCancel(const Character& owner, int32_t id) const;
    int32_t TimeSinceContact(const Character& owner, int32_t id) const;
    int32_t TimeSinceGuarded(const Character& owner, int32_t id) const;
    int32_t TimeSinceHit(const Character& owner, int32_t id) const;

private:
    using Key = std::pair<uint64_t, int32_t>;  // owner serial, projectile id
    int32_t TimeSince(const Character& owner, int32_t id, int32_t ProjectileContactRecord::*tick) const;

    std::map<Key, ProjectileContactRecord> records_;
    std::map<uint64_t, size_t> perOwner_;  // records held per owner serial
};

// The log of the running program.
ProjectileContactLog& GetProjectileContactLog();
// Empties it (for tests).
void ResetProjectileContactLog();
