// ControllerCases.h -- tables of controller cases: each case's lines are compiled by the
// real ravelbind program, run on a fresh character of a running match, and the
// character's fields are compared by name before and after.
//
// Case i becomes state kFirstCaseState + i (or the case's own `state`): "[Statedef n]",
// "[State n]" with "trigger1 = 1", then the case's lines. A line "[State]" in them opens
// a further controller of the same state, also with "trigger1 = 1". The character starts
// in that state with the widths, frictions and draw offset listed in MakeCharacter, an
// animation player showing action 0, and a command file of two commands.
#pragma once

#include "engine/actors/characters/Character.h"
#include "engine/actors/commands/CommandFile.h"
#include "engine/actors/controllers/StateControllers.h"
#include "engine/match/fight/FightScene.h"
#include "engine/platform/render/Camera.h"
#include "engine/platform/sprites/AnimationSet.h"
#include "tests/actors/commands/CommandTestUtil.h"
#include "tests/actors/controllers/ConvertedStates.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

// One field of a character that controllers change, read and set by name. A field
// without `write` can only be expected, not arranged.
struct CharField {
    const char* name;
    float (*read)(const Character&);
    void (*write)(Character&, float);
};

// A system variable as a number: its int, or -1000 when it holds no int.
inline float SysVarField(const Value& v) { return v.IsInt() ? static_cast<float>(v.IntPayload()) : -1000.0f; }

// The id of the character a handle resolves to in the running match, or -1.
inline float HandleField(const ObjectHandle& handle) {
    const Character* c = ResolveCharacterInMatch(handle);
    return c ? static_cast<float>(c->id) : -1.0f;
}

#define QM_FIELD(name, expr) \
    {name, [](const Character& c) -> float { return static_cast<float>(expr); }, \
     [](Character& c, float v) { expr = static_cast<decltype(expr)>(v); }}
#define QM_READ_ONLY(name, expr) {name, [](const Character& c) -> float { return static_cast<float>(expr); }, nullptr}

inline const std::vector<CharField>& CharFields() {
    static const std::vector<CharField> fields = {
        QM_FIELD("stateNo", c.stateNo),
        QM_FIELD("nextStateNo", c.nextStateNo),
        QM_READ_ONLY("stateChanged", c.context.stateChanged),
        QM_FIELD("ctrl", c.ctrl),
        QM_FIELD("stateType", c.stateType),
        QM_FIELD("moveType", c.moveType),
        QM_FIELD("physics", c.physics),
        QM_FIELD("facing", c.facing),
        QM_FIELD("vel.x", c.vel.x),
        QM_FIELD("vel.y", c.vel.y),
        QM_FIELD("getHit.xVel", c.combat.getHit.xVel),
        QM_FIELD("lieDownTimer", c.combat.getHit.lieDownTimer),
        QM_FIELD("lieDownMarker", c.combat.getHit.lieDownMarker),
        QM_FIELD("assertFlags", c.assertFlags),
        {"priority", [](const Character& c) -> float { return static_cast<float>(c.GetPriority()); },
         [](Character& c, float v) { c.SetPriority(static_cast<int>(v)); }},
        QM_READ_ONLY("action", c.GetAnimPlayer()->ActionNumber()),
        QM_READ_ONLY("element", c.GetAnimPlayer()->currentElement + 1),
        QM_READ_ONLY("commands", c.commands->activeNames.size()),
        QM_FIELD("pos.x", c.pos.x),
        QM_FIELD("pos.y", c.pos.y),
        QM_FIELD("standFriction", c.standFriction),
        QM_FIELD("crouchFriction", c.crouchFriction),
        QM_FIELD("pushEnabled", c.pushEnabled),
        QM_FIELD("screenBound", c.screenBound),
        QM_FIELD("moveCameraX", c.moveCameraX),
        QM_FIELD("moveCameraY", c.moveCameraY),
        QM_FIELD("screenBoundTimer", c.screenBoundTimer),
        QM_READ_ONLY("sysVar64", SysVarField(c.sysVars[64])),
        QM_READ_ONLY("sysVar66", SysVarField(c.sysVars[66])),
        QM_FIELD("frontWidth", c.frontWidth),
        QM_FIELD("backWidth", c.backWidth),
        QM_FIELD("edgeFront", c.edgeFront),
        QM_FIELD("edgeBack", c.edgeBack),
        QM_FIELD("drawOffsetX", c.drawOffsetX),
        QM_FIELD("drawOffsetY", c.drawOffsetY),
        QM_FIELD("guardDistance", c.combat.hitDef.guardDistance),
        QM_FIELD("bindTime", c.bindTime),
        QM_FIELD("bindOffset.x", c.bindOffset.x),
        QM_FIELD("bindOffset.y", c.bindOffset.y),
        QM_FIELD("bindFacing", c.bindFacing),
        QM_READ_ONLY("bindTarget", HandleField(c.bindTarget)),
        {"camera.x", [](const Character&) -> float { return GetCamera().x; },
         [](Character&, float v) { GetCamera().x = v; }},
    };
    return fields;
}

#undef QM_READ_ONLY
#undef QM_FIELD

inline const CharField* FindCharField(const char* name) {
    for (const CharField& f : CharFields())
        if (std::strcmp(f.name, name) == 0) return &f;
    ADD_FAILURE() << "no field " << name;
    return nullptr;
}

struct FieldValue {
    const char* name;
    float value;
};

inline constexpr int kFirstCaseState = 1000;
inline constexpr int kAutoState = INT_MIN;

// One row: the controller lines, the fields set before the run, what the state's run
// returns (false: a handler returned 0), and every field that changes; all other fields
// must keep their values.
struct ControllerCase {
    const char* what;
    std::string lines;
    std::vector<FieldValue> arrange;
    bool result;
    std::vector<FieldValue> expect;
    int state = kAutoState;
};

// Constants of the converted character that the controllers read.
inline constexpr const char* kCaseConstants =
    "[Data]\nlife = 1000\npower = 3000\nliedown.time = 60\n"
    "[Size]\nground.front = 16\nground.back = 15\nair.front = 12\nair.back = 11\ndraw.offset = 3, 4\n"
    "head.pos = -5, -90\nmid.pos = 4, -60\n"
    "[Movement]\nyaccel = .5\nstand.friction = .75\ncrouch.friction = .5\n";

inline constexpr const char* kCaseAnimations =
    "[Begin Action 0]\n0,0, 0,0, 4\n0,1, 0,0, 4\n0,2, 0,0, 4\n"
    "[Begin Action 5]\n5,0, 0,0, 3\n5,1, 0,0, 3\n5,2, 0,0, 3\n"
    "[Begin Action 20]\n20,0, 0,0, 2\n20,1, 0,0, 2\n";

inline constexpr const char* kCaseCommands =
    "[Command]\nname = \"punch\"\ncommand = x\n[Command]\nname = \"kick\"\ncommand = a\n";

// The match of the cases: it records the push-apart calls instead of pushing.
class CaseScene : public FightScene {
public:
    bool PushPlayer(Character& player) override {
        pushedAt.push_back(player.pos);
        return false;
    }
    void PushAllPlayers() override { ++pushAllCalls; }

    std::vector<Vec3> pushedAt;  // the player's position at each PushPlayer
    int pushAllCalls = 0;
};

class ControllerCaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterStateControllers();
        ResetCamera();
        scene_.MakeCurrent();
        animations_ = ParsedAnimations(kCaseAnimations);
    }
    void TearDown() override { scene_.Finish(); }

    static std::unique_ptr<AnimationSet> ParsedAnimations(const std::string& text) {
        auto set = std::make_unique<AnimationSet>();
        SDL_RWops* stream = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
        set->ReadLines(stream);
        SDL_RWclose(stream);
        return set;
    }

    static int StateOf(const std::vector<ControllerCase>& cases, size_t i) {
        return cases[i].state == kAutoState ? kFirstCaseState + static_cast<int>(i) : cases[i].state;
    }

    // Converts every case into its state; false (with a failure) when the converter
    // refused a line or the image did not load.
    bool Convert(const std::vector<ControllerCase>& cases) {
        std::string st;
        for (size_t i = 0; i < cases.size(); ++i) {
            const std::string header = "[State " + std::to_string(StateOf(cases, i)) + "]\ntrigger1 = 1\n";
            std::string lines = cases[i].lines;
            for (size_t at = lines.find("[State]"); at != std::string::npos; at = lines.find("[State]", at + 1))
                lines.replace(at, 7, header);
            st += "[Statedef " + std::to_string(StateOf(cases, i)) + "]\n" + header + lines + "\n";
        }
        return ConvertStates(st);
    }

    bool ConvertStates(const std::string& st) {
        const ::testing::AssertionResult ok = converted_.Convert(st, kCaseConstants);
        EXPECT_TRUE(ok);
        return static_cast<bool>(ok);
    }

    // A side player of team 1 in the running match, in state `state`, with the
    // converted script.
    Character& MakeCharacter(int state, int id = 1) {
        auto owned = std::make_unique<Character>();
        Character& c = *owned;
        c.id = id;
        c.script = &converted_.Script();
        c.stateNo = c.nextStateNo = state;
        c.groundFrontWidth = c.frontWidth = 16.0f;
        c.groundBackWidth = c.backWidth = 15.0f;
        c.airFrontWidth = 12.0f;
        c.airBackWidth = 11.0f;
        c.baseEdgeFront = c.edgeFront = 2.0f;
        c.baseEdgeBack = c.edgeBack = 1.0f;
        c.standFriction = c.crouchFriction = 0.25f;  // unlike the constants, so a reset shows
        c.drawOffsetX = 3.0f;
        c.drawOffsetY = 4.0f;
        c.animations = animations_.get();
        c.SetAnimPlayer(std::make_unique<AnimPlayer>());
        c.ChangeAnim(0, 1);
        c.ownedCommands = CommandsFromText(kCaseCommands);
        c.commands = c.ownedCommands.get();
        scene_.AddObject(std::move(owned));
        return c;
    }

    // Runs state `state` of the converted script on `c`, as its state run does.
    bool Run(Character& c, int state) {
        c.context.stateChanged = 0;
        return converted_.RunState(c, state);
    }

    static std::vector<float> Snapshot(const Character& c) {
        std::vector<float> out;
        for (const CharField& f : CharFields()) out.push_back(f.read(c));
        return out;
    }

    // Converts the cases, then runs each on a fresh character and checks it.
    void RunCases(const std::vector<ControllerCase>& cases) {
        ASSERT_TRUE(Convert(cases));
        for (size_t i = 0; i < cases.size(); ++i) RunCase(cases[i], StateOf(cases, i));
    }

    void RunCase(const ControllerCase& k, int state) {
        SCOPED_TRACE(k.what);
        Character& c = MakeCharacter(state, 100 + static_cast<int>(scene_.Objects().size()));
        for (const FieldValue& a : k.arrange) {
            const CharField* f = FindCharField(a.name);
            if (f && f->write) f->write(c, a.value);
            else ADD_FAILURE() << a.name << " cannot be arranged";
        }
        std::vector<float> expected = Snapshot(c);
        for (const FieldValue& e : k.expect) {
            const CharField* f = FindCharField(e.name);
            if (f) expected[static_cast<size_t>(f - CharFields().data())] = e.value;
        }
        EXPECT_EQ(Run(c, state), k.result);
        const std::vector<float> actual = Snapshot(c);
        for (size_t f = 0; f < actual.size(); ++f) EXPECT_EQ(actual[f], expected[f]) << CharFields()[f].name;
        c.Kill();
    }

    CaseScene scene_;
    ConvertedCharacterScript converted_;
    std::unique_ptr<AnimationSet> animations_;
};
