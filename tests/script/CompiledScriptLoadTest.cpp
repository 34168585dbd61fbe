// Loading compiled script images: the example file, rejections, constants, states.
#include "converter/ScriptConstantKeys.h"
#include "converter/ScriptControllers.h"
#include "converter/ScriptParams.h"
#include "tests/script/ScriptTestUtil.h"

#include <cstring>

namespace {

// The 72-byte file of one NAME "A" and [Statedef 0] type = S with one CHANGESTATE.
const uint8_t kExampleFile[] = {
    0x53, 0x43, 0x52, 0x49, 0x50, 0x54, 0x20, 0x20, 0x48, 0x00, 0x00, 0x00, 0x01, 0x00, 0xaa, 0xaa, 0x00, 0x00,
    0x00, 0x00, 0x41, 0x00, 0x00, 0x00, 0x00, 0x00, 0xff, 0xff, 0xff, 0xff, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x03, 0x00, 0x0b, 0x03, 0x1f, 0x00, 0x53, 0x00, 0xff, 0xff, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x11, 0x02,
    0x02, 0x00, 0x05, 0x00, 0xc0, 0x00, 0x02, 0x00, 0xd8, 0x04, 0xbf, 0x00, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff};

// The script lives just for this call, so the answer says whether the image was accepted and
// nothing more. Load signals a refusal with a null pointer.
bool Loads(const std::string& bytes) {
    CompiledScript script;
    return script.Load(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()) != nullptr;
}

// The size is passed because the image holds zero bytes; built from the pointer alone, the string
// would end at the first of them.
std::string Example() { return std::string(reinterpret_cast<const char*>(kExampleFile), sizeof kExampleFile); }

// Stores a word low byte first, as the image does: 768 is 0x0300, so the bytes become 00 and 03.
// Both offset and offset + 1 must lie inside the string, since nothing here checks them.
void PutWord(std::string& bytes, size_t offset, uint16_t word) {
    bytes[offset] = static_cast<char>(word & 0xFF);
    bytes[offset + 1] = static_cast<char>(word >> 8);
}

// Info, strings and state records stay empty, so what a test sees comes from the constant blocks
// alone.
DecodedScript WithConstants(std::vector<DecodedBlock> blocks) {
    DecodedScript script;
    script.constants = std::move(blocks);
    return script;
}

}  // namespace

TEST(CompiledScriptLoad, ExampleFileLoads) {
    static_assert(sizeof kExampleFile == 72, "the example file is 72 bytes");
    CompiledScript script;
    const uint8_t* end = script.Load(kExampleFile, sizeof kExampleFile);
    // Load returns the address just past the last byte it read, so equality with the end of the
    // array means that the whole file was consumed.
    ASSERT_EQ(end, kExampleFile + sizeof kExampleFile);
    EXPECT_EQ(script.info.name, "A");
    EXPECT_EQ(script.info.author, "");
    // The Find functions return a negative number for a missing state, so 0 already counts as
    // found.
    EXPECT_GE(script.states.FindStatedef(0), 0);
    EXPECT_GE(script.states.FindControllerList(0), 0);
    EXPECT_LT(script.states.FindStatedef(1), 0);
    // The example sets no constants, so these are defaults: the x scale starts at 1.0, where life
    // starts at 0.
    EXPECT_EQ(script.constants.GetFloat(kXScaleSlot), 1.0f);
    EXPECT_EQ(script.constants.GetInt(scCONST_DATA_LIFE), 0);
    // Loading the same image again gives the same script; the image is never written.
    CompiledScript again;
    EXPECT_NE(again.Load(kExampleFile, sizeof kExampleFile), nullptr);
    EXPECT_EQ(again.info.name, "A");
}

// Apart from the failed conversion and the empty input, each case is the accepted example changed
// in one place, so a wrongly accepted case points to the check concerned.
TEST(CompiledScriptLoad, Rejections) {
    const std::string good = Example();
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::vector<Case> cases;
    // Changes a copy, so that changes do not add up from case to case.
    auto changed = [&](const char* what, size_t offset, uint16_t word) {
        std::string b = good;
        PutWord(b, offset, word);
        cases.push_back({what, b});
    };
    cases.push_back({"failed conversion", std::string("SCRIPT  ----", 12)});
    cases.push_back({"empty", std::string()});
    { std::string b = good; b[0] = 's'; cases.push_back({"magic", b}); }
    // The length must agree in both directions: first 70 bytes arrive with a length field of 72,
    // then 74 bytes with the same field, and then 72 bytes with a field of 74.
    cases.push_back({"cut short", good.substr(0, 70)});
    cases.push_back({"longer than its length", good + std::string(2, '\xff')});
    changed("length field", 8, 74);
    changed("table not in file form", 14, 0);
    changed("string offset past the end", 16, 200);
    changed("info key 4", 22, 4);
    changed("record kind 2", 30, 2);
    changed("block past the end", 36, 40);
    changed("block length 0", 36, 0);
    changed("controller number 768", 52, 768);
    changed("controller number 511", 52, 511);
    { std::string b = good; PutWord(b, 70, 0); cases.push_back({"no final end word", b}); }
    { std::string b = good; b[21] = 'B'; cases.push_back({"string without its 0", b}); }
    for (const Case& c : cases) EXPECT_FALSE(Loads(c.bytes)) << c.what;
}

TEST(CompiledScriptLoad, FailedLoadLeavesNothingReachable) {
    std::string bytes = Example();
    PutWord(bytes, 70, 0);  // everything but the final end word is valid
    CompiledScript script;
    // The loader has to get as far as the last word before it can refuse, with the name and the
    // states already behind it. The checks below require that they cannot be reached afterwards,
    // so a caller who ignores the null result finds no half-loaded script.
    EXPECT_EQ(script.Load(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), nullptr);
    EXPECT_LT(script.states.FindStatedef(0), 0);
    EXPECT_LT(script.states.FindControllerList(0), 0);
    EXPECT_EQ(script.info.name, "");
    EXPECT_FALSE(script.IsLoaded());
}

TEST(CompiledScriptLoad, NoStringsStartsInfoAtSixteen) {
    DecodedScript decoded;
    decoded.info.push_back({kInfoName, {0}});  // index beyond an empty table: ""
    LoadedScript loaded;
    ASSERT_TRUE(loaded.Load(decoded));
    EXPECT_EQ(loaded.script.stringPool.Count(), 0u);
    EXPECT_EQ(loaded.script.info.name, "");
    // With no strings there are neither offsets nor text ahead of the info section, so it follows
    // the 16 header bytes at once. Five words make 16 + 10 = 26 bytes.
    EXPECT_EQ(loaded.image.size(), 16u + 2 * (3 + 1 + 1));
}

TEST(CompiledScriptLoad, InfoRecordsReplaceEarlierOnes) {
    DecodedScript decoded;
    decoded.strings = {"First", "Second", "Me"};
    // For name and author the number in braces is an index into the strings. Records are applied
    // in order, so the name is first First, from index 0, and then Second, from index 1.
    decoded.info = {{kInfoName, {0}}, {kInfoPalDefaults, {1, 2}}, {kInfoAuthor, {2}}, {kInfoName, {1}}};
    LoadedScript loaded;
    ASSERT_TRUE(loaded.Load(decoded));
    EXPECT_EQ(loaded.script.info.name, "Second");
    EXPECT_EQ(loaded.script.info.author, "Me");
    EXPECT_EQ(loaded.script.info.displayName, "");
}

// The slot decides the stored type: 2.9 becomes 2 in an int slot, 3 becomes 3.0 in a float slot,
// and none becomes 0 or 0.0. A line with two values fills two slots in order. HEAD_POS computes -5
// + 7 = 2 for x and then pushes 9 for y. The POWER block stops at an addition with one operand,
// and the 7 already pushed is kept.
TEST(CompiledScriptLoad, ConstantsTakeTheFirstBlockAndTheirDefaults) {
    const uint16_t life = scCONSTKEY_LIFE, sparkno = scCONSTKEY_SPARKNO, xscale = scCONSTKEY_XSCALE;
    LoadedScript loaded;
    ASSERT_TRUE(loaded.Load(WithConstants({
        Block(life, Int(900)),
        Block(life, Int(500)),                                     // a later LIFE line is ignored
        Block(sparkno, Code({Int(2), Int('S')})),                  // SPARKNO = S2
        Block(scCONSTKEY_ATTACK, Code({Int(1), Int(0), Op(scFUNC_DIV)})),  // 1/0: none, stored as 0
        Block(scCONSTKEY_DEFENCE, Flt(2.9f)),                      // a float into an int slot truncates
        Block(scCONSTKEY_WALK_FWD, Int(3)),                        // an int into a float slot converts
        Block(scCONSTKEY_RUN_FWD, Code({Flt(4.5f), Words{scFUNC_PUSH_STRING, 0}})),  // no character: none
        Block(xscale),                                             // an empty XSCALE line gives 0.0
        Block(scCONSTKEY_HEAD_POS, Code({Int(-5), Int(7), Op(scFUNC_ADD), Int(9)})),  // 2, then 9
        Block(scCONSTKEY_POWER, Code({Int(7), Op(scFUNC_ADD)})),    // fails midway: what it pushed counts
    })));
    const ScriptConstants& k = loaded.script.constants;
    EXPECT_TRUE(Matches(k.slots[scCONST_DATA_LIFE], IsInt(900)));
    EXPECT_TRUE(Matches(k.slots[scCONST_DATA_SPARKNO], IsInt(2)));
    EXPECT_TRUE(Matches(k.slots[scCONST_DATA_SPARKNO_RES], IsInt(83)));
    EXPECT_TRUE(Matches(k.slots[scCONST_DATA_ATTACK], IsInt(0)));
    EXPECT_TRUE(Matches(k.slots[scCONST_DATA_DEFENCE], IsInt(2)));
    EXPECT_TRUE(Matches(k.slots[scCONST_VELOCITY_WALK_FWD_X], IsFloat(3.0)));
    EXPECT_TRUE(Matches(k.slots[scCONST_VELOCITY_RUN_FWD_X], IsFloat(4.5)));
    EXPECT_TRUE(Matches(k.slots[scCONST_VELOCITY_RUN_FWD_Y], IsFloat(0.0)));
    EXPECT_TRUE(Matches(k.slots[scCONST_SIZE_XSCALE], IsFloat(0.0)));
    EXPECT_TRUE(Matches(k.slots[scCONST_SIZE_YSCALE], IsFloat(1.0)));  // absent: 1.0
    EXPECT_TRUE(Matches(k.slots[scCONST_SIZE_HEAD_POS_X], IsInt(2)));
    EXPECT_TRUE(Matches(k.slots[scCONST_SIZE_HEAD_POS_Y], IsInt(9)));
    EXPECT_TRUE(Matches(k.slots[scCONST_DATA_POWER], IsInt(7)));
    EXPECT_TRUE(Matches(k.slots[scCONST_MOVEMENT_YACCEL], IsFloat(0.0)));
    // Starts as 1, so finding none afterwards proves that GetValue wrote to it for an id past the
    // last slot.
    Value out = Value::MakeInt(1);
    k.GetValue(58, out);
    EXPECT_TRUE(out.IsNone());
    EXPECT_EQ(k.GetInt(-1), 0);
}

TEST(CompiledScriptLoad, LaterStateRecordsReplaceEarlierOnes) {
    DecodedScript decoded;
    decoded.records = {
        StatedefRecord(200, {Block(scSTATEDEF_CTRL, Int(1))}),
        StateRecord(200, {{scCTRL_NULL, {}}}),
        StatedefRecord(200, {Block(scSTATEDEF_CTRL, Int(0))}),  // no controllers: the list stays
        StatedefRecord(-1, {}),
    };
    LoadedScript loaded;
    ASSERT_TRUE(loaded.Load(decoded));
    CompiledScript& script = loaded.script;
    Value stack[16];
    ScriptContext context;
    // The context just points to the stack, so the array must outlive every run that uses the
    // context, and the capacity must match its real size.
    context.stack = stack;
    context.stackCapacity = 16;
    // The false asks for evaluation alone: the parameters end up in context.params and are not
    // applied to a character, of which there is none here.
    ASSERT_TRUE(script.RunStatedef(context, 200, false));
    const ParamValueList* ctrl = context.params.FindList(scSTATEDEF_CTRL);
    ASSERT_NE(ctrl, nullptr);
    // The 0 comes from the second record; the first would have given 1. Parameters and controller
    // lists are looked up separately, so replacing the one leaves the other in place.
    EXPECT_TRUE(Matches(ctrl->At(0), IsInt(0)));
    EXPECT_GE(script.states.FindControllerList(200), 0);
    EXPECT_GE(script.states.FindStatedef(-1), 0);  // -1 is read as a state number, not an end word
    EXPECT_FALSE(script.RunStatedef(context, 201, false));
    EXPECT_FALSE(script.RunStateControllers(context, 201));
}
