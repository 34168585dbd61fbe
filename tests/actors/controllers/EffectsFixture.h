// EffectsFixture.h -- a running match for the effect, explod, helper and sound tests:
// a stage with a z offset, fight effects, the ENVCOLOR and stage palette hand-overs
// recorded, and characters whose state lines are compiled by the real converter.
//
// The character's own animations: action 10 (two elements of 3 ticks), 11 (one endless
// element), 12 (looping, 2 ticks per element). The fight effects: action 30 (2 x 3
// ticks), 120 (dust, 1 x 2 ticks), 7 (2 x 1 tick).
#pragma once

#include "engine/actors/characters/Character.h"
#include "engine/actors/controllers/StateControllers.h"
#include "engine/actors/effects/Explod.h"
#include "engine/match/fight/FightScene.h"
#include "engine/platform/render/Camera.h"
#include "engine/platform/sound/SoundArchive.h"
#include "engine/platform/sprites/AnimationSet.h"
#include "engine/platform/system/GameRandom.h"
#include "tests/actors/controllers/ConvertedStates.h"
#include "tests/support/SoundArchiveWriter.h"
#include "tests/support/WavWriter.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct EnvColorCall {
    uint32_t colour;
    int time;
    bool under;
};

// The match of the tests: its stage, fight effects and common sounds are the fixture's.
class EffectScene : public FightScene {
public:
    bool HasStage() const override { return hasStage; }
    float StageZOffset() const override { return zOffset; }
    PalFX* GetStagePalFX() override { return hasStage ? &stagePalFx : nullptr; }
    const SoundArchive* GetCommonSounds() const override { return commonSounds; }
    SpriteArchive* GetFightFxSprites() const override { return fxSprites; }
    AnimationSet* GetFightFxAnimations() const override { return fxAnimations; }
    void SetEnvColor(uint32_t colour, int time, bool under) override { envColors.push_back({colour, time, under}); }
    StageSettings& Stage() { return stageSettings; }

    bool hasStage = true;
    float zOffset = 0.0f;
    PalFX stagePalFx;
    const SoundArchive* commonSounds = nullptr;
    SpriteArchive* fxSprites = nullptr;
    AnimationSet* fxAnimations = nullptr;
    std::vector<EnvColorCall> envColors;
};

inline constexpr const char* kOwnAnimations =
    "[Begin Action 10]\n0,0, 0,0, 3\n0,1, 0,0, 3\n"
    "[Begin Action 11]\n0,0, 0,0, -1\n"
    "[Begin Action 12]\n0,0, 0,0, 2\n0,1, 0,0, 2\n";

inline constexpr const char* kFightFxAnimations =
    "[Begin Action 30]\n1,0, 0,0, 3\n1,1, 0,0, 3\n"
    "[Begin Action 120]\n2,0, 0,0, 2\n"
    "[Begin Action 7]\n3,0, 0,0, 1\n3,1, 0,0, 1\n";

inline std::unique_ptr<AnimationSet> AnimationsFromText(const std::string& text) {
    auto set = std::make_unique<AnimationSet>();
    SDL_RWops* stream = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
    set->ReadLines(stream);
    SDL_RWclose(stream);
    return set;
}

// A WAV image of one sample that tells the sound apart: group x 100 + number.
inline std::string TestWav(int group, int number) {
    return WriteWav(WavSpec{}, Pcm16({static_cast<int16_t>(group * 100 + number)}));
}

// A sound archive holding TestWav of each (group, number), read from memory. Install the
// recording mixer first.
inline std::unique_ptr<SoundArchive> TestSounds(const std::vector<std::pair<int, int>>& ids) {
    std::vector<SoundArchiveItem> items;
    for (const auto& [group, number] : ids)
        items.push_back({static_cast<uint32_t>(group), static_cast<uint32_t>(number), TestWav(group, number)});
    const std::string bytes = WriteSoundArchive(items);
    auto archive = std::make_unique<SoundArchive>();
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    archive->Read(rw);
    SDL_RWclose(rw);
    return archive;
}

class EffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterStateControllers();
        ResetCamera();
        ResetGameRandom();
        own_ = AnimationsFromText(kOwnAnimations);
        fx_ = AnimationsFromText(kFightFxAnimations);
        scene_.fxAnimations = fx_.get();
        scene_.MakeCurrent();
    }
    void TearDown() override {
        scene_.DeleteAllMatchObjects();
        scene_.StopBeingCurrent();
        ResetCamera();
    }

    // A side player of team `team` (1 or 2) at (x, y) facing `facing`, in the player
    // table's entry team - 1, with the own animations.
    Character& AddPlayer(int team, float x, float y, int facing, int id = 0) {
        auto owned = std::make_unique<Character>();
        Character& c = *owned;
        c.id = id ? id : team;
        c.name = team == 1 ? "Kestrel" : "Harrier";
        c.teamSide = team;
        c.side = team - 1;
        c.pos.Set(x, y, 0.0f);
        c.facing = facing;
        c.animations = own_.get();
        c.SetAnimPlayer(std::make_unique<AnimPlayer>());
        scene_.AddObject(std::move(owned));
        scene_.SetPlayer(team - 1, &c);
        return c;
    }

    // The explods waiting in the pending list, in the order they were made.
    std::vector<Explod*> PendingExplods() const {
        std::vector<Explod*> out;
        for (const auto& object : scene_.PendingObjects())
            if (object->GetKind() == kKindExplod) out.push_back(static_cast<Explod*>(object.get()));
        return out;
    }
    Explod* LastPendingExplod() const {
        const std::vector<Explod*> all = PendingExplods();
        return all.empty() ? nullptr : all.back();
    }
    std::vector<Character*> PendingHelpers() const {
        std::vector<Character*> out;
        for (const auto& object : scene_.PendingObjects())
            if (object->GetKind() == kKindHelper) out.push_back(static_cast<Character*>(object.get()));
        return out;
    }

    EffectScene scene_;
    std::unique_ptr<AnimationSet> own_;
    std::unique_ptr<AnimationSet> fx_;
};
