// TriggerTestUtil.h -- trigger text compiled by the converter's own compiler and run on
// characters of a running match.
//
// A row names a trigger expression as a state file writes it; the converter compiles it
// as a VarSet's VALUE, and the block runs on the machine with a chosen character of a
// fresh match as the acting one. So the converter's encodings (operand order, letters,
// selectors, comparison tokens) and the handlers are checked together.
#pragma once

#include "converter/StringTable.h"
#include "engine/actors/characters/Character.h"
#include "engine/actors/commands/CommandFile.h"
#include "engine/actors/effects/Explod.h"
#include "engine/match/fight/FightScene.h"
#include "engine/platform/render/Camera.h"
#include "engine/platform/sprites/AnimationSet.h"
#include "engine/script/CompiledScript.h"
#include "tests/converter/StateTestHelpers.h"
#include "tests/script/ScriptTestUtil.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The code of `source` compiled as a VarSet's VALUE, with the string table it used.
struct CompiledTrigger {
    std::optional<std::vector<uint16_t>> code;  // nothing when the converter refused it
    std::vector<std::string> strings;
};

inline CompiledTrigger CompileTrigger(const std::string& source) {
    CompiledTrigger out;
    out.code = ParamCode("VarSet", "value = " + source);
    for (size_t i = 0; i < StringCount(); ++i) out.strings.push_back(StringAt(i));
    return out;
}

// A match scene whose stage z offset a test sets (the match has no stage).
class TestFightScene : public FightScene {
public:
    float StageZOffset() const override { return zOffset; }
    float zOffset = 0.0f;
};

// A match of two players (p1 on team 1, p2 on team 2) and a helper of p1 (id 7), every
// one in the scene's object list and sharing one script whose constants the tests set:
// ground front 16 and back 12, air front 10 and back 8. p1 and its helper play from
// `animations`: action 10 (elements of 5 and 3 ticks showing sprites 10,0 and 10,1) and
// action 20 (2 ticks, then an element that never ends); `ownerAnimations` holds
// action 30 only.
class TriggerMatch {
public:
    TriggerMatch() {
        ResetCamera();
        for (const char* line : {"[Begin Action 10]", "10,0, 0,0, 5", "10,1, 0,0, 3", "[Begin Action 20]",
                                 "20,0, 0,0, 2", "20,1, 0,0, -1"})
            animations.ParseLine(line);
        for (const char* line : {"[Begin Action 30]", "30,0, 0,0, 4"}) ownerAnimations.ParseLine(line);
        scene.MakeCurrent();
        script.constants.SetSlot(scCONST_SIZE_GROUND_FRONT, Value::MakeInt(16));
        script.constants.SetSlot(scCONST_SIZE_GROUND_BACK, Value::MakeInt(12));
        script.constants.SetSlot(scCONST_SIZE_AIR_FRONT, Value::MakeInt(10));
        script.constants.SetSlot(scCONST_SIZE_AIR_BACK, Value::MakeInt(8));
        p1 = AddPlayer(0, 1, 0);
        p2 = AddPlayer(1, 2, 1);
        p2->facing = -1;
        helper = AddHelper(*p1, 7);
    }
    ~TriggerMatch() { ResetCamera(); }
    TriggerMatch(const TriggerMatch&) = delete;
    TriggerMatch& operator=(const TriggerMatch&) = delete;

    // A side player, entry `index` of the player table.
    Character* AddPlayer(int id, int teamSide, int index) {
        auto c = std::make_unique<Character>();
        c->id = id;
        c->teamSide = teamSide;
        c->side = teamSide - 1;
        c->script = &script;
        c->animations = &animations;
        Character* raw = c.get();
        scene.AddObject(std::move(c));
        scene.SetPlayer(index, raw);
        return raw;
    }
    Character* AddHelper(Character& creator, int id) {
        std::unique_ptr<Character> h = creator.MakeHelper();
        h->id = id;
        Character* raw = h.get();
        scene.AddObject(std::move(h));
        return raw;
    }
    Explod* AddExplod(Character& owner, int explodId) {
        auto e = std::make_unique<Explod>();
        e->parent = ObjectHandle(&owner);
        e->root = owner.root;
        e->explodId = explodId;
        Explod* raw = e.get();
        scene.AddObject(std::move(e));
        return raw;
    }
    // Gives `c` a player on `action` of its animations, ticked `ticks` times (the element
    // reached is shown after every tick, as the match's frame does).
    static void Play(Character& c, int action, int ticks = 0) {
        auto player = std::make_unique<AnimPlayer>();
        player->SetAction(c.animations ? c.animations->FindAction(action) : nullptr);
        for (int i = 0; i < ticks; ++i) {
            player->Tick();
            player->SyncDisplayedElement();
        }
        c.SetAnimPlayer(std::move(player));
    }
    // Kills `object` and deletes it at the end of the tick, as the match does.
    void Delete(GameObject& object) {
        object.Kill();
        scene.DeleteDeadObjects();
    }

    // Runs the compiled block with `self` acting; the values it left.
    BlockRun Run(const CompiledTrigger& trigger, Character* self) {
        CodeRunner runner(trigger.strings);
        return runner.Run(*trigger.code, self);
    }

    // What the characters borrow; declared before the scene, which deletes them first.
    CompiledScript script;  // constants only
    AnimationSet animations;
    AnimationSet ownerAnimations;
    CommandFile commands;
    TestFightScene scene;
    Character* p1 = nullptr;
    Character* p2 = nullptr;
    Character* helper = nullptr;
};

// Who runs a row's code.
enum class Acting { P1, P2, Helper };

// One trigger expression and the value it gives after `setup` changed the match.
struct TriggerRow {
    std::string source;
    Expect result;
    std::function<void(TriggerMatch&)> setup = {};
    Acting who = Acting::P1;
};

inline Character* ActingOf(TriggerMatch& m, Acting who) {
    return who == Acting::P2 ? m.p2 : who == Acting::Helper ? m.helper : m.p1;
}

// Runs every row on a fresh match; each must leave exactly its one value.
inline void RunTriggerRows(const std::vector<TriggerRow>& rows) {
    for (const TriggerRow& row : rows) {
        SCOPED_TRACE(row.source);
        const CompiledTrigger trigger = CompileTrigger(row.source);
        ASSERT_TRUE(trigger.code.has_value()) << "the converter refused it";
        TriggerMatch m;
        if (row.setup) row.setup(m);
        const BlockRun run = m.Run(trigger, ActingOf(m, row.who));
        ASSERT_TRUE(run.ok);
        ASSERT_EQ(run.stack.size(), 1u);
        EXPECT_TRUE(Matches(run.stack[0], row.result));
    }
}
