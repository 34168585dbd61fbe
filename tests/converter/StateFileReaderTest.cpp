// StateFileReaderTest.cpp -- state file text through the reader and the record compiler:
// sections, line order, refused lines and headers, records and traces.
#include "compat/ShiftJis.h"
#include "converter/ScriptControllers.h"
#include "converter/ScriptParams.h"
#include "converter/StateMessages.h"
#include "tests/converter/StateTestHelpers.h"

#include <gtest/gtest.h>

namespace {

// Counts occurrences that do not overlap. `part` must hold at least one character, because the
// search moves on by its length.
size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

// The converter prints its messages in Shift-JIS, so the UTF-8 literals of these tests must be
// converted before they are searched for.
std::string Sjis(const char* utf8) { return Utf8ToShiftJis(utf8); }

// Keeps the written order and any repeated ids, since both are part of what the tests compare.
std::vector<uint16_t> BlockIds(const DecodedController& controller) {
    std::vector<uint16_t> ids;
    for (const DecodedBlock& b : controller.blocks) ids.push_back(b.id);
    return ids;
}

}  // namespace

// The lines are scrambled on purpose. They must come out as TRIGGERALL (4), the TRIGGERn groups by
// number (4 + n), PERSISTENT, IGNOREHITPAUSE and then the remaining parameters in source order.
// Lines of the same group also keep their source order, so the two TRIGGER1 lines stay 11 before
// 12.
TEST(StateFileReader, SortsControllerLinesIntoTheFormatsOrder) {
    const CompiledStateText c = CompileStateText(
        "[Statedef 200]\n"
        "[State 200, 1]\n"
        "value = 5\n"
        "trigger2 = 2\n"
        "pausemovetime = 4\n"
        "persistent = 0\n"
        "trigger1 = 11\n"
        "triggerall = 1\n"
        "ignorehitpause = 1\n"
        "trigger1 = 12\n"
        "supermovetime = 3\n"
        "ctrl = 1\n"
        "type = ChangeState\n");
    ASSERT_TRUE(c.compiled);
    // One [Statedef] with controllers gives two records: the statedef itself, then a state record
    // that holds its controllers.
    ASSERT_EQ(c.records.size(), 2u);
    ASSERT_EQ(c.records[1].controllers.size(), 1u);
    const DecodedController& ctrl = c.records[1].controllers[0];
    EXPECT_EQ(ctrl.number, scCTRL_CHANGESTATE);
    EXPECT_EQ(BlockIds(ctrl), (std::vector<uint16_t>{4, 5, 5, 6, scPARAM_PERSISTENT, scPARAM_IGNOREHITPAUSE,
                                                     scPARAM_VALUE, scPARAM_CTRL}));
    EXPECT_EQ(ctrl.blocks[1].code, (Words{31, 11}));
    EXPECT_EQ(ctrl.blocks[2].code, (Words{31, 12}));
    // SUPERMOVETIME and PAUSEMOVETIME are sorted before the other parameters, but
    // CHANGESTATE does not take them.
    const size_t superMove = c.output.find("Error StateNo.200 SkipLine:SUPERMOVETIME = 3 \n");
    const size_t pauseMove = c.output.find("Error StateNo.200 SkipLine:PAUSEMOVETIME = 4 \n");
    // A message that is missing gives npos, the largest value, so having it on the left of either
    // comparison fails the test.
    EXPECT_LT(superMove, pauseMove) << c.output;
    EXPECT_LT(pauseMove, c.output.find("State 200[VALUE = 5 ]"));
}

// Groups are written from TRIGGER1 upwards until a number is missing. Here TRIGGER2 is absent, so
// TRIGGER3 is left out, and the CTRLSET keeps only block 5 and its VALUE.
TEST(StateFileReader, TriggerNumbersStopAtTheFirstGap) {
    const CompiledStateText c =
        CompileStateText("[Statedef 0]\n[State 0]\ntype = Null\ntrigger1 = 1\ntrigger3 = 3\ntrigger31 = 1\n"
                         "[State 0]\ntype = CtrlSet\ntrigger1 = 1\ntrigger3 = 3\nvalue = 1\n");
    ASSERT_EQ(c.records.size(), 2u);
    EXPECT_EQ(BlockIds(c.records[1].controllers[1]), (std::vector<uint16_t>{5, scPARAM_VALUE}));
    // The blank before "=" matters: without it the reported TRIGGER31 line would be counted too.
    EXPECT_EQ(Count(c.output, "TRIGGER3 ="), 0u) << "dropped without a message";
    // TRIGGER31 is no keyword.
    EXPECT_EQ(Count(c.output, Sjis("知らないプロパティです。\n")), 1u);
}

// Each case puts one bad line beside one good line in the same section. The bad line must give its
// own message, then the general one followed by the line itself, and the good line must still be
// written.
TEST(StateFileReader, RefusedLinesAreReportedAndDropped) {
    const struct {
        const char* section;  // "statedef" or "state"
        const char* line;
        const char* message;
    } cases[] = {
        {"state", "persistent 0", "= がありません。\n"},
        {"state", "bogus = 1", "知らないプロパティです。\n"},
        {"state", "type = Bogus", "知らないStateControlerです。\n"},
        {"statedef", "bogus = 1", "知らないプロパティです。\n"},
        {"statedef", "anim 5", "= がありません。\n"},
        {"statedef", "type = stand", "S,C,A,L,Uで指定してください\n"},
        {"statedef", "movetype = S", "A,I,H,Uで指定してください\n"},
        {"statedef", "physics = L", "S,C,A,N,Uで指定してください\n"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.line);
        const bool inState = std::string(k.section) == "state";
        // A [State] section needs a TYPE to give a controller at all, so one is supplied; the
        // statedef cases can do without.
        const std::string text = std::string("[Statedef 0]\n") + (inState ? "[State 0]\ntype = CtrlSet\n" : "") +
                                 k.line + "\n" + (inState ? "value = 1\n" : "anim = 1\n");
        const CompiledStateText c = CompileStateText(text);
        EXPECT_NE(c.output.find(Sjis(k.message)), std::string::npos) << c.output;
        // The reader reports lines after folding them, so the expected text is folded the same
        // way. None of the cases has quotes, whose contents would keep their case.
        std::string upper = k.line;
        // std::toupper is undefined for negative values other than EOF, hence the step through
        // unsigned char.
        for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        EXPECT_NE(c.output.find(Sjis("この行は変換できませんでした。\n") + upper + "\n"), std::string::npos);
        if (std::string(k.line) == "type = Bogus") continue;  // the section then has no controller
        ASSERT_GE(c.records.size(), 1u);
        const size_t blocks = inState ? c.records.at(1).controllers.at(0).blocks.size() : c.records[0].params.size();
        EXPECT_EQ(blocks, 1u) << "only the good line is written";
    }
}

// A trigger line without "=" is reported and then stands as a group that never holds;
// dropped, it would let the controller run on TRIGGERALL alone.
TEST(StateFileReader, RefusedTriggerLinesNeverHold) {
    // Opcode 192 pushes 1 and 191 pushes 0. In the first controller the refused TRIGGER1 becomes
    // {191}, and the group keeps its number, so no gap hides TRIGGER2. In the second the refused
    // TRIGGERALL becomes {191}, which keeps the controller from running whatever TRIGGER1 says.
    const CompiledStateText c = CompileStateText(
        "[Statedef 0]\n[State 0]\ntype = CtrlSet\ntriggerall = 1\ntrigger1 != 1\ntrigger2 = 1\nvalue = 1\n"
        "[State 0]\ntype = CtrlSet\ntriggerall 1\ntrigger1 = 1\nvalue = 2\n");
    ASSERT_TRUE(c.compiled);
    ASSERT_EQ(c.records.size(), 2u);
    ASSERT_EQ(c.records[1].controllers.size(), 2u);
    EXPECT_EQ(c.records[1].controllers[0].blocks,
              (std::vector<DecodedBlock>{{4, {192}}, {5, {191}}, {6, {192}}, {scPARAM_VALUE, {192}}}))
        << "the refused line keeps its place, so TRIGGER2 is still written";
    EXPECT_EQ(c.records[1].controllers[1].blocks,
              (std::vector<DecodedBlock>{{4, {191}}, {5, {192}}, {scPARAM_VALUE, {31, 2}}}));
    EXPECT_EQ(Count(c.output, Sjis("= がありません。\n")), 2u) << c.output;
    EXPECT_NE(c.output.find(Sjis("この行は変換できませんでした。\nTRIGGER1 != 1\n")), std::string::npos);
    EXPECT_NE(c.output.find(Sjis("この行は変換できませんでした。\nTRIGGERALL 1\n")), std::string::npos);
    // Besides the reader's message, the refused trigger line is listed again with the number of
    // its state.
    EXPECT_NE(c.output.find("Error StateNo.0 SkipLine:TRIGGER1 != 1 \n"), std::string::npos);
}

TEST(StateFileReader, TypeLines) {
    // The second section has a trigger and a value but no TYPE, so neither line reaches the
    // record.
    const CompiledStateText c = CompileStateText(
        "[Statedef 0]\n[State 0]\ntrigger1 = 1\ntype = CtrlSet\ntype = Null\nvalue = 1\n"
        "[State 0, no type]\ntrigger1 = 1\nvalue = 1\n");
    ASSERT_EQ(c.records.size(), 2u);
    ASSERT_EQ(c.records[1].controllers.size(), 1u) << "a section without TYPE gives nothing";
    EXPECT_EQ(c.records[1].controllers[0].number, scCTRL_CTRLSET) << "the first TYPE counts";
    EXPECT_EQ(Count(c.output, Sjis("Stateセクション内に複数のTYPEが定義されています。\n")), 1u);
}

// A refused header changes nothing: what follows joins the section the reader is in.
TEST(StateFileReader, RefusedStatedefHeaderLeavesTheReaderInItsSection) {
    // "[Statedef 200 ,]" is refused, so "value = 9" falls into the still open [State 100]
    // controller as a second VALUE block, and [State 200] becomes the second controller of state
    // 100. "[Statedef x]" is refused as well, so "ctrl = 0" joins statedef 300. The [State x]
    // header is accepted: the state number comes from the last good [Statedef], not from the
    // [State] header.
    const CompiledStateText c = CompileStateText(
        "[Statedef 100]\ntype = S\n[State 100]\ntype = CtrlSet\nvalue = 1\n"
        "[Statedef 200 ,]\nvalue = 9\n[State 200]\ntype = CtrlSet\nvalue = 2\n"
        "[Statedef 300]\nanim = 1\n[Statedef x]\nctrl = 0\n[State x]\ntype = CtrlSet\nvalue = 3\n");
    ASSERT_TRUE(c.compiled);
    EXPECT_NE(c.output.find(Sjis("]がありません。[STATEDEF 200 ,]\n")), std::string::npos) << c.output;
    EXPECT_NE(c.output.find(Sjis("ステート番号が変です。[STATEDEF X]\n")), std::string::npos);
    // The records are statedef 100, state 100, statedef 300 and state 300.
    ASSERT_EQ(c.records.size(), 4u);
    EXPECT_EQ(c.records[1].state, 100);
    ASSERT_EQ(c.records[1].controllers.size(), 2u) << "[State 200] belongs to state 100";
    EXPECT_EQ(c.records[1].controllers[0].blocks,
              (std::vector<DecodedBlock>{{scPARAM_VALUE, {192}}, {scPARAM_VALUE, {31, 9}}}));
    EXPECT_EQ(c.records[1].controllers[1].blocks, (std::vector<DecodedBlock>{{scPARAM_VALUE, {31, 2}}}));
    EXPECT_EQ(c.records[2].state, 300);
    EXPECT_EQ(c.records[2].params,
              (std::vector<DecodedBlock>{{scSTATEDEF_ANIM, {192}}, {scSTATEDEF_CTRL, {191}}}));
    EXPECT_EQ(c.records[3].state, 300);
    EXPECT_EQ(c.records[3].controllers.at(0).blocks.at(0).code, (Words{31, 3}));
}

TEST(StateFileReader, SectionHeaders) {
    // A bare [State] is an unknown section, so its "value = 1" is lost. The [Command] and [data]
    // sections leave nothing in the records. Neither they nor [Foo] close the statedef: both good
    // [State -1] sections still land in one state record, with the values 2 and 3.
    const CompiledStateText c = CompileStateText(
        "[Statedef -1]\n[State]\ntype = CtrlSet\nvalue = 1\n[Command]\nname = \"x\"\n[data]\nlife = 5\n"
        "[State -1, a]\ntype = CtrlSet\nvalue = 2\n[Foo]\n[State -1, b]\ntype = CtrlSet\nvalue = 3\n");
    ASSERT_TRUE(c.compiled);
    EXPECT_NE(c.output.find(Sjis("未知のセクションがあります。[STATE]\n")), std::string::npos);
    EXPECT_NE(c.output.find(Sjis("未知のセクションがあります。[FOO]\n")), std::string::npos);
    ASSERT_EQ(c.records.size(), 2u);
    EXPECT_EQ(c.records[0].state, -1);
    ASSERT_EQ(c.records[1].controllers.size(), 2u);
    EXPECT_EQ(c.records[1].controllers[0].blocks[0].code, (Words{31, 2}));
    EXPECT_EQ(c.records[1].controllers[1].blocks[0].code, (Words{31, 3}));
    // A negative state number is written as its two halves.
    EXPECT_EQ(std::vector<uint16_t>(c.words.begin(), c.words.begin() + 3), (Words{0, 0xFFFF, 0xFFFF}));
}

// The texts differ in the TYPE line. With it, the stream holds a controller before any statedef
// and CompileStateStream returns false. CompileStateText decodes no records in that case.
TEST(StateFileReader, ControllerBeforeAnyStatedefBreaksTheGrammar) {
    EXPECT_FALSE(CompileStateText("[State 0]\ntype = CtrlSet\nvalue = 1\n[Statedef 0]\n").compiled);
    EXPECT_TRUE(CompileStateText("[State 0]\nvalue = 1\n[Statedef 0]\n").compiled) << "no TYPE: nothing emitted";
}

TEST(StateFileReader, TokenStreamDump) {
    // This test needs the token stream before it is compiled, so it cannot use CompileStateText
    // and has to prepare the keyword maps itself. They must be ready before SplitStateLines, which
    // turns words into keyword numbers.
    FreeKeywordMaps();
    BuildKeywordMaps();
    SplitStateLines("[Statedef 5]\ntype = S\nanim = time\n[State 5]\ntype = Turn\ntrigger1 = stime");
    // Capture starts after the split so that the text compared is the dump alone.
    testing::internal::CaptureStdout();
    DumpTokenStream(GetStateTokenStream());
    // Each token shows its number in hex and its text. A record opens with its kind and state
    // number, and token 0003 closes a line, a controller and a record alike, which is why two of
    // them follow the last line. The controller's TYPE line has become the number 590 at its head.
    // Statedef lines lose their "=" while trigger lines keep it as 0035, and "stime" is split into
    // S and TIME.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "[0000:0][0000:5][030B:TYPE][0042:S][0003:]\n"
              "[0300:ANIM][016A:TIME][0003:]\n"
              "[0003:]\n"
              "[0000:1][0000:5][0000:590][0005:TRIGGER1][0035:=][0042:S][016A:TIME][0003:]\n"
              "[0003:]\n"
              "[0003:]\n");
}

TEST(StateCompiler, StatedefRecords) {
    // Empty VELSET parts write nothing: "1,,2" gives the code for 1 and 2, and ",2" the code for 2
    // alone. A trailing comma or a second value without a comma fails the whole line, yet the ANIM
    // line after them is still written.
    const CompiledStateText c = CompileStateText(
        "[Statedef 0]\ntype = S\nmovetype = U\nvelset = 1,,2\nvelset = ,2\nvelset = 1,\nctrl = 1 2\nanim = 5\n");
    ASSERT_EQ(c.records.size(), 1u);
    EXPECT_EQ(c.records[0].params,
              (std::vector<DecodedBlock>{{scSTATEDEF_TYPE, {31, 83}},
                                         {scSTATEDEF_MOVETYPE, {31, 85}},
                                         {scSTATEDEF_VELSET, {192, 31, 2}},
                                         {scSTATEDEF_VELSET, {31, 2}},
                                         {scSTATEDEF_ANIM, {31, 5}}}));
    // Size:3 is the block's length word: the id and two code words.
    EXPECT_EQ(c.output.find("StateDef 0[TYPE S ]\nscFUNC_PUSH_INT16(83)\nSize:3 "), 0u) << c.output;
    EXPECT_NE(c.output.find("Error StateNo.0 SkipLine:VELSET 1 , \n"), std::string::npos);
    EXPECT_NE(c.output.find("Error StateNo.0 SkipLine:CTRL 1 2 \n"), std::string::npos);
}

TEST(StateCompiler, ParameterLinesWithoutEqualFailInTheCompiler) {
    // The reader lets "value 5" through, unlike "persistent 0" or a trigger line without "=". The
    // compiler then finds the error, drops this one block and goes on to CTRL.
    const CompiledStateText c = CompileStateText("[Statedef 3]\n[State 3]\ntype = ChangeState\nvalue 5\nctrl = 1\n");
    ASSERT_EQ(c.records.size(), 2u);
    EXPECT_EQ(BlockIds(c.records[1].controllers[0]), (std::vector<uint16_t>{scPARAM_CTRL}));
    EXPECT_NE(c.output.find("Error StateNo.3 SkipLine:VALUE 5 \n"), std::string::npos) << c.output;
}

TEST(StateCompiler, FailedTriggerLinesNeverHold) {
    // These trigger lines have their "=", so they pass the reader and fail only as expressions,
    // because a second number follows the first. They get the same {191} as lines the reader
    // refuses.
    const CompiledStateText c = CompileStateText(
        "[Statedef 7]\n[State 7]\ntype = CtrlSet\ntriggerall = 1 2\ntrigger1 = 1\ntrigger2 = 1 5\nvalue = 1\n"
        "[State 7]\ntype = Null\ntrigger1 = 1 5\n");
    ASSERT_EQ(c.records.size(), 2u);
    EXPECT_EQ(c.records[1].controllers[0].blocks,
              (std::vector<DecodedBlock>{{4, {191}}, {5, {192}}, {6, {191}}, {scPARAM_VALUE, {192}}}));
    // The NULL controller is written without blocks, so its failed trigger leaves no {191} either.
    // Its line is still compiled and reported, which makes the third SkipLine.
    EXPECT_EQ(c.records[1].controllers[1].blocks, std::vector<DecodedBlock>{});
    EXPECT_NE(c.output.find("Error StateNo.7 SkipLine:TRIGGER2 = 1 5 \n"), std::string::npos) << c.output;
    EXPECT_EQ(Count(c.output, "SkipLine"), 3u);
}

TEST(StateCompiler, LongLinesHaveNoFixedLimit) {
    // The line grows to over 3200 characters. Each of its 801 ones takes a single word, and the
    // 800 additions one opcode each, 1601 words in all.
    std::string sum = "1";
    for (int i = 0; i < 800; ++i) sum += " + 1";
    const CompiledStateText c = CompileStateText("[Statedef 0]\n[State 0]\ntype = CtrlSet\nvalue = " + sum + "\n");
    ASSERT_EQ(c.records.size(), 2u);
    EXPECT_EQ(c.records[1].controllers[0].blocks.at(0).code.size(), 801u * 1 + 800u);
}
