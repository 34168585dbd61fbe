// ObjectIndex.cpp -- linear probing with backward-shift deletion (no tombstones).
#include "engine/platform/system/ObjectIndex.h"

#include "engine/platform/system/GameObject.h"

namespace {
// Finds objects by probing forward from a serial's hashed home slot until the serial or an empty
// slot turns up. Add doubles the table before it would pass half full, so a probe always meets an
// empty slot and ends. The slot count must stay a power of two, because wrapping uses size - 1 as
// a mask.
constexpr size_t kInitialSlots = 64;
}

ObjectIndex::ObjectIndex() : slots_(kInitialSlots) {}

size_t ObjectIndex::Home(uint64_t serial) const {
    // Fibonacci hashing spreads consecutive serials over the table.
    return static_cast<size_t>((serial * 0x9E3779B97F4A7C15ull) >> 32) & (slots_.size() - 1);
}

GameObject* ObjectIndex::Find(uint64_t serial) const {
    if (serial == 0) return nullptr;
    const size_t mask = slots_.size() - 1;
    for (size_t i = Home(serial);; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (slot.serial == serial) return slot.object;
        if (slot.serial == 0) return nullptr;
    }
}

void ObjectIndex::Insert(uint64_t serial, GameObject* object) {
    const size_t mask = slots_.size() - 1;
    for (size_t i = Home(serial);; i = (i + 1) & mask) {
        Slot& slot = slots_[i];
        if (slot.serial == serial) return;
        if (slot.serial == 0) {
            slot = {serial, object};
            ++count_;
            return;
        }
    }
}

// Doubling changes the mask and with it the home slots, so each entry is inserted afresh and
// recounted from 0.
void ObjectIndex::Grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    count_ = 0;
    for (const Slot& slot : old)
        if (slot.serial != 0) Insert(slot.serial, slot.object);
}

void ObjectIndex::Add(GameObject* object) {
    if (!object) return;
    // With 64 slots the 32nd entry still fits; the 33rd gives 66 > 64 and doubles the table first.
    if ((count_ + 1) * 2 > slots_.size()) Grow();
    Insert(object->GetSerial(), object);
}

void ObjectIndex::Remove(const GameObject* object) {
    if (!object) return;
    const uint64_t serial = object->GetSerial();
    const size_t mask = slots_.size() - 1;
    size_t i = Home(serial);
    while (slots_[i].serial != serial) {
        if (slots_[i].serial == 0) return;
        i = (i + 1) & mask;
    }
    // Shift later entries of the probe run back into the hole, so no lookup stops early.
    for (size_t j = (i + 1) & mask; slots_[j].serial != 0; j = (j + 1) & mask) {
        const size_t home = Home(slots_[j].serial);
        // True when the entry's home lies cyclically after the hole i, up to j: moved to i it
        // would sit before its home, out of reach of Find. With i = 62 and j = 1 in 64 slots, home
        // 63 stays and home 62 moves.
        const bool between = i <= j ? (i < home && home <= j) : (i < home || home <= j);
        if (between) continue;
        slots_[i] = slots_[j];
        i = j;
    }
    slots_[i] = Slot{};
    --count_;
}

void ObjectIndex::Clear() {
    for (Slot& slot : slots_) slot = Slot{};
    count_ = 0;
}
