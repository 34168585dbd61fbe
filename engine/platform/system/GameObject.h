// GameObject.h -- the base of everything a scene updates and draws.
//
// A scene owns the objects on its list and deletes them; Kill only marks an object,
// and nothing is freed until its owner deletes it. Every object has a serial number
// that is never reused, so a reference kept across ticks (pointer and serial) can tell
// a live object from a freed or reused address.
#pragma once

#include "engine/platform/system/ObjectHandle.h"

#include <SDL.h>

#include <cstdint>

// What an object is, read by the fight scene through GetKind.
enum GameObjectKind : uint8_t {
    kKindOther = 0,       // camera, stage, backgrounds, storyboards, screens, fight-screen elements
    kKindPlayer = 1,      // a side's character
    kKindHelper = 2,
    kKindProjectile = 3,
    kKindExplod = 4,
    kKindColorOverlay = 5,  // the full-screen colour of ENVCOLOR
    kKindFader = 6,
};

class GameObject {
public:
    GameObject();
    virtual ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    // One tick. A non-zero result is an event for the scene; `arg` comes from the scene.
    virtual int Update(int arg) = 0;
    // Called for each pass 0 to 3 every frame; the object decides in which it draws.
    virtual int Draw(SDL_Surface* target, int pass) = 0;
    // After the frame was drawn; returns 0.
    virtual int PostFrame(int arg);

    virtual void SetKind(uint8_t kind) { kind_ = kind; }
    virtual uint8_t GetKind() const { return kind_; }
    virtual void SetPriority(int priority) { priority_ = priority; }
    virtual int GetPriority() const { return priority_; }  // lower is drawn earlier
    virtual void SetLayer(uint8_t layer) { layer_ = layer; }
    virtual uint8_t GetLayer() const { return layer_; }
    virtual void Kill() { dead_ = 1; }
    virtual bool IsDead() const { return dead_ != 0; }
    virtual bool IsAlive() const { return dead_ == 0; }

    // The serial number, unique for the whole run (the first object made gets 1).
    uint64_t GetSerial() const { return serial_; }

    ObjectHandle parent;  // the object that made this one
    ObjectHandle root;    // the first object of the chain of parents
    int sortIndex = 0;             // position among the alive objects, written by Scene::Draw

private:
    int priority_ = 256;
    uint8_t layer_ = 0;
    uint8_t kind_ = kKindOther;
    uint8_t dead_ = 0;
    uint64_t serial_;
};
