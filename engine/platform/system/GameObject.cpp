// GameObject.cpp -- scene object base.
#include "engine/platform/system/GameObject.h"

namespace {
uint64_t lastSerial = 0;  // never reset: serials stay unique for the whole run
}

GameObject::GameObject() : serial_(++lastSerial) {}

GameObject::~GameObject() = default;

int GameObject::PostFrame(int) { return 0; }
