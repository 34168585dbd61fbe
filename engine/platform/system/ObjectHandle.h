// ObjectHandle.h -- a reference to a scene object that is kept across ticks.
//
// A handle is the object's address and its serial number. It never dereferences the
// address itself: only the running scene resolves it (FightSceneCore::Resolve), from an
// index of the objects it holds, so an object that was deleted -- even one whose
// address now holds a new object -- resolves to nothing. An empty handle names nothing.
#pragma once

#include <cstdint>

class GameObject;

class ObjectHandle {
public:
    ObjectHandle() = default;
    // The handle of `object` (empty for null). `object` must be alive now.
    explicit ObjectHandle(const GameObject* object);

    bool IsEmpty() const { return serial_ == 0; }
    uint64_t Serial() const { return serial_; }
    // The address the handle was made from; only for comparisons, never to dereference
    // before the handle was resolved.
    const GameObject* Address() const { return object_; }
    // True when this handle was made from `object` (compares serials, so a reused
    // address does not match).
    bool Names(const GameObject* object) const;

    bool operator==(const ObjectHandle& other) const { return serial_ == other.serial_; }
    bool operator!=(const ObjectHandle& other) const { return serial_ != other.serial_; }

private:
    const GameObject* object_ = nullptr;
    uint64_t serial_ = 0;  // 0: empty (serials start at 1)
};

// A handle that remembers what type its object was made as.
template <class T>
class Handle : public ObjectHandle {
public:
    Handle() = default;
    explicit Handle(const T* object) : ObjectHandle(object) {}
};
