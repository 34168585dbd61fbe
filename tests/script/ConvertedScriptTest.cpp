// ConvertedScriptTest.cpp -- characters converted by the real ravelbind program, loaded
// into a CompiledScript and run on the script machine with no match running.
//
// Without a match no character passes IsObjectAlive, so every trigger that reads a
// character gives none and the var/fvar assignments store nothing (they still yield
// the assigned value); only operator, literal and math code runs to a real result.
#include "compat/ShiftJis.h"
#include "converter/ScriptConstantKeys.h"
#include "converter/ScriptControllers.h"
#include "converter/ScriptFormat.h"
#include "converter/ScriptParams.h"
#include "engine/actors/characters/Character.h"
#include "tests/script/ScriptTestUtil.h"
#include "tests/support/ConverterRun.h"
#include "tests/support/SampleScripts.h"
#include "tests/support/TempDir.h"

#include <climits>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// A converted and loaded character. The image stays here, unmoved, while the script
// reads it.
struct Converted {
    // These starting values fail ASSERT_CONVERTED, so an object that was never filled in cannot
    // pass for a converted character.
    int exitCode = -1;
    std::string output;
    std::string image;
    CompiledScript script;
    bool loaded = false;
};

// Appended to the caller's info text, which therefore has to be empty or end with a newline, or
// [Files] would not start a line of its own. The names must match the files written below.
const char* kDefFiles = "[Files]\ncns = foo.cns\nstcommon = common.cns\nst = foo.st\ncmd = foo.cmd\n";

// Writes chars/foo (definition, constants, states; common and command files holding
// only a comment) and data/core.cns, converts it and loads the output.
std::unique_ptr<Converted> ConvertAndLoad(const std::string& info, const std::string& cns, const std::string& st,
                                          const std::string& core = "; shared states\n") {
    // The converter is a separate program that reads real files, so the whole tree is written
    // before it starts. Its output is then read back into memory, and the tests need the directory
    // no longer.
    TempDir dir;
    dir.Write("chars/foo/foo.def", info + kDefFiles);
    dir.Write("chars/foo/foo.cns", cns);
    dir.Write("chars/foo/foo.st", st);
    dir.Write("chars/foo/common.cns", "; common states\n");
    dir.Write("chars/foo/foo.cmd", "; commands\n");
    dir.Write("data/core.cns", core);
    // Kept on the heap so that returning it moves just the pointer. The script reads the image in
    // place, and moving a short std::string would put its bytes at another address.
    auto out = std::make_unique<Converted>();
    const ConverterRunResult run = RunConverterProgram(QM_CONVERTER_PATH, dir.Path(), {"foo", "foo.bin"});
    // Nothing is asserted here: exit code, output and load result are handed to the caller.
    // ASSERT_CONVERTED demands a run without skipped lines, while
    // TriggerGroupsDecideWhichControllersRun feeds in lines that do not compile and checks the
    // exit code and the load by itself.
    out->exitCode = run.exitCode;
    out->output = run.output;
    out->image = ReadFileBytes(dir.Path() + "foo.bin");
    out->loaded = out->script.Load(reinterpret_cast<const uint8_t*>(out->image.data()), out->image.size()) != nullptr;
    return out;
}

// A macro and not a function, because a failing ASSERT returns from the function it stands in;
// inside a helper, the test would carry on with a script that did not load. The do and while (0)
// make it one statement that takes a semicolon. The search for SkipLine fails a run that reports
// it even when the exit code is 0 and the image loads.
#define ASSERT_CONVERTED(c)                               \
    do {                                                  \
        ASSERT_EQ((c)->exitCode, 0) << (c)->output;       \
        ASSERT_EQ((c)->output.find("SkipLine"), std::string::npos) << (c)->output; \
        ASSERT_TRUE((c)->loaded) << "the converted image did not load";           \
    } while (0)

// One handler call: the controller and every parameter the machine evaluated for it.
struct Call {
    uint32_t number = 0;
    std::map<int32_t, std::vector<Value>> params;

    // Returns a reference, so the fallback for an absent parameter is a static empty vector that
    // outlives the call. An absent parameter and one without values therefore look the same to the
    // caller.
    const std::vector<Value>& Param(int32_t id) const {
        static const std::vector<Value> kAbsent;
        auto it = params.find(id);
        return it == params.end() ? kAbsent : it->second;
    }
};
// A handler is a plain function that gets a ScriptContext and nothing of the Runner, so it finds
// the list of calls through this pointer. The constructor of Runner sets it and the destructor
// clears it. Two Runners alive at once would record into the list of the newer one, and a handler
// called with no Runner alive would dereference null.
std::vector<Call>* gCalls = nullptr;

// Records the call; a CHANGESTATE marks the state as changed, as the real one does.
int RecordingHandler(ScriptContext& c) {
    // The values are copied, not referenced, so a record stays right whatever happens to the
    // context's map after the handler returns.
    Call call;
    call.number = c.ctrlNumber;
    for (auto it = c.params.Begin(); ParamMap::IteratorDiffers(it, c.params.End()); ++it) {
        const ParamMap::Node node = c.params.NodeValue(it);
        std::vector<Value>& values = call.params[node.id];
        for (size_t k = 0; k < node.list.Size(); ++k) values.push_back(node.list.At(k));
    }
    gCalls->push_back(std::move(call));
    if (c.ctrlNumber == scCTRL_CHANGESTATE) c.stateChanged = 1;
    return 1;
}

// A character that runs a converted script's states with the recording table.
class Runner {
public:
    // The context gets pointers to the stack and the handler table inside this same object, so a
    // Runner must stay where it was built: a copy would still point into the old one. Since the
    // whole table holds the same handler, controllers are recorded and not carried out, and a test
    // sees just what the machine decided and evaluated.
    explicit Runner(Converted& converted) : converted_(converted) {
        for (auto& h : table_.handlers) h = RecordingHandler;
        gCalls = &calls;
        self.script = &converted.script;
        self.context.stack = stack_;
        // Has to equal the length of stack_, as the context has no other way to know where the
        // array ends.
        self.context.stackCapacity = 256;
        self.context.controllers = &table_;
    }
    ~Runner() { gCalls = nullptr; }

    // With apply false the parameters are evaluated and left in self.context.params; with true
    // they are written to the character as well. Entering also restarts the counts behind
    // persistent, which PersistentHitPauseAndStateChanges relies on.
    bool Enter(int32_t state, bool apply = true) { return converted_.script.RunStatedef(self.context, state, apply); }
    // Goes through the state's controllers and calls the handler for those whose triggers hold.
    // The state need not be entered first: CheckExpressions runs states it never enters. The
    // result is false for a state without a controller list.
    bool Run(int32_t state) { return converted_.script.RunStateControllers(self.context, state); }
    // Element values of the statedef parameter `id` as the machine stored them (last first).
    std::vector<Value> StatedefParam(int32_t id) const {
        // A parameter that the statedef does not give leaves this empty, which is what the
        // scSTATEDEF_FACEP2 row expects.
        std::vector<Value> out;
        if (const ParamValueList* list = self.context.params.FindList(id))
            for (size_t k = 0; k < list->Size(); ++k) out.push_back(list->At(k));
        return out;
    }

    std::vector<Call> calls;
    Character self;

private:
    Converted& converted_;
    StateControllerTable table_;
    Value stack_[256];
};

::testing::AssertionResult ValuesMatch(const std::vector<Value>& values, const std::vector<Expect>& expected) {
    // Sizes are compared first because the loop uses the index of values for expected too. The
    // first mismatch ends the comparison and is reported with its index.
    if (values.size() != expected.size())
        return ::testing::AssertionFailure() << values.size() << " values, expected " << expected.size();
    for (size_t i = 0; i < values.size(); ++i) {
        ::testing::AssertionResult r = Matches(values[i], expected[i]);
        if (!r) return ::testing::AssertionFailure() << "value " << i << ": " << r.message();
    }
    return ::testing::AssertionSuccess();
}

// Trigger truth of an expected result: none false, numbers when non-zero, strings true.
bool Truth(const Expect& e) {
    // A string is true whatever its text, even when empty. This holds for a string that is the
    // whole trigger; as an operand of && it is read as a number, so "0" && 1 gives 0.
    if (e.type == ValueType::None) return false;
    if (e.type == ValueType::Int || e.type == ValueType::Float) return e.number != 0;
    return true;
}

}  // namespace

TEST(ConvertedScript, InfoSectionReachesTheScript) {
    const std::string display = Utf8ToShiftJis("小さな隼");
    auto c = ConvertAndLoad("[Info]\nname = \"First\"\nname = \"Kestrel jr\"\ndisplayname = \"" + display +
                                "\"\nauthor = \"someone\"\npal.defaults = 3, 1, 16\n",
                            "", "[Statedef 0]\n");
    ASSERT_CONVERTED(c);
    const ScriptInfo& info = c->script.info;
    EXPECT_EQ(info.name, "Kestrel jr") << "a later record replaces an earlier one; case kept inside quotes";
    EXPECT_EQ(info.displayName, display) << "Shift-JIS passes through";
    EXPECT_EQ(info.author, "someone");
    // palDefaults is the position of the list's first word in the script code, and 0 stands for no
    // list, so the loop below may start just when this check has passed. It reads up to the end
    // word and collects 3, 1 and 16.
    ASSERT_NE(info.palDefaults, 0u);
    std::vector<uint16_t> pal;
    for (uint32_t i = info.palDefaults; c->script.code.Word(i) != kEndWord; ++i) pal.push_back(c->script.code.Word(i));
    EXPECT_EQ(pal, (std::vector<uint16_t>{3, 1, 16}));

    // Here the definition has no [Info] section at all, and the character must still convert and
    // load.
    auto bare = ConvertAndLoad("", "", "[Statedef 0]\n");
    ASSERT_CONVERTED(bare);
    EXPECT_EQ(bare->script.info.name, "");
    EXPECT_EQ(bare->script.info.author, "");
    EXPECT_EQ(bare->script.info.palDefaults, 0u) << "no list: empty";
}

TEST(ConvertedScript, ConstantsEvaluateToTheirSourceValues) {
    // The lines cover the ways a value can fall short. The repeated life line loses to the first,
    // so 1000 stays and not 5. attack.width = , 5 leaves out its first item, which is stored as 0
    // while 5 still goes to the second slot. An omitted item keeps its place here, unlike in a
    // statedef, where velset = , 2 shrinks to one value. A missing second item, as in mid.pos = 3,
    // gives 0.
    auto c = ConvertAndLoad("[Info]\nname = \"A\"\n",
                            "[Data]\n"
                            "life = 1000\nlife = 5\n"
                            "attack = 10 * 2 + 1\n"
                            "defence = 7 / 0\n"
                            "fall.defence_up = 2.5\n"
                            "liedown.time = 1.9\n"
                            "airjuggle = -15\n"
                            "sparkno = S2\n"
                            "guard.sparkno = F3\n"
                            "power = 3000\n"
                            "volume = \"12\"\n"
                            "[Size]\n"
                            "xscale =\n"
                            "attack.width = , 5\n"
                            "head.pos = -5, -90\n"
                            "mid.pos = 3\n"
                            "draw.offset = 1, 2, 3\n"
                            "height = 2 ** 6\n"
                            "[Velocity]\n"
                            "walk.fwd = 2.4\n"
                            "walk.back = -2\n"
                            "run.fwd = 4.6, 0\n"
                            "jump.neu = , -8.4\n"
                            "runjump.back = 1\n"
                            "[Movement]\n"
                            "yaccel = .44\n"
                            "stand.friction = 1 / 2\n"
                            "crouch.friction = 1 / 2.0\n"
                            "airjump.num = 3 > 2\n",
                            "[Statedef 0]\n");
    ASSERT_CONVERTED(c);
    const ScriptConstants& k = c->script.constants;
    // Slots are written as plain numbers, so the table also fixes their numbering: shifting the
    // slots fails here even if the named constants move along. Conversion to the slot's type comes
    // last. 1 / 2 is an integer division that gives 0 and is then stored as 0.0, while 1 / 2.0
    // gives 0.5.
    const struct {
        int slot;
        Expect value;
        const char* source;
    } cases[] = {
        {10, IsInt(1000), "life: the first line counts"},
        {1, IsInt(21), "attack = 10 * 2 + 1"},
        {2, IsInt(0), "defence = 7 / 0 gives none, stored as 0"},
        {3, IsFloat(2.5), "fall.defence_up fills slot 3 as a float"},
        {9, IsInt(1), "liedown.time = 1.9 truncated"},
        {0, IsInt(-15), "airjuggle = -15"},
        {12, IsInt(2), "sparkno = S2: the number"},
        {13, IsInt('S'), "sparkno = S2: the letter"},
        {5, IsInt(3), "guard.sparkno = F3: the number"},
        {6, IsInt('F'), "guard.sparkno = F3: the letter"},
        {11, IsInt(3000), "power"},
        {14, IsInt(0), "volume = \"12\": a string literal pushes none while constants evaluate"},
        {32, IsFloat(0.0), "xscale with nothing after = is an empty block: 0.0"},
        {33, IsFloat(1.0), "yscale absent: 1.0"},
        {18, IsInt(0), "attack.width: omitted item"},
        {19, IsInt(5), "attack.width: second item"},
        {24, IsInt(-5), "head.pos x"},
        {25, IsInt(-90), "head.pos y"},
        {27, IsInt(3), "mid.pos x"},
        {28, IsInt(0), "mid.pos y not given"},
        {20, IsInt(1), "draw.offset x"},
        {21, IsInt(2), "draw.offset y; the third item is dropped"},
        {26, IsInt(64), "height = 2 ** 6"},
        {52, IsFloat(2.4), "walk.fwd"},
        {51, IsFloat(-2.0), "walk.back int converted"},
        {45, IsFloat(4.6), "run.fwd x"},
        {46, IsFloat(0.0), "run.fwd y"},
        {41, IsFloat(0.0), "jump.neu x omitted"},
        {42, IsFloat(-8.4), "jump.neu y"},
        {47, IsFloat(1.0), "runjump.back x"},
        {48, IsFloat(0.0), "runjump.back y not given"},
        {57, IsFloat(0.44), "yaccel = .44"},
        {56, IsFloat(0.0), "stand.friction = 1 / 2 is integer division"},
        {55, IsFloat(0.5), "crouch.friction = 1 / 2.0"},
        {54, IsInt(1), "airjump.num = 3 > 2"},
        {35, IsFloat(0.0), "airjump.back absent"},
        {7, IsInt(0), "intpersistindex absent"},
    };
    for (const auto& t : cases) EXPECT_TRUE(Matches(k.slots[t.slot], t.value)) << "slot " << t.slot << ": " << t.source;
}

TEST(ConvertedScript, StatedefRecordsCarryTheirParameters) {
    // The last argument is written to data/core.cns. Its statedef 5150 has a controller, and the
    // character defines the same state without one. The numbers 70000 and -70000 do not fit in 16
    // bits, so finding them shows that state numbers are not cut to one word; 70000 would become
    // 4464.
    auto c = ConvertAndLoad("[Info]\nname = \"A\"\n", "",
                            "[Statedef 200]\n"
                            "type = a\nmovetype = H\nphysics = N\n"
                            "anim = 200 + 10\nctrl = 0\nvelset = 1.5, -2\n"
                            "poweradd = 2 * 25\njuggle = 4\nsprpriority = 300\n"
                            "hitdefpersist = 1\nlayer = 0\nunder = 1\n"
                            "[Statedef 201]\nvelset = , 2\nontop = 1\n"
                            "[Statedef 202]\nvelset = 1,,2\n"
                            "[Statedef 203]\nvelset = 1, 2, 3\nsprpriority = -300\nctrl = \"0\"\n"
                            "[Statedef -1]\ntype = U\n"
                            "[Statedef 70000]\ntype = C\n[Statedef -70000]\ntype = A\n"
                            "[Statedef 5150]\ntype = C\n",
                            "[Statedef 5150]\ntype = L\n[State 5150, 1]\ntype = CtrlSet\ntrigger1 = 1\nvalue = 1\n");
    ASSERT_CONVERTED(c);
    Runner r(*c);
    ASSERT_TRUE(r.Enter(200, false));
    // Taken from the evaluation alone, before anything reaches the character. The values of a list
    // are stored in reverse, so velset = 1.5, -2 comes back as -2 and 1.5, and each keeps the type
    // of its own literal. type = a arrives as 'A', so the case of the letter in the source does
    // not matter.
    const struct {
        int32_t id;
        std::vector<Expect> values;  // last value first, as statedefs store them
    } params[] = {
        {scSTATEDEF_TYPE, {IsInt('A')}},         {scSTATEDEF_MOVETYPE, {IsInt('H')}},
        {scSTATEDEF_PHYSICS, {IsInt('N')}},      {scSTATEDEF_ANIM, {IsInt(210)}},
        {scSTATEDEF_CTRL, {IsInt(0)}},           {scSTATEDEF_VELSET, {IsInt(-2), IsFloat(1.5)}},
        {scSTATEDEF_POWERADD, {IsInt(50)}},      {scSTATEDEF_JUGGLE, {IsInt(4)}},
        {scSTATEDEF_SPRPRIORITY, {IsInt(300)}},  {scSTATEDEF_HITDEFPERSIST, {IsInt(1)}},
        {scSTATEDEF_LAYER, {IsInt(0)}},          {scSTATEDEF_UNDER, {IsInt(1)}},
        {scSTATEDEF_FACEP2, {}},
    };
    for (const auto& p : params) EXPECT_TRUE(ValuesMatch(r.StatedefParam(p.id), p.values)) << "statedef id " << p.id;

    // Enters the same state again, now applying it, so the checks that follow look at fields of
    // the character and no longer at the parameter lists.
    ASSERT_TRUE(r.Enter(200));
    EXPECT_EQ(r.self.stateType, 'A');
    EXPECT_EQ(r.self.moveType, 'H');
    EXPECT_EQ(r.self.physics, 'N');
    EXPECT_EQ(r.self.ctrl, 0);
    EXPECT_EQ(r.self.vel.x, 1.5f);
    EXPECT_EQ(r.self.vel.y, -2.0f);
    EXPECT_EQ(r.self.power, 50);
    EXPECT_EQ(r.self.GetPriority(), 255) << "sprpriority clamped to 127, plus 128";
    EXPECT_EQ(r.self.GetLayer(), 2) << "layer = 0 overrides under = 1";

    // State 200 left the velocity at 1.5 and -2, so it is cleared to show what state 201 sets by
    // itself.
    r.self.vel = {};
    ASSERT_TRUE(r.Enter(201));
    EXPECT_TRUE(ValuesMatch(r.StatedefParam(scSTATEDEF_VELSET), {IsInt(2)}));
    EXPECT_EQ(r.self.vel.x, 2.0f) << "velset = , 2 gives the single value 2, taken as x";
    EXPECT_EQ(r.self.vel.y, 0.0f);
    EXPECT_EQ(r.self.GetLayer(), 3);
    EXPECT_EQ(r.self.stateType, 'S') << "no type line: S";
    ASSERT_TRUE(r.Enter(202));
    // The empty item in 1,,2 is dropped, leaving two values and not three; in stored order they
    // are 2 and then 1.
    EXPECT_TRUE(ValuesMatch(r.StatedefParam(scSTATEDEF_VELSET), {IsInt(2), IsInt(1)}));
    // Set to 1 so that the 0 expected below has to come from the quoted ctrl value of state 203.
    r.self.ctrl = 1;
    ASSERT_TRUE(r.Enter(203));
    // velset = 1, 2, 3 is stored as 3, 2, 1, so x has to be taken from the end of the list.
    // Reading from the front would put the unused third value into x.
    EXPECT_EQ(r.self.vel.x, 1.0f) << "the first value is x";
    EXPECT_EQ(r.self.vel.y, 2.0f) << "the second is y; a third is not used";
    EXPECT_EQ(r.self.GetPriority(), 0) << "clamped to -128, plus 128";
    EXPECT_EQ(r.self.ctrl, 0) << "a string reads through its decimal conversion";

    // 'C' differs from the S that a missing type line gives, so a U handled like a missing line
    // would show here.
    r.self.stateType = 'C';
    ASSERT_TRUE(r.Enter(-1));
    EXPECT_EQ(r.self.stateType, 'C') << "type = U keeps the state type";

    // The character's later statedef 5150 replaces core.cns's parameters but, having no
    // controllers, leaves core.cns's controller list in force.
    ASSERT_TRUE(r.Enter(5150, false));
    EXPECT_TRUE(ValuesMatch(r.StatedefParam(scSTATEDEF_TYPE), {IsInt('C')}));
    ASSERT_TRUE(r.Run(5150));
    ASSERT_EQ(r.calls.size(), 1u);
    EXPECT_EQ(r.calls[0].number, scCTRL_CTRLSET);
    EXPECT_FALSE(r.Enter(7)) << "no such statedef";
    ASSERT_TRUE(r.Enter(70000));
    EXPECT_EQ(r.self.stateType, 'C');
    ASSERT_TRUE(r.Enter(-70000));
    EXPECT_EQ(r.self.stateType, 'A');
}

namespace {

struct ExprCase {
    // Pasted into the script text twice just as it stands, so it must fit on one line.
    const char* source;
    Expect result;
};

// Each expression as a parameter (state 1 + i, a VARSET whose VALUE is the expression)
// and as a trigger (a CTRLSET after it that runs when the expression holds).
void CheckExpressions(const std::vector<ExprCase>& cases) {
    // All expressions of a call go into one character, so the converter runs once however many
    // cases there are. States count from 1, which makes case 0 state 1; the run below has to add
    // the same 1.
    std::string st;
    for (size_t i = 0; i < cases.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        st += "[Statedef " + n + "]\n[State " + n + ", v]\ntype = VarSet\ntrigger1 = 1\nvalue = " + cases[i].source +
              "\n[State " + n + ", t]\ntype = CtrlSet\ntrigger1 = " + cases[i].source + "\nvalue = 1\n";
    }
    auto c = ConvertAndLoad("[Info]\nname = \"A\"\n", "", st);
    // On failure this leaves CheckExpressions and not the calling test, so
    // AssignmentsYieldTheirValue still goes on to its second half.
    ASSERT_CONVERTED(c);
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].source);
        // A new Runner per case starts with an empty call list. It is destroyed at the end of the
        // round, before the next one points gCalls at its own list.
        Runner r(*c);
        ASSERT_TRUE(r.Run(static_cast<int32_t>(i + 1)));
        ASSERT_GE(r.calls.size(), 1u);
        EXPECT_EQ(r.calls[0].number, scCTRL_VARSET);
        // A none result is still one value in the list, so an expression that gives none is
        // compared like the others and is not mistaken for an absent parameter.
        EXPECT_TRUE(ValuesMatch(r.calls[0].Param(scPARAM_VALUE), {cases[i].result}));
        // VARSET runs in any case, as its trigger is 1, and CTRLSET adds a second call just when
        // the expression holds. 7 / 2 gives 3 and so two calls; 7 / 0 gives none and so one.
        EXPECT_EQ(r.calls.size(), Truth(cases[i].result) ? 2u : 1u) << "trigger truth";
    }
}

}  // namespace

// Division by zero gives none for floats as well as integers. Integer division cuts towards zero,
// so -7 / 2 is -3, and % refuses floats, so 7.5 % 2 is none. The sum past the largest int wraps to
// INT_MIN, so the machine must not use a plain signed addition there, whose overflow C++ leaves
// undefined.
TEST(ConvertedScript, ArithmeticAndPrecedence) {
    // Powers group from the left: 2 ** 3 ** 2 is 8 ** 2 = 64, not 2 ** 9. Addition ranks above the
    // shifts, so 1 << 4 + 1 is 1 << 5 = 32. Among the bit operators & comes before ^ and ^ before
    // |: in 1 | 2 ^ 3 & 1 the steps are 3 & 1 = 1, 2 ^ 1 = 3 and 1 | 3 = 3. Right shifts bring in
    // zeros, so -1 >> 28 leaves the top four bits, 15. Shift counts wrap at 32, so 1 << 33 is 1 <<
    // 1 = 2.
    CheckExpressions({
        {"1 + 2 * 3", IsInt(7)},
        {"(1 + 2) * 3", IsInt(9)},
        {"10 - 4 - 3", IsInt(3)},
        {"-2 ** 2", IsNone()},  // (-2) ** 2: a negative int power gives none
        {"2 ** 3 ** 2", IsInt(64)},
        {"- -3", IsInt(3)},
        {"7 / 2", IsInt(3)},
        {"-7 / 2", IsInt(-3)},
        {"7 / 0", IsNone()},
        {"7.0 / 0", IsNone()},
        {"7 / 2.0", IsFloat(3.5)},
        {"-7 % 3", IsInt(-1)},
        {"7 % 0", IsNone()},
        {"7.5 % 2", IsNone()},
        {"2 ** 10", IsInt(1024)},
        {"2 ** -1", IsNone()},
        {"2 ** 0.5", IsFloat(std::sqrt(2.0f))},
        {"0 ** 0", IsInt(1)},
        {"1.5 + 1", IsFloat(2.5)},
        {".5 * 4", IsFloat(2.0)},
        {"0.0", IsFloat(0.0)},
        {"2147483647 + 1", IsInt(INT_MIN)},
        {"32766", IsInt(32766)},
        {"32767", IsInt(32767)},
        {"65535", IsInt(65535)},
        {"-32768", IsInt(-32768)},
        {"100000 * 3", IsInt(300000)},
        {"1 << 4 + 1", IsInt(32)},
        {"-1 >> 28", IsInt(15)},
        {"1 << 33", IsInt(2)},
        {"6 & 3 | 8", IsInt(10)},
        {"1 | 2 ^ 3 & 1", IsInt(3)},
        {"5 ^ 1", IsInt(4)},
        {"~0", IsInt(-1)},
    });
}

// A square bracket includes its end of the interval and a round one leaves it out, so 5 lies in
// [5, 10) but not in (5, 10). Brackets around a single value make no interval: 7 = (10) is a plain
// comparison. None passes through the operators tried here; even 7 / 0 || 1 is none, so the true
// right side does not rescue it.
TEST(ConvertedScript, ComparisonsIntervalsAndLogic) {
    // Several rows tell two groupings apart. 2 < 3 = 1 is (2 < 3) = 1 and gives 1, where 2 < (3 =
    // 1) would give 0. 1 || 0 && 0 gives 1 because && goes first; from left to right it would be
    // 0. 1 ^^ 1 && 0 is 1 ^^ 0 = 1 for the same reason. An exclamation mark may also follow its
    // operand, so (0)!! negates twice and gives 0.
    CheckExpressions({
        {"1 = 1.0", IsInt(1)},
        {"2 < 3 = 1", IsInt(1)},
        {"1 + 1 = 2", IsInt(1)},
        {"3 != 3", IsInt(0)},
        {"2 >= 2.5", IsInt(0)},
        {"3 = [1, 5]", IsInt(1)},
        {"5 = (5, 10)", IsInt(0)},
        {"5 = [5, 10)", IsInt(1)},
        {"10 = (5, 10]", IsInt(1)},
        {"10 = [5, 10)", IsInt(0)},
        {"10 != (5, 10]", IsInt(0)},
        {"11 != [5, 10]", IsInt(1)},
        {"5 != (5, 10)", IsInt(1)},
        {"5 != [5, 10)", IsInt(0)},
        {"7 = (10)", IsInt(0)},
        {"1.5 = [1, 2]", IsInt(1)},
        {"7 / 0 = [1, 2]", IsNone()},
        {"!0", IsInt(1)},
        {"!2.5", IsInt(0)},
        {"(1)!", IsInt(0)},
        {"(0)!!", IsInt(0)},
        {"1 || 0 && 0", IsInt(1)},
        {"0 && 1 || 1", IsInt(1)},
        {"1 ^^ 1", IsInt(0)},
        {"1 ^^ 1 && 0", IsInt(1)},
        {"0.5 && 2", IsInt(1)},
        {"7 / 0 || 1", IsNone()},
        {"7 / 0 + 1", IsNone()},
    });
}

TEST(ConvertedScript, MathConstantsAndStrings) {
    // max, min and clamp return the chosen argument with its own type, so clamp(15, 0, 10) is the
    // integer 10. log takes the base first: log(2, 8) is 3. The random rows are written so that
    // the answer is certain, since the expression is evaluated once as a parameter and again as a
    // trigger. A string meeting a number is read as a number by > and joined as text by +, and two
    // strings compare by character code, which puts "a" above "A".
    CheckExpressions({
        {"E", IsFloat(2.7182817)},
        {"PI", IsFloat(3.1415927)},
        {"floor(PI * 100)", IsInt(314)},
        {"E * 0", IsFloat(0.0)},
        {"ceil(1.2)", IsInt(2)},
        {"floor(-1.2)", IsInt(-2)},
        {"abs(-5)", IsInt(5)},
        {"abs(-2.5)", IsFloat(2.5)},
        {"ifelse(0, 1, 2)", IsInt(2)},
        {"ifelse(0.5, 1, 2)", IsInt(1)},
        {"ifelse(7 / 0, 1, 2)", IsNone()},
        {"max(1, 2.5, 2)", IsFloat(2.5)},
        {"min(3, 1, 2)", IsInt(1)},
        {"clamp(15, 0, 10)", IsInt(10)},
        {"clamp(2.5, 0.0, 10)", IsFloat(2.5)},
        {"log(2, 8)", IsFloat(3.0)},
        {"ln(0)", IsNone()},
        {"sqrt(16)", IsFloat(4.0)},
        {"sqrt(-1)", IsNone()},
        {"exp(0)", IsFloat(1.0)},
        {"cos(0)", IsFloat(1.0)},
        {"fmod(7.5, 2)", IsFloat(1.5)},
        {"lerp(0, 10, 0.25)", IsFloat(2.5)},
        {"atan2(0, 1)", IsFloat(0.0)},
        {"random = [0, 999]", IsInt(1)},
        {"randompick(4, 4, 4)", IsInt(4)},
        {"\"abc\"", IsText("abc")},
        {"\"ab\" + 1", IsText("ab1")},
        {"\"x\" + 1.5", IsText("x1.500000")},
        {"1 + \"x\"", IsText("1x")},
        {"\"10\" > 9", IsInt(1)},
        {"\"a\" > \"A\"", IsInt(1)},
        {"\"Ab\" = \"Ab\"", IsInt(1)},
        {"\"0\" && 1", IsInt(0)},
        {"atoi(\"12abc\")", IsInt(12)},
        {"atof(\"2.5\") * 2", IsFloat(5.0)},
        {"itoa(2.7)", IsText("2")},
        {"ftoa(0.5)", IsText("0.500000")},
        {"\"\"", IsText("")},
        {"\"Time\" + \"S5\"", IsText("TimeS5")},  // quoted text is neither upper-cased nor split
        {"\"a;b\"", IsText("a")},                // a semicolon ends the line, inside quotes too
    });
}

// A redirection before a function that reads no character is dropped together with its
// id, which the code pushed before the function's arguments: the block leaves the
// function's result alone.
TEST(ConvertedScript, RedirectedFunctionsDropTheRedirection) {
    // No character can be found here, so a redirection that was still carried out could not yield
    // these numbers. The ids are dropped even when they are computed, as in target(1 + 1). The
    // rest of the expression must stay balanced: 1 + root, floor(2.5) is 1 + 2 = 3, and in the
    // last row 7 + 2.0 = 9.0 with one redirection dropped on each side.
    CheckExpressions({
        {"parent, abs(-3)", IsInt(3)},
        {"helper(7), abs(-3)", IsInt(3)},
        {"target(1 + 1), floor(2.5)", IsInt(2)},
        {"enemynear(1), max(4, 9)", IsInt(9)},
        {"enemy(0), min(4, 9, 1)", IsInt(1)},
        {"player(2), ifelse(1, 5, 6)", IsInt(5)},
        {"playerid(2), random = [0, 999]", IsInt(1)},
        {"1 + root, floor(2.5)", IsInt(3)},
        {"partner, clamp(15, 0, 10) * 2", IsInt(20)},
        {"helper, atoi(\"7\") + helper(3), sqrt(4)", IsFloat(9.0)},
    });
}

// Without a match an assignment finds no character to write to: it stores nothing,
// logs nothing and yields the assigned value. Reading var(i) back (a trigger opcode)
// needs a character in a match.
TEST(ConvertedScript, AssignmentsYieldTheirValue) {
    // The assignment ranks below comparison and logic, so var(1) := 1 = 2 assigns the result of 1
    // = 2, which is 0. It groups from the right: var(1) := var(2) := 3 passes 3 on. The value
    // handed on is the one assigned and not what var would store, so 2.7 stays 2.7, and an index
    // such as 200 does not change it.
    CheckExpressions({
        {"var(3) := 4 + 1", IsInt(5)},
        {"fvar(2) := 1.5", IsFloat(1.5)},
        {"var(1) := 2.7", IsFloat(2.7)},
        {"var(1) := var(2) := 3", IsInt(3)},
        {"var(1) := 1 = 2", IsInt(0)},
        {"var(1) := 1 && 0", IsInt(0)},
        {"var(200) := 1", IsInt(1)},
        {"(var(1) := 0) + 7", IsInt(7)},
    });
    // The same without a match, but with the assignment as the trigger itself: it yields 9, which
    // is not zero, so the controller has to run.
    auto c = ConvertAndLoad("[Info]\nname = \"A\"\n", "",
                            "[Statedef 0]\n[State 0]\ntype = VarSet\ntrigger1 = var(3) := 9\nvalue = 1\n");
    ASSERT_CONVERTED(c);
    Runner r(*c);
    ASSERT_TRUE(r.Run(0));
    EXPECT_EQ(r.calls.size(), 1u);
    // The trigger held although nothing was written: the variable is still none, and the count of
    // 0 shows that no undo entry was made for it either.
    EXPECT_TRUE(r.self.vars[3].IsNone());
    EXPECT_EQ(r.self.context.undoCount, 0);
}

TEST(ConvertedScript, ControllerParametersInSourceOrder) {
    // The blocks run in the order written, so the call numbers in the table below follow from
    // their place in this text: Explod is call 0 and DrawBox is call 8. Inserting a block shifts
    // the numbers after it.
    auto c = ConvertAndLoad(
        "[Info]\nname = \"A\"\n", "",
        "[Statedef 0]\n"
        "[State 0, explod]\ntype = Explod\ntrigger1 = 1\npos = 1, 2.5, -3\nanim = F100\npostype = p2\ntrans = add\n"
        "[State 0, hitdef]\ntype = HitDef\ntrigger1 = 1\nattr = SCA, NA, SP\nhitflag = MAF+\nguardflag =\n"
        "hitsound = S1, 2\ndamage = 10 + 5, 3\nsparkno = S3\nanimtype = heavy\naffectteam = E\nguard.slidetime = 5\n"
        "[State 0, snd]\ntype = PlaySnd\ntrigger1 = 1\nvalue = F5, 2\n"
        "[State 0, var]\ntype = VarSet\ntrigger1 = 1\nvar(3) = 7\nfvar(2) = 1.5\n"
        "[State 0, helper]\ntype = Helper\ntrigger1 = 1\nname = \"Ab\"\nhelpertype = player\nstateno = 1000\n"
        "[State 0, sts]\ntype = StateTypeSet\ntrigger1 = 1\nstatetype = A\nmovetype = H\nphysics = N\n"
        "[State 0, assert]\ntype = AssertSpecial\ntrigger1 = 1\nflag = noshadow\nflag2 = noko\n"
        "[State 0, twice]\ntype = PosSet\ntrigger1 = 1\nx = 1\nx = 2\n"
        "[State 0, box]\ntype = DrawBox\ntrigger1 = 1\npersistent = 1\n");
    ASSERT_CONVERTED(c);
    Runner r(*c);
    ASSERT_TRUE(r.Run(0));
    // An ASSERT, because the lines below index the calls up to 8.
    ASSERT_EQ(r.calls.size(), 9u);
    EXPECT_EQ(r.calls[8].number, scCTRL_DRAWBOX) << "the converter's last controller number loads";
    // Controller values keep source order, unlike statedef values, which are stored last first. An
    // F or S before a number adds a second value after it, 1 for F and 0 for S: hitsound = S1, 2
    // gives 1, 0, 2. Constants store the letter itself in its slot. An empty guardflag still gives
    // one value, 0. var(3) = 7 gives the index and then the value, and a repeated x line replaces
    // the first, leaving 2 alone.
    const struct {
        size_t call;
        int32_t id;
        std::vector<Expect> values;
    } cases[] = {
        {0, scPARAM_POS, {IsInt(1), IsFloat(2.5), IsInt(-3)}},
        {0, scPARAM_ANIM, {IsInt(100), IsInt(1)}},
        {0, scPARAM_POSTYPE, {IsInt(1)}},
        {0, scPARAM_TRANS, {IsInt(2)}},
        {1, scPARAM_ATTR, {IsInt(7), IsInt(0x11), IsInt(0x42)}},
        {1, scPARAM_HITFLAG, {IsInt(0x8F)}},
        {1, scPARAM_GUARDFLAG, {IsInt(0)}},
        {1, scPARAM_HITSOUND, {IsInt(1), IsInt(0), IsInt(2)}},
        {1, scPARAM_DAMAGE, {IsInt(15), IsInt(3)}},
        {1, scPARAM_SPARKNO, {IsInt(3), IsInt(0)}},
        {1, scPARAM_ANIMTYPE, {IsInt(2)}},
        {1, scPARAM_AFFECTTEAM, {IsInt('E')}},
        {1, scPARAM_GUARD_SLIDETIME, {IsInt(5)}},
        {2, scPARAM_VALUE, {IsInt(5), IsInt(1), IsInt(2)}},
        {3, scPARAM_VAR, {IsInt(3), IsInt(7)}},
        {3, scPARAM_FVAR, {IsInt(2), IsFloat(1.5)}},
        {4, scPARAM_HELPERTYPE, {IsInt(1)}},
        {4, scPARAM_STATENO, {IsInt(1000)}},
        {5, scPARAM_STATETYPE, {IsInt('A')}},
        {5, scPARAM_MOVETYPE, {IsInt('H')}},
        {5, scPARAM_PHYSICS, {IsInt('N')}},
        {6, scPARAM_FLAG, {IsInt(0x4000)}},
        {6, scPARAM_FLAG2, {IsInt(0x100000)}},
        {7, scPARAM_X, {IsInt(2)}},
    };
    for (const auto& t : cases)
        EXPECT_TRUE(ValuesMatch(r.calls[t.call].Param(t.id), t.values)) << "call " << t.call << ", param " << t.id;
    // A helper's NAME is the string's index in the table, as an integer.
    const std::vector<Value>& name = r.calls[4].Param(scPARAM_NAME);
    ASSERT_EQ(name.size(), 1u);
    ASSERT_TRUE(name[0].IsInt());
    EXPECT_EQ(c->script.stringPool.GetString(static_cast<uint32_t>(name[0].IntPayload())), "Ab");
}

namespace {

// A controller whose trigger1 to trigger29 are false and trigger30 holds, written from
// the last group down.
std::string LastGroupHolds(int value) {
    // The number serves as label and as VALUE, so the caller can recognise the controller among
    // the recorded calls. Groups 1 to 29 have to be written out even though they are false,
    // because a gap in the numbering cuts off the groups after it.
    std::string text = "[State 0, " + std::to_string(value) + "]\ntype = VarSet\nvalue = " + std::to_string(value) + "\n";
    text += "trigger30 = 1\n";
    for (int n = 29; n >= 1; --n) text += "trigger" + std::to_string(n) + " = 0\n";
    return text;
}

}  // namespace

// Lines of one group must all hold, one group that holds is enough, and triggerall lines must hold
// in addition. Controller 3 has 1 and 0 in group 1, which fails, but group 2 lets it run.
// Controller 4 has no group 2, so its group 3 does not count. Controller 5 has triggerall lines
// alone and runs, while controller 11 has no trigger line and does not. The order of groups in the
// source does not matter, as controllers 2 and 14 show.
TEST(ConvertedScript, TriggerGroupsDecideWhichControllersRun) {
    // Each controller's VALUE names it; the comment says whether it runs.
    auto c = ConvertAndLoad("[Info]\nname = \"A\"\n", "",
                            "[Statedef 0]\n"
                            "[State 0, 1]\ntype = VarSet\ntriggerall = 1\ntrigger1 = 0\nvalue = 1\n"         // no
                            "[State 0, 2]\ntype = VarSet\ntrigger2 = 1\ntrigger1 = 0\nvalue = 2\n"           // yes
                            "[State 0, 3]\ntype = VarSet\ntrigger1 = 1\ntrigger1 = 0\ntrigger2 = 1\nvalue = 3\n"  // yes
                            "[State 0, 4]\ntype = VarSet\ntrigger1 = 0\ntrigger3 = 1\nvalue = 4\n"           // no
                            "[State 0, 5]\ntriggerall = 1\ntriggerall = \"s\"\nvalue = 5\ntype = VarSet\n"    // yes
                            "[State 0, 6]\ntype = VarSet\ntriggerall = 1 1\ntrigger1 = 1\nvalue = 6\n"       // no
                            "[State 0, 7]\ntype = VarSet\ntrigger1 = 1 +\ntrigger2 = 1\nvalue = 7\n"         // yes
                            "[State 0, 8]\ntype = VarSet\ntrigger1 = 7 / 0\nvalue = 8\n"                     // no
                            "[State 0, 9]\ntype = VarSet\ntrigger1 = 0.0\nvalue = 9\n"                       // no
                            "[State 0, 10]\ntype = Null\ntrigger1 = 1\nvalue = 10\n"                         // no
                            "[State 0, 11]\ntype = VarSet\nvalue = 11\n"                                    // no
                            "[State 0, 12]\ntype = VarSet\ntrigger1 = 0\ntrigger2 = 0\ntrigger2 = 1\nvalue = 12\n"  // no
                            "[State 0, 13]\ntype = VarSet\ntrigger1 = 1\ntrigger1 = 2.5\nvalue = 13\n"  // yes
                            + LastGroupHolds(14));
    // Checked by hand and not with ASSERT_CONVERTED, which also looks for skipped lines in the
    // output: controllers 6 and 7 contain trigger lines that do not compile.
    ASSERT_EQ(c->exitCode, 0) << c->output;
    ASSERT_TRUE(c->loaded);
    Runner r(*c);
    ASSERT_TRUE(r.Run(0));
    std::vector<int32_t> ran;
    // at(0) throws if a controller was recorded without a VALUE, where plain indexing would read
    // past the end of an empty vector.
    for (const Call& call : r.calls) ran.push_back(call.Param(scPARAM_VALUE).at(0).ToInt());
    // The lines that do not compile count as false within their group. 1 1 under triggerall stops
    // controller 6 altogether, whereas 1 + spoils just group 1 of controller 7, and its group 2
    // still holds. Treating them as absent would let 6 run.
    EXPECT_EQ(ran, (std::vector<int32_t>{2, 3, 5, 7, 13, 14}))
        << "a trigger line that does not compile never holds; it does not widen the condition";
}

TEST(ConvertedScript, PersistentHitPauseAndStateChanges) {
    auto c = ConvertAndLoad("[Info]\nname = \"A\"\n", "",
                            "[Statedef 1]\n"
                            "[State 1]\ntype = VarSet\ntrigger1 = 1\npersistent = 0\nvalue = 0\n"
                            "[State 1]\ntype = VarSet\ntrigger1 = 1\nvalue = 2\npersistent = 2\n"
                            "[State 1]\ntype = VarSet\ntrigger1 = 1\nvalue = 1\n"
                            "[State 1]\ntype = VarSet\ntrigger1 = 1\nignorehitpause = 1\nvalue = 9\n"
                            "[Statedef 2]\n"
                            "[State 2]\ntype = ChangeState\ntrigger1 = 1\nvalue = 0\n"
                            "[State 2]\ntype = VarSet\ntrigger1 = 1\nvalue = 1\n"
                            "[Statedef -2]\n"
                            "[State -2]\ntype = ChangeState\ntrigger1 = 1\nvalue = 0\n"
                            "[State -2]\ntype = VarSet\ntrigger1 = 1\nvalue = 1\n"
                            "[Statedef -11]\n"
                            "[State -11]\ntype = ChangeState\ntrigger1 = 1\nvalue = 0\n"
                            "[State -11]\ntype = VarSet\ntrigger1 = 1\nvalue = 1\n");
    ASSERT_CONVERTED(c);
    Runner r(*c);
    // Runs the state once and joins the VALUEs of the recorded calls into a string, so values must
    // have one digit to stay readable. The list is cleared first, or calls of earlier ticks would
    // show up again.
    auto tick = [&](int32_t state) {
        r.calls.clear();
        // An EXPECT, as ASSERT returns without a value and cannot be used in a lambda that returns
        // a string.
        EXPECT_TRUE(r.Run(state));
        std::string seen;
        for (const Call& call : r.calls) seen += std::to_string(call.Param(scPARAM_VALUE).at(0).ToInt());
        return seen;
    };
    ASSERT_TRUE(r.Enter(1));
    // The controller with persistent = 0 runs once per entry, so 0 appears in the first tick
    // alone. The one with persistent = 2 runs on the first and third tick and skips the second and
    // fourth. The last two have no such line and run on all four.
    EXPECT_EQ(tick(1), "0219");
    EXPECT_EQ(tick(1), "19");
    EXPECT_EQ(tick(1), "219");
    EXPECT_EQ(tick(1), "19");
    // Set straight on the context, since no match is running that could put the character into hit
    // pause.
    r.self.context.inHitPause = 1;
    EXPECT_EQ(tick(1), "9") << "in hit pause only the controller with ignorehitpause = 1 runs";
    r.self.context.inHitPause = 0;
    ASSERT_TRUE(r.Enter(1));
    EXPECT_EQ(tick(1), "0219") << "entering the state again restarts the counts";

    // State 2 was never entered; its list runs all the same. RecordingHandler sets stateChanged
    // for ChangeState, and the machine leaves out the rest of the list, so 1 is missing. The flag
    // of one run does not hold up the next, which still starts with its first controller.
    EXPECT_EQ(tick(2), "0") << "a state change stops state 2's list";
    EXPECT_EQ(tick(-2), "0") << "and state -2's";
    EXPECT_EQ(tick(-11), "01") << "but not state -11's";
}

// The smallest complete file: 72 bytes, name "A", one statedef and one CHANGESTATE.
TEST(ConvertedScript, SmallestCharacterLoadsAndRuns) {
    // The empty [Data] and [Size] sections add nothing to the image, which stays at the 72 bytes
    // checked below.
    auto c = ConvertAndLoad("[Info]\nname = \"A\"\n", "[Data]\n[Size]\n",
                            "[Statedef 0]\ntype = S\n[State 0, 1]\ntype = ChangeState\ntrigger1 = 1\nvalue = 0\n");
    ASSERT_CONVERTED(c);
    EXPECT_EQ(c->image.size(), 72u);
    EXPECT_EQ(c->script.info.name, "A");
    EXPECT_EQ(c->script.states.statedefs.size(), 1u);
    EXPECT_EQ(c->script.states.controllerLists.size(), 1u);
    EXPECT_TRUE(Matches(c->script.constants.slots[10], IsInt(0))) << "no life line";
    EXPECT_TRUE(Matches(c->script.constants.slots[32], IsFloat(1.0)));
    Runner r(*c);
    // Set to something other than S, so that the S after entering proves that the type line was
    // applied.
    r.self.stateType = 'A';
    ASSERT_TRUE(r.Enter(0));
    EXPECT_EQ(r.self.stateType, 'S');
    ASSERT_TRUE(r.Run(0));
    ASSERT_EQ(r.calls.size(), 1u);
    EXPECT_EQ(r.calls[0].number, scCTRL_CHANGESTATE);
    EXPECT_TRUE(ValuesMatch(r.calls[0].Param(scPARAM_VALUE), {IsInt(0)}));
}

namespace {

std::unique_ptr<Converted> ConvertKestrel() {
    TempDir dir;
    // Takes the sample character from the source tree, where ConvertAndLoad writes its files
    // itself. From here on the two work alike, and the result again needs ASSERT_CONVERTED in the
    // caller.
    CopySampleScripts(dir, QM_SOURCE_DIR "/data/", "kestrel");
    auto out = std::make_unique<Converted>();
    const ConverterRunResult run = RunConverterProgram(QM_CONVERTER_PATH, dir.Path(), {"kestrel", "kestrel.bin"});
    out->exitCode = run.exitCode;
    out->output = run.output;
    out->image = ReadFileBytes(dir.Path() + "kestrel.bin");
    out->loaded = out->script.Load(reinterpret_cast<const uint8_t*>(out->image.data()), out->image.size()) != nullptr;
    return out;
}

// Loads `image` and, when it loads, runs every statedef and controller list of it.
void LoadAndRunEverything(std::string image) {
    Converted c;
    // Moved into place before loading, because the script reads the image where it lies for as
    // long as it is used.
    c.image = std::move(image);
    // A refusal is an accepted outcome here and not a failure, so it just returns.
    if (!c.script.Load(reinterpret_cast<const uint8_t*>(c.image.data()), c.image.size())) return;
    Runner r(c);
    // Results are ignored on purpose of the sweep: with a changed image, a state may fail to
    // evaluate, and what counts is that the loops come to an end.
    for (const auto& entry : c.script.states.statedefs) r.Enter(entry.first);
    for (const auto& entry : c.script.states.controllerLists) r.Run(entry.first);
}

}  // namespace

TEST(ConvertedScript, SampleCharacterLoadsWhole) {
    auto c = ConvertKestrel();
    ASSERT_CONVERTED(c);
    const CompiledScript& s = c->script;
    EXPECT_EQ(s.info.name, "Kestrel");
    EXPECT_EQ(s.info.displayName, "Kestrel");
    EXPECT_EQ(s.info.author, "quellmoth");
    EXPECT_TRUE(Matches(s.constants.slots[10], IsInt(1100)));
    EXPECT_TRUE(Matches(s.constants.slots[3], IsFloat(60.0)));
    EXPECT_TRUE(Matches(s.constants.slots[24], IsInt(2)));
    EXPECT_TRUE(Matches(s.constants.slots[25], IsInt(-92)));
    EXPECT_TRUE(Matches(s.constants.slots[42], IsFloat(-8.0)));
    EXPECT_TRUE(Matches(s.constants.slots[57], IsFloat(0.47)));
    std::vector<int32_t> statedefs;
    for (const auto& entry : s.states.statedefs) statedefs.push_back(entry.first);
    // The engine's states from core.cns, the movement of common.st, the fighter's own.
    for (int32_t state : {-10, 190, 5000, 5110, 5150, -2, 0, 20, 52, 200, 800, 1000, 1050, 3000, -1})
        EXPECT_EQ(s.states.statedefs.count(state), 1u) << "statedef " << state;
    EXPECT_FALSE(s.states.controllerLists.empty());
    // A controller list without a statedef could never be entered, so each list must have a
    // partner with the same number.
    for (const auto& entry : s.states.controllerLists) EXPECT_EQ(s.states.statedefs.count(entry.first), 1u);

    // Every statedef evaluates: they hold literals only.
    Runner r(*c);
    // With apply false, no state leaves a mark on the character, so the checks on state 200 below
    // see its effects alone.
    for (const auto& entry : s.states.statedefs) EXPECT_TRUE(r.Enter(entry.first, false)) << "statedef " << entry.first;
    ASSERT_TRUE(r.Enter(200));
    EXPECT_EQ(r.self.moveType, 'A');
    EXPECT_EQ(r.self.ctrl, 0);
    EXPECT_EQ(r.self.power, 15);
}

// Converted images cut short or with a word changed never crash the loader or the machine.
TEST(ConvertedScript, DamagedImagesNeverCrash) {
    auto c = ConvertKestrel();
    ASSERT_CONVERTED(c);
    const std::string& whole = c->image;
    // Cuts the image at each length from 0 up to one byte short of the whole. None of these pieces
    // may load, since even the last word is required.
    for (size_t size = 0; size < whole.size(); ++size) {
        std::string cut = whole.substr(0, size);
        if (size >= 12) {  // keep the length field honest so the sections are read
            // The length field fills bytes 8 to 11, low byte first, so a piece shorter than 12
            // bytes has no complete field to set. A cut at 300 bytes, 0x012C, writes 2C, 01, 00,
            // 00. With the old length left in, the loader could refuse by that mismatch alone.
            for (int b = 0; b < 4; ++b) cut[8 + b] = static_cast<char>((size >> (8 * b)) & 0xFF);
        }
        CompiledScript script;
        EXPECT_EQ(script.Load(reinterpret_cast<const uint8_t*>(cut.data()), cut.size()), nullptr) << "size " << size;
    }
    uint32_t seed = 12345;
    // A linear congruential generator with a fixed seed, so a word that causes a crash comes up
    // again in the next run. Unsigned arithmetic wraps by definition and needs no care. The caller
    // takes the upper 16 bits, since the low bits of such a generator repeat after short periods.
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    // Starts after the 16-byte header, so the magic and the length stay right and the loader goes
    // on to the sections. The at + 1 keeps the second byte inside the image should its size be
    // odd.
    for (size_t at = 16; at + 1 < whole.size(); at += 2) {
        // Each position gets both extremes and one pseudo-random word, one at a time and each on a
        // new copy, so a crash can be tied to a single changed word.
        for (const uint16_t word : {uint16_t(0), uint16_t(0xFFFF), uint16_t(next() >> 16)}) {
            std::string damaged = whole;
            damaged[at] = static_cast<char>(word & 0xFF);
            damaged[at + 1] = static_cast<char>(word >> 8);
            // No result is checked, as a changed word can still give a valid script: a refusal and
            // a complete run are both fine.
            LoadAndRunEverything(damaged);
        }
    }
}

// Entering a lying state reads the converted LIEDOWN.TIME constant.
TEST(ConvertedScript, LyingStateTakesTheConvertedLieDownTime) {
    // The constant is an expression, so its value of 60 has to be worked out during loading,
    // before a state can be entered. Both states are lying ones, so the second is entered by a
    // character that already lies.
    auto c = ConvertAndLoad("[Info]\nname = \"A\"\n", "[Data]\nliedown.time = 30 * 2\n",
                            "[Statedef 5110]\ntype = L\n[Statedef 5111]\ntype = L\n");
    ASSERT_CONVERTED(c);
    Runner r(*c);
    ASSERT_TRUE(r.Enter(5110));
    EXPECT_EQ(r.self.stateType, 'L');
    EXPECT_EQ(r.self.combat.getHit.lieDownTimer, 60);
    // Neither 60 nor 0, so the check below can tell a timer that was kept from one that was set
    // again or cleared.
    r.self.combat.getHit.lieDownTimer = 5;
    ASSERT_TRUE(r.Enter(5111));
    EXPECT_EQ(r.self.combat.getHit.lieDownTimer, 5) << "already lying: the timer is kept";
}
