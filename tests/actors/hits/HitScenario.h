// HitScenario.h -- two or more characters of a running match whose states are compiled by
// the real ravelbind program, ticked as the match ticks them: object updates, the merge,
// hit collection, animation ticks, hit resolution, the merge again, game time, deletion
// of the dead and the post-frame step.
//
// Every character plays from one animation file (kScenarioAir), reads the constants of
// kScenarioConstants and runs kScenarioStates plus the states a test adds. A character
// is placed on the ground at x facing its side's way and enters the state it is given on
// its first update.
#pragma once

#include "converter/ScriptKeywordValues.h"
#include "engine/actors/characters/Character.h"
#include "engine/actors/commands/CommandFile.h"
#include "engine/actors/controllers/StateControllers.h"
#include "engine/actors/effects/Explod.h"
#include "engine/actors/hits/ProjectileContactLog.h"
#include "engine/match/fight/FightScene.h"
#include "engine/platform/render/Camera.h"
#include "engine/platform/sound/SoundArchive.h"
#include "engine/platform/sprites/AnimationSet.h"
#include "engine/platform/system/EngineControls.h"
#include "engine/platform/system/GameType.h"
#include "engine/script/CompiledScript.h"
#include "tests/support/AnimationFileWriter.h"
#include "tests/support/ConverterRun.h"
#include "tests/support/RecordingMixer.h"
#include "tests/support/SoundArchiveWriter.h"
#include "tests/support/TempDir.h"
#include "tests/support/WavWriter.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

inline constexpr const char* kScenarioConstants =
    "[Data]\nlife = 1000\npower = 3000\nairjuggle = 15\nsparkno = 2\nguard.sparkno = 40\n"
    "[Size]\nxscale = 1\nyscale = 1\nground.back = 15\nground.front = 16\nair.back = 12\nair.front = 12\n"
    "height = 60\nattack.dist = 160\n"
    "[Movement]\nstand.friction = .85\ncrouch.friction = .82\nyaccel = .44\n";

// Standing, crouching and air idle states; the guard and get-hit states; the light
// attack 200 (defined on its first tick only) and the mark states 810 and 820 that a
// throw sends the two fighters to (each sets var(1) of whoever runs it).
inline constexpr const char* kScenarioStates =
    "[Statedef 0]\ntype = S\nmovetype = I\nphysics = S\nctrl = 1\nanim = 0\n"
    "[Statedef 11]\ntype = C\nmovetype = I\nphysics = C\nctrl = 1\nanim = 0\n"
    "[Statedef 40]\ntype = A\nmovetype = I\nphysics = N\nctrl = 1\nanim = 0\n"
    "[Statedef 150]\ntype = S\nmovetype = H\nphysics = S\nctrl = 0\n"
    "[Statedef 152]\ntype = C\nmovetype = H\nphysics = C\nctrl = 0\n"
    "[Statedef 154]\ntype = A\nmovetype = H\nphysics = N\nctrl = 0\n"
    "[Statedef 5000]\ntype = S\nmovetype = H\nphysics = S\nctrl = 0\n"
    "[Statedef 5010]\ntype = C\nmovetype = H\nphysics = C\nctrl = 0\n"
    "[Statedef 5020]\ntype = A\nmovetype = H\nphysics = N\nctrl = 0\n"
    "[Statedef 5070]\ntype = S\nmovetype = H\nphysics = N\nctrl = 0\n"
    "[Statedef 200]\ntype = S\nmovetype = A\nphysics = S\nctrl = 0\nanim = 200\n"
    "[State 200, hit]\ntype = HitDef\ntrigger1 = Time = 0\n"
    "attr = S, NA\ndamage = 23, 5\nanimtype = Light\nguardflag = MA\nhitflag = MAF\npriority = 4, Hit\n"
    "pausetime = 12, 11\nguard.pausetime = 10, 9\nsparkno = 3\nguard.sparkno = 41\nsparkxy = 10, -50\n"
    "hitsound = 5, 2\nguardsound = 6, 0\nground.type = High\nground.slidetime = 6\nground.hittime = 15\n"
    "ground.velocity = -4\nair.velocity = -3, -4\nguard.velocity = -5\nground.cornerpush.veloff = -7\n"
    "getpower = 40, 20\ngivepower = 30, 15\nid = 7\n"
    "[Statedef 810]\ntype = S\nmovetype = A\nphysics = N\nctrl = 0\n"
    "[State 810, mark]\ntype = VarSet\ntrigger1 = 1\nv = 1\nvalue = 810\n"
    "[Statedef 820]\ntype = S\nmovetype = H\nphysics = N\nctrl = 0\n"
    "[State 820, mark]\ntype = VarSet\ntrigger1 = 1\nv = 1\nvalue = 820\n";

// Action 0: a body box. Action 200: the body and an attack box reaching 40 pixels ahead.
// Action 300: a projectile's attack and body boxes; 301: a body box only. Actions 310 to 330: the final animations of a
// projectile, two ticks each, with the same attack box.
inline std::string ScenarioAir() {
    AirWriter w;
    w.Action(0).Boxes(2, {{-15, -60, 15, 0}}).Element(0, 0, 0, 0, -1);
    w.Action(200).Boxes(2, {{-15, -60, 15, 0}}).Boxes(1, {{0, -50, 40, -30}}).Element(200, 0, 0, 0, -1);
    w.Action(300).Boxes(1, {{-10, -10, 10, 10}}).Boxes(2, {{-10, -10, 10, 10}}).Element(300, 0, 0, 0, -1);
    w.Action(301).Boxes(2, {{-10, -10, 10, 10}}).Element(301, 0, 0, 0, -1);
    for (int action : {310, 320, 330}) w.Action(action).Boxes(1, {{-10, -10, 10, 10}}).Element(action, 0, 0, 0, 2);
    return w.Text();
}

class HitScenario : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterStateControllers();
        ResetCamera();
        ResetGameType();
        ResetEngineControls();
        ResetProjectileContactLog();
        const std::string air = ScenarioAir();
        SDL_RWops* stream = SDL_RWFromConstMem(air.data(), static_cast<int>(air.size()));
        animations.ReadLines(stream);
        SDL_RWclose(stream);
        const std::string snd = WriteSoundArchive({{5, 2, WriteWav(WavSpec{}, Pcm16({0, 100}))},
                                                   {6, 0, WriteWav(WavSpec{}, Pcm16({0, -100}))}});
        stream = SDL_RWFromConstMem(snd.data(), static_cast<int>(snd.size()));
        sounds.Read(stream);
        SDL_RWclose(stream);
        scene.MakeCurrent();
    }
    void TearDown() override {
        scene.DeleteAllMatchObjects();
        scene.StopBeingCurrent();
        sounds.Clear();
        ResetGameType();
        ResetCamera();
    }

    // Converts kScenarioStates and `extra`; false (with a failure) when the converter
    // refused a line or the image did not load.
    bool Convert(const std::string& extra = "") {
        TempDir dir;
        dir.Write("chars/foo/foo.def",
                  "[Info]\nname = \"foo\"\n[Files]\ncns = foo.cns\nstcommon = common.cns\nst = foo.st\ncmd = foo.cmd\n");
        dir.Write("chars/foo/foo.cns", kScenarioConstants);
        dir.Write("chars/foo/foo.st", std::string(kScenarioStates) + extra);
        dir.Write("chars/foo/common.cns", "; common states\n");
        dir.Write("chars/foo/foo.cmd", "; commands\n");
        dir.Write("data/core.cns", "; shared states\n");
        const ConverterRunResult run = RunConverterProgram(QM_CONVERTER_PATH, dir.Path(), {"foo", "foo.bin"});
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(run.output.find("SkipLine"), std::string::npos) << run.output;
        image = ReadFileBytes(dir.Path() + "foo.bin");
        const bool loaded = script.Load(reinterpret_cast<const uint8_t*>(image.data()), image.size()) != nullptr;
        EXPECT_TRUE(loaded);
        return run.exitCode == 0 && run.output.find("SkipLine") == std::string::npos && loaded;
    }

    // A side player (team 1 for side 0, team 2 for side 1) at x on the ground, facing
    // the other side, entering `state` on its first update. Its commands are its own and
    // are not read from input, so a test sets them.
    Character& AddPlayer(int side, float x, int32_t state) {
        auto owned = std::make_unique<Character>();
        Character& c = *owned;
        c.id = side;
        c.script = &script;
        c.animations = &animations;
        c.sounds = &sounds;
        c.SetAnimPlayer(std::make_unique<AnimPlayer>());
        c.ChangeAnim(0, 1);
        c.ownedCommands = std::make_unique<CommandFile>();
        c.commands = c.ownedCommands.get();
        c.keyControl = 0;
        scene.AddObject(std::move(owned));
        scene.SetPlayer(side + 2 * players_[side]++, &c);
        c.SetupForRound(nullptr, side, 0.0f);
        c.pos.Set(x, 0.0f, 0.0f);
        c.facing = side == 0 ? 1 : -1;
        c.stateNo = -1;
        c.nextStateNo = state;
        c.ComputeDrawTransform();
        return c;
    }

    // Forgets the player counts and the sounds of earlier rows (the caller deleted the
    // objects).
    void ResetPlayers() {
        players_[0] = players_[1] = 0;
        mixer.plays.clear();
    }

    // The hit sparks of the match, list then pending.
    std::vector<Explod*> Sparks() const {
        std::vector<Explod*> out;
        auto take = [&](const std::unique_ptr<GameObject>& o) {
            if (o->GetKind() != kKindExplod) return;
            Explod* e = dynamic_cast<Explod*>(o.get());
            if (e && e->explodId == kHitSparkExplodId) out.push_back(e);
        };
        for (const auto& o : scene.Objects()) take(o);
        for (const auto& o : scene.PendingObjects()) take(o);
        return out;
    }

    // One tick of the match; `beforeHits` runs after the object updates.
    void Tick(const std::function<void()>& beforeHits = {}) {
        UpdateObjects();
        if (beforeHits) beforeHits();
        CollectAndResolve();
        EndTick();
    }
    void UpdateObjects() {
        for (size_t i = 0; i < scene.Objects().size(); ++i) scene.Objects()[i]->Update(0);
        scene.MergePendingObjects();
    }
    void CollectAndResolve() {
        scene.CollectHits();
        for (const auto& object : scene.Objects()) {
            const uint8_t kind = object->GetKind();
            if (kind != kKindPlayer && kind != kKindHelper && kind != kKindProjectile) continue;
            if (Actor* actor = dynamic_cast<Actor*>(object.get())) actor->TickAnimation();
        }
        scene.ResolveHits();
        scene.MergePendingObjects();
    }
    void EndTick() {
        AdvanceGameTime();
        scene.DeleteDeadObjects();
        scene.PostFrame(0);
    }

    // What the characters borrow; declared before the scene, which deletes them first.
    RecordingMixer mixer;
    ScopedMixer scopedMixer{mixer};
    SoundArchive sounds;
    AnimationSet animations;
    std::string image;
    CompiledScript script;
    FightScene scene;

private:
    int players_[2] = {0, 0};
};
