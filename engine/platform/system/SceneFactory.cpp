// SceneFactory.cpp -- the scene maker table.
#include "engine/platform/system/SceneFactory.h"

#include "engine/platform/system/NullScene.h"

namespace {

// Keeps a fixed table from scene id to maker. Registration and lookup both go through FindSlot, so
// an id outside the table is refused, not added, and a reset copies the defaults back over the
// live slots.
struct SceneSlot {
    int id;
    SceneMaker maker;
};

std::unique_ptr<Scene> MakeNullScene() { return std::make_unique<NullScene>(); }

constexpr SceneSlot kDefaultSlots[] = {
    {kSceneMenu, nullptr},
    {kSceneFight, nullptr},
    {kSceneNull, MakeNullScene},
};

// Copied entry by entry, so a new default needs its own element here; the reset loop runs over
// this array's length.
SceneSlot slots[] = {kDefaultSlots[0], kDefaultSlots[1], kDefaultSlots[2]};

SceneSlot* FindSlot(int id) {
    for (SceneSlot& slot : slots) {
        if (slot.id == id) return &slot;
    }
    return nullptr;
}

}  // namespace

bool RegisterSceneMaker(int id, SceneMaker maker) {
    SceneSlot* slot = FindSlot(id);
    if (!slot) return false;
    slot->maker = maker;
    return true;
}

bool IsSceneId(int id) { return FindSlot(id) != nullptr; }

SceneMaker GetSceneMaker(int id) {
    SceneSlot* slot = FindSlot(id);
    return slot ? slot->maker : nullptr;
}

void ResetSceneMakers() {
    for (size_t i = 0; i < sizeof slots / sizeof slots[0]; ++i) slots[i] = kDefaultSlots[i];
}
