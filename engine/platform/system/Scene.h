// Scene.h -- the base of the top-level scenes that the main loop runs.
//
// A scene owns the objects on its list. Each frame it updates them in list order; a
// non-zero update result is an event: every object is taken off the list and deleted,
// then OnEvent receives the event and builds what comes next. Objects are drawn in four
// passes, in list order, or (with sortByPriority) only the alive ones, by priority.
#pragma once

#include "engine/platform/system/GameObject.h"

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

// The draw order of a sorted scene: true when `a` is drawn before `b` (lies under it).
// Lower priority first; on equal priority the larger sort index (later in the list).
bool CompareDrawPriority(const GameObject* a, const GameObject* b);

class Scene {
public:
    Scene() = default;
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // Receives the event `code` of an update, after the object list was cleared.
    // Its result becomes the update's result.
    virtual int OnEvent(int code) = 0;
    // Deletes every listed object.
    virtual ~Scene();
    // Starts the scene. 0 runs its frames; a negative result ends the program, a
    // positive one goes on with the next requested scene, both without a frame.
    virtual int Init(int param) = 0;
    // Called once when the scene ends, before it is deleted.
    virtual void Finish() = 0;
    // Updates every object; returns 0, or OnEvent's result for the last non-zero one.
    virtual int Update(int arg);
    // Draws every object in passes 0 to 3; returns 0.
    virtual int Draw(SDL_Surface* target);
    // Calls every object's PostFrame unless the game is paused without a pending single
    // step (which it consumes); returns the last non-zero result, else 0.
    virtual int PostFrame(int arg);

    // Appends `object` to the list; the scene owns it from now on. Returns it.
    GameObject* AddObject(std::unique_ptr<GameObject> object);
    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return objects; }

    bool sortByPriority = false;  // draw alive objects by priority, else all in list order

protected:
    // Takes every object off the list and deletes it, in list order.
    void DeleteAllObjects();
    // Told of every object that joins the list, and of every object the list deletes,
    // just before it is deleted (a derived scene keeps its index of objects with these).
    virtual void OnObjectAdded(GameObject& /*object*/) {}
    virtual void OnObjectDeleting(GameObject& /*object*/) {}
    // Told when an update's event has just deleted every listed object, before
    // OnEvent runs.
    virtual void OnEventClearedObjects() {}

    std::vector<std::unique_ptr<GameObject>> objects;  // in insertion order

private:
    void DrawPass(SDL_Surface* target, int pass);
    void DrawSorted(SDL_Surface* target);

    // An alive object with its place in the draw order packed into one key, so the
    // sort makes no virtual calls and one comparison per step.
    struct DrawEntry {
        uint64_t key;
        GameObject* object;
    };
    std::vector<DrawEntry> drawList_;  // alive objects in draw order, rebuilt every frame
};
