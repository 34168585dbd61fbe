// InputManager.cpp -- the input manager.
#include "engine/platform/InputManager.h"

namespace {
InputManager inputManager;
}

InputManager& GetInputManager() { return inputManager; }

void InputManager::Poll() {}
