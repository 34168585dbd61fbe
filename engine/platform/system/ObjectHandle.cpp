// ObjectHandle.cpp -- handles of scene objects.
#include "engine/platform/system/ObjectHandle.h"

#include "engine/platform/system/GameObject.h"

// Stores the address and serial while the object lives; Names reads its argument's serial, so that
// object must be alive too.
ObjectHandle::ObjectHandle(const GameObject* object)
    : object_(object), serial_(object ? object->GetSerial() : 0) {}

bool ObjectHandle::Names(const GameObject* object) const {
    return object && serial_ != 0 && object == object_ && object->GetSerial() == serial_;
}
