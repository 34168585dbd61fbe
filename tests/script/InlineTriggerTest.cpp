// The triggers the dispatch loop reads itself: inside a state list, where the list's facts
// let the loop read the acting character, each gives exactly what its handler gives on
// its own, for every operand a block can hand it and with or without a redirection.
#include "converter/ScriptParams.h"
#include "engine/script/StateControllerTable.h"
#include "tests/script/TriggerTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using M = TriggerMatch;

Value gRecorded;

int RecordValue(ScriptContext& c) {
    const ParamValueList* value = c.params.FindList(scPARAM_VALUE);
    gRecorded = value && !value->Empty() ? value->At(0) : Value();
    return 1;
}

::testing::AssertionResult SameValue(const Value& got, const Value& want) {
    if (got.Type() != want.Type())
        return ::testing::AssertionFailure() << "type " << int(got.Type()) << ", the handler gives " << int(want.Type());
    if (got.IsInt() && got.IntPayload() != want.IntPayload())
        return ::testing::AssertionFailure() << "int " << got.IntPayload() << ", the handler gives " << want.IntPayload();
    const float a = got.FloatPayload(), b = want.FloatPayload();
    if (got.IsFloat() && std::memcmp(&a, &b, sizeof a) != 0)
        return ::testing::AssertionFailure() << "float " << a << ", the handler gives " << b;
    if (got.IsString() && got.Text() != want.Text()) return ::testing::AssertionFailure() << "another text";
    return ::testing::AssertionSuccess();
}

// The value `code` gives as the VALUE of a controller in state -1. With `learnt`, its
// first trigger line (POWER, through its handler) made the facts know the acting
// character and its root, a second line holding when the first does not; without, the
// loop learns them itself. False when the state failed.
bool ValueInAList(const CompiledTrigger& trigger, Character& self, bool learnt, Value& out) {
    DecodedScript decoded;
    decoded.strings = trigger.strings;
    std::vector<DecodedBlock> blocks;
    if (learnt) blocks.push_back(Block(TriggerLineType(1), {scFUNC_POWER}));
    blocks.push_back(Block(TriggerLineType(2), {scFUNC_PUSH_INT_ONE}));
    blocks.push_back(Block(scPARAM_VALUE, *trigger.code));
    decoded.records.push_back(StateRecord(-1, {{512, blocks}}));
    LoadedScript loaded;
    EXPECT_TRUE(loaded.Load(decoded));
    StateControllerTable table;
    for (auto& handler : table.handlers) handler = RecordValue;
    Value stack[256];
    ScriptContext& c = self.context;
    const StateControllerTable* saved = c.controllers;
    c.controllers = &table;
    c.stack = stack;
    c.stackCapacity = 256;
    c.self = &self;
    gRecorded = Value::MakeOmitted();  // the handler did not run
    const bool ok = loaded.script.RunStateControllers(c, -1);
    c.controllers = saved;
    c.stack = nullptr;
    c.stackCapacity = 0;
    out = gRecorded;
    return ok;
}

struct Row {
    std::string source;  // trigger text, or empty for `code`
    std::function<void(M&)> setup = {};
    Acting who = Acting::P1;
    Words code = {};
};

void CheckRows(const std::vector<Row>& rows) {
    for (const Row& row : rows) {
        SCOPED_TRACE(row.source.empty() ? "hand-made code" : row.source);
        CompiledTrigger trigger;
        if (row.source.empty()) {
            trigger.code = row.code;
            trigger.strings = {"abc", "10", "hold_forward_then_punch"};
        } else {
            trigger = CompileTrigger(row.source);
            ASSERT_TRUE(trigger.code.has_value()) << "the converter refused it";
        }
        M m;
        m.commands.activeNames = {"hold_forward_then_punch"};
        m.p1->commands = &m.commands;
        m.p1->power = 700;
        if (row.setup) row.setup(m);
        Character* self = ActingOf(m, row.who);
        const BlockRun alone = m.Run(trigger, self);
        for (const bool learnt : {true, false}) {
            Value inList;
            const bool listOk = ValueInAList(trigger, *self, learnt, inList);
            ASSERT_EQ(listOk, alone.ok) << "the code fails in one run only";
            if (!alone.ok) continue;
            ASSERT_EQ(alone.stack.size(), 1u);
            EXPECT_TRUE(SameValue(inList, alone.stack[0])) << (learnt ? "facts learnt first" : "facts learnt in the loop");
        }
    }
}

}  // namespace

TEST(InlineTriggers, FieldsOfTheActingCharacter) {
    CheckRows({
        {"time", [](M& m) { m.p1->stateTime = 17; }},
        {"stateno", [](M& m) { m.p1->stateNo = 200; }},
        {"prevstateno", [](M& m) { m.p1->prevStateNo = 11; }},
        {"life", [](M& m) { m.p1->life = 640; }},
        {"lifemax", [](M& m) { m.p1->lifeMax = 900; }},
        {"palno", [](M& m) { m.p1->paletteNo = 4; }},
        {"id", {}, Acting::Helper},
        {"facing", {}, Acting::P2},
        {"ctrl", [](M& m) { m.p1->ctrl = 5; }},
        {"ctrl", [](M& m) { m.p1->ctrl = 0; }},
        {"alive"},
        {"alive", [](M& m) { m.p1->life = 0; }},
        {"vel x", [](M& m) { m.p1->vel.x = -2.5f; }},
        {"vel y", [](M& m) { m.p1->vel.y = std::nanf(""); }},
        {"pos y", [](M& m) { m.p1->pos.y = -40.25f; }},
        // A character that is dead (still held) or not in the match reads as nobody.
        {"time", [](M& m) { m.p1->Kill(); }},
        {"stateno", [](M& m) { m.scene.StopBeingCurrent(); }},
    });
}

TEST(InlineTriggers, LettersAndVariablesOverEveryOperand) {
    const auto air = [](M& m) { m.p1->stateType = 'A'; m.p1->moveType = 'H'; };
    const auto vars = [](M& m) {
        m.p1->vars[3] = Value::MakeInt(9);
        m.p1->vars[4] = Value::MakeFloat(2.5f);
        m.p1->vars[5] = Value::MakeString("12abc");
        m.p1->SetNamedVar("abc", Value::MakeInt(31));
    };
    std::vector<Row> rows = {
        {"statetype = A", air}, {"statetype = S", air}, {"statetype != A", air}, {"statetype != C", air},
        {"movetype = H", air},  {"movetype != H", air}, {"var(3)", vars},       {"var(4)", vars},
        {"var(5)", vars},       {"var(200)", vars},     {"var(-1)", vars},      {"var(3.7)", vars},
    };
    // Operands no state file writes, made by hand: every kind of value under each trigger.
    const std::vector<Words> operands = {Int(65), Int(0), Flt(65.0f), Flt(std::nanf("")), NoneV(), Omit(), Str(0),
                                         Str(1), Int(128), Int(-1)};
    for (const uint16_t op : {scFUNC_STATETYPE, scFUNC_STATETYPE_NOTEQ, scFUNC_MOVETYPE, scFUNC_MOVETYPE_NOTEQ, scFUNC_VAR})
        for (const Words& operand : operands) rows.push_back({"", vars, Acting::P1, Code({operand, Op(op)})});
    CheckRows(rows);
}

TEST(InlineTriggers, CommandsAndPowerOfTheRoot) {
    CheckRows({
        {"command = \"hold_forward_then_punch\""},
        {"command != \"hold_forward_then_punch\""},
        {"command = \"hold_back\""},
        {"command = \"hold_forward_then_punch\"", {}, Acting::Helper},
        {"command != \"hold_back\"", {}, Acting::Helper},
        {"command = \"hold_forward_then_punch\"", [](M& m) { m.p1->commands = nullptr; }},
        {"command = \"hold_forward_then_punch\"", [](M& m) { m.Delete(*m.p1); }, Acting::Helper},
        {"power"},
        {"power", {}, Acting::Helper},
        {"power", [](M& m) { m.Delete(*m.p1); }, Acting::Helper},
        {"", {}, Acting::P1, {scFUNC_COMMAND}},      // the name's word is missing
        {"", {}, Acting::P1, {scFUNC_COMMAND, 77}},  // a name past the string table
    });
}

TEST(InlineTriggers, RedirectionsGoToTheHandlers) {
    CheckRows({
        {"parent, time", [](M& m) { m.p1->stateTime = 33; }, Acting::Helper},
        {"root, stateno", [](M& m) { m.p1->stateNo = 700; }, Acting::Helper},
        {"enemy, life", [](M& m) { m.p2->life = 123; }},
        {"enemy, command = \"hold_forward_then_punch\"", [](M& m) { m.p2->commands = &m.commands; }},
        {"helper(7), var(3)", [](M& m) { m.helper->vars[3] = Value::MakeInt(44); }},
        {"root, power", {}, Acting::Helper},
    });
}
