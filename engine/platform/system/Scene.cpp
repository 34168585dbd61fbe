// Scene.cpp -- scene update, draw passes, post-frame and events.
#include "engine/platform/system/Scene.h"

#include "engine/platform/system/EngineControls.h"

#include <algorithm>
#include <cassert>

namespace {
constexpr int kDrawPasses = 4;
}

bool CompareDrawPriority(const GameObject* a, const GameObject* b) {
    // Compared, never subtracted: the fader's priority is the largest int.
    if (a->GetPriority() != b->GetPriority()) return a->GetPriority() < b->GetPriority();
    return a->sortIndex > b->sortIndex;
}

Scene::~Scene() { DeleteAllObjects(); }

GameObject* Scene::AddObject(std::unique_ptr<GameObject> object) {
    assert(object);
    objects.push_back(std::move(object));
    OnObjectAdded(*objects.back());
    return objects.back().get();
}

void Scene::DeleteAllObjects() {
    std::vector<std::unique_ptr<GameObject>> taken;
    taken.swap(objects);
    for (auto& object : taken) {
        OnObjectDeleting(*object);
        object.reset();
    }
}

int Scene::Update(int arg) {
    int event = 0;
    // By index: an update may append objects, which then update this frame too.
    for (size_t i = 0; i < objects.size(); ++i) {
        int result = objects[i]->Update(arg);
        if (result != 0) event = result;
    }
    if (event == 0) return 0;
    DeleteAllObjects();
    OnEventClearedObjects();
    return OnEvent(event);
}

void Scene::DrawPass(SDL_Surface* target, int pass) {
    for (size_t i = 0; i < objects.size(); ++i) objects[i]->Draw(target, pass);
}

namespace {

// The order of CompareDrawPriority as one unsigned key: priority ascending in the high
// half (the sign bit flipped, so negative priorities sort first), sort index
// descending in the low half.
uint64_t DrawKey(int priority, int sortIndex) {
    uint64_t high = static_cast<uint32_t>(priority) ^ 0x80000000u;
    uint64_t low = ~static_cast<uint32_t>(sortIndex);
    return high << 32 | low;
}

}  // namespace

void Scene::DrawSorted(SDL_Surface* target) {
    drawList_.clear();
    for (auto& object : objects) {
        if (!object->IsAlive()) continue;
        object->sortIndex = static_cast<int>(drawList_.size());
        drawList_.push_back({DrawKey(object->GetPriority(), object->sortIndex), object.get()});
    }
    std::sort(drawList_.begin(), drawList_.end(),
              [](const DrawEntry& a, const DrawEntry& b) { return a.key < b.key; });
    for (int pass = 0; pass < kDrawPasses; ++pass) {
        for (const DrawEntry& entry : drawList_) entry.object->Draw(target, pass);
    }
}

int Scene::Draw(SDL_Surface* target) {
    if (sortByPriority) {
        DrawSorted(target);
        return 0;
    }
    for (int pass = 0; pass < kDrawPasses; ++pass) DrawPass(target, pass);
    return 0;
}

int Scene::PostFrame(int arg) {
    EngineControls& controls = GetEngineControls();
    if (controls.paused) {
        if (!controls.stepRequested) return 0;
        controls.stepRequested = false;
    }
    int last = 0;
    for (size_t i = 0; i < objects.size(); ++i) {
        int result = objects[i]->PostFrame(arg);
        if (result != 0) last = result;
    }
    return last;
}
