// The projectile contact log: records per owner and id, the ticks since each event, and
// the cap of records per owner.
#include "engine/actors/characters/Character.h"
#include "engine/actors/hits/ProjectileContactLog.h"
#include "engine/actors/scene/FightSceneCore.h"

#include <gtest/gtest.h>

namespace {

// The clock is first moved to at least 50 because -1 means never: at tick 6, the stamp
// GetGameTime() - 7 would itself be -1 and read as no event.
TEST(ProjectileContactLog, RecordsStartNeverAndAnswerTheTicksSince) {
    while (GetGameTime() < 50) AdvanceGameTime();
    ProjectileContactLog log;
    Character owner, other;
    EXPECT_EQ(log.Find(owner, 0), nullptr);
    EXPECT_EQ(log.TimeSinceHit(owner, 0), -1) << "no record";
    // The pointer is kept and written through below, so the queries that follow must read this
    // same record and not a copy.
    ProjectileContactRecord* record = log.FindOrAdd(owner, 3);
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->owner.Names(&owner));
    EXPECT_EQ(record->projectileId, 3);
    for (int32_t tick : {record->cancelTick, record->contactTick, record->guardedTick, record->hitTick})
        EXPECT_EQ(tick, -1);
    EXPECT_EQ(log.TimeSinceContact(owner, 3), -1) << "a record whose event never happened";
    // Four different ages, 7, 0, 1 and 2, so that a query reading the wrong field gives a wrong
    // number.
    record->contactTick = GetGameTime() - 7;
    record->hitTick = GetGameTime();
    record->cancelTick = GetGameTime() - 1;
    record->guardedTick = GetGameTime() - 2;
    EXPECT_EQ(log.TimeSinceContact(owner, 3), 7);
    EXPECT_EQ(log.TimeSinceHit(owner, 3), 0);
    EXPECT_EQ(log.TimeSinceCancel(owner, 3), 1);
    EXPECT_EQ(log.TimeSinceGuarded(owner, 3), 2);
    EXPECT_EQ(log.FindOrAdd(owner, 3), record) << "found again, not made twice";
    EXPECT_EQ(log.TimeSinceContact(other, 3), -1) << "another owner's records are its own";
    EXPECT_EQ(log.TimeSinceContact(owner, 0), -1);
    // Reset puts the event ticks back to never, while Clear below drops the record itself, so Find
    // then gives null.
    record->Reset();
    EXPECT_EQ(log.TimeSinceHit(owner, 3), -1);
    log.Clear();
    EXPECT_EQ(log.Size(), 0u);
    EXPECT_EQ(log.Find(owner, 3), nullptr);
}

TEST(ProjectileContactLog, EachOwnerHoldsABoundedNumberOfRecords) {
    ProjectileContactLog log;
    Character busy, quiet;
    // Ids 0 to the cap minus one fill the owner's room exactly; the refused id 100000 must leave
    // no trace in the size checked below.
    for (size_t id = 0; id < kMaxContactRecordsPerOwner; ++id)
        ASSERT_NE(log.FindOrAdd(busy, static_cast<int32_t>(id)), nullptr);
    EXPECT_EQ(log.FindOrAdd(busy, 100000), nullptr) << "a new id past the cap gets no record";
    EXPECT_NE(log.FindOrAdd(busy, 5), nullptr) << "held records are still found";
    EXPECT_NE(log.FindOrAdd(quiet, 100000), nullptr) << "the cap is per owner";
    EXPECT_EQ(log.Size(), kMaxContactRecordsPerOwner + 1);
    log.Clear();
    EXPECT_NE(log.FindOrAdd(busy, 100000), nullptr) << "clearing frees the owner's room";
}

TEST(ProjectileContactLog, TheProgramsLogIsResetForTests) {
    Character owner;
    // This log is shared by the whole program, so records would pass from one test to the next
    // without the reset.
    GetProjectileContactLog().FindOrAdd(owner, 1);
    ResetProjectileContactLog();
    EXPECT_EQ(GetProjectileContactLog().Size(), 0u);
}

}  // namespace
