// ObjectIndex.h -- the objects a scene holds, found by serial number.
//
// An open-addressing table from serial to address. The scene adds every object when it
// takes it over and removes it before deleting it, so a lookup never returns the
// address of a deleted object. Lookups cost a hash and a short probe, whatever the
// number of objects.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class GameObject;

class ObjectIndex {
public:
    ObjectIndex();

    // Adds `object` under its serial (nothing when it is already there).
    void Add(GameObject* object);
    // Removes the entry of `object`'s serial, if any.
    void Remove(const GameObject* object);
    // The object with this serial, or null.
    GameObject* Find(uint64_t serial) const;
    void Clear();
    size_t Size() const { return count_; }

private:
    struct Slot {
        uint64_t serial = 0;  // 0: empty
        GameObject* object = nullptr;
    };
    size_t Home(uint64_t serial) const;
    void Grow();
    void Insert(uint64_t serial, GameObject* object);

    std::vector<Slot> slots_;  // size is a power of two, at most half full
    size_t count_ = 0;
};
