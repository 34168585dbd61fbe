// NumberingTest.cpp -- the numbering lists: sizes, highest numbers, and consistency.
#include "converter/ScriptConstantKeys.h"
#include "converter/ScriptControllers.h"
#include "converter/ScriptFormat.h"
#include "converter/ScriptKeywordValues.h"
#include "converter/ScriptOpcodes.h"
#include "converter/ScriptParams.h"
#include "converter/ScriptSelectors.h"
#include "converter/TriggerKeywords.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

// Holds the converter's numbering tables to literal counts and numbers, so that a row added,
// dropped or renumbered by accident shows up as a failure. NamesOf puts a table's names in a set,
// where duplicates collapse, and LastNumber supplies the highest number; the first test compares
// both with fixed figures. Later tests check how tables refer to each other, which rows can be
// reached by index, and what lookups return for unlisted input. The last test reads the numbering
// headers as text to check their includes.
template <typename Row, size_t N>
std::set<std::string> NamesOf(const Row (&table)[N]) {
    std::set<std::string> names;
    for (const Row& row : table) names.insert(row.name);
    return names;
}

// Takes the last row's number as the highest, which holds as long as the table is in ascending
// order.
template <typename Row, size_t N>
int LastNumber(const Row (&table)[N]) {
    return table[N - 1].number;
}

}  // namespace

TEST(Numbering, ListSizesAndHighestNumbers) {
    struct Case {
        const char* list;
        size_t count;
        size_t distinctNames;
        int highest;
    };
    const Case cases[] = {
        {"opcodes", std::size(kOpcodeTable), NamesOf(kOpcodeTable).size(), LastNumber(kOpcodeTable)},
        {"constants keys", std::size(kConstantKeyTable), NamesOf(kConstantKeyTable).size(),
         LastNumber(kConstantKeyTable)},
        {"trigger keywords", std::size(kTriggerKeywordTable), NamesOf(kTriggerKeywordTable).size(),
         LastNumber(kTriggerKeywordTable)},
        {"controllers", std::size(kControllerTable), NamesOf(kControllerTable).size(),
         LastNumber(kControllerTable)},
        {"controller params", std::size(kControllerParamTable), NamesOf(kControllerParamTable).size(),
         LastNumber(kControllerParamTable)},
        {"statedef params", std::size(kStatedefParamTable), NamesOf(kStatedefParamTable).size(),
         LastNumber(kStatedefParamTable)},
        {"CONST ids", std::size(kConstIdTable), NamesOf(kConstIdTable).size(), LastNumber(kConstIdTable)},
        {"GETHITVAR selectors", std::size(kGetHitVarTable), NamesOf(kGetHitVarTable).size(),
         LastNumber(kGetHitVarTable)},
    };
    // Both arrays match cases by position, so a list added above needs its figures at the same
    // place in each. 241 opcodes with a highest number of 240 fit a numbering from 0 without gaps,
    // while 148 trigger keywords reach 403, so there a number is not a row index.
    const size_t expectedCount[] = {241, 46, 148, 98, 244, 16, 58, 36};
    const int expectedHighest[] = {240, 45, 403, 609, 1267, 783, 57, 35};
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].list);
        EXPECT_EQ(cases[i].count, expectedCount[i]);
        EXPECT_EQ(cases[i].distinctNames, cases[i].count) << "a name is listed twice";
        EXPECT_EQ(cases[i].highest, expectedHighest[i]);
    }
}

TEST(Numbering, ConstantSlotsAreFilledOnceByTypedRuns) {
    // A key may fill several slots, which is how 46 keys add up to 58.
    int slots = 0;
    for (const ConstantKeyInfo& key : kConstantKeyTable) slots += key.slotCount;
    EXPECT_EQ(slots, 58);
    EXPECT_EQ(slots, kConstIdCount);
    // The key FALL.DEFENCE_UP fills the slot CONST reads as DATA.FALL.DEFENCE_MUL.
    const ConstantKeyInfo* fall = FindRowByName(kConstantKeyTable, "FALL.DEFENCE_UP");
    // Stops the test here if the key is missing, before the pointer is used below.
    ASSERT_NE(fall, nullptr);
    EXPECT_EQ(fall->firstSlot, scCONST_DATA_FALL_DEFENCE_MUL);
    EXPECT_EQ(fall->type, SlotType::Float);
    // Two-slot keys expose their second slot under the .RES / .Y / .FRONT names.
    EXPECT_EQ(kConstantKeyTable[scCONSTKEY_SPARKNO].firstSlot + 1, scCONST_DATA_SPARKNO_RES);
    // Indexing the table by key number relies on each of these keys standing in the row of its own
    // number.
    EXPECT_EQ(kConstantKeyTable[scCONSTKEY_RUNJUMP_FWD].firstSlot + 1, scCONST_VELOCITY_RUNJUMP_FWD_Y);
    EXPECT_EQ(kConstantKeyTable[scCONSTKEY_YACCEL].firstSlot, scCONST_MOVEMENT_YACCEL);
}

TEST(Numbering, NumbersTheFormatDependsOn) {
    // Anchors the compiled files and the engine's dispatch rely on.
    EXPECT_EQ(scCTRL_CHANGESTATE, 529);
    EXPECT_EQ(scCTRL_NULL, 558);
    EXPECT_EQ(scCTRL_STOPMUSIC, 605);
    EXPECT_EQ(scSTATEDEF_TYPE, 779);
    EXPECT_EQ(scPARAM_VALUE, 1240);
    EXPECT_EQ(scPARAM_PERSISTENT, 1174);
    EXPECT_EQ(scPARAM_IGNOREHITPAUSE, 1127);
    EXPECT_EQ(scPARAM_PROJHITANIM, 1187);
    EXPECT_EQ(scFUNC_PUSH_STRING, 205);
    EXPECT_EQ(scFUNC_REDIR_PLAYER, 226);
    EXPECT_EQ(scTRIGGER_STATETIME, 354);
    EXPECT_EQ(scTRIGGER_AILEVEL, 403);
    // The opcode number is used as the row index, so a row inserted out of order would bring up
    // another name here.
    EXPECT_STREQ(kOpcodeTable[scFUNC_PUSH_OMITTED].name, "scFUNC_PUSH_OMITTED");
    EXPECT_EQ(TriggerLineType(30), 34);
    // 241 is the first number past the highest opcode, 240, and must find no row.
    EXPECT_EQ(FindOpcode(241), nullptr);
    // The end word must stay outside the controller numbers, or the two could be mistaken for each
    // other.
    EXPECT_FALSE(IsControllerNumber(kEndWord));
}

TEST(Numbering, InlineOperandWords) {
    // Counts the opcodes that have operands, not the operand words: each comparison adds 0 or 1.
    int withOperands = 0;
    for (const OpcodeInfo& op : kOpcodeTable) withOperands += op.inlineWords > 0;
    EXPECT_EQ(withOperands, 37);
    // Samples of the widths 0, 1 and 2. A 32-bit integer or a float takes two 16-bit words, and a
    // reader that skipped the wrong number would take an operand for the next opcode.
    const std::pair<int, int> cases[] = {
        {scFUNC_PUSH_INT16, 1}, {scFUNC_PUSH_INT32, 2}, {scFUNC_PUSH_FLOAT, 2},   {scFUNC_GETSTAGEVAR, 2},
        {scFUNC_HITDEFATTR, 2}, {scFUNC_MOTIFNAME_NOTEQ, 1}, {scFUNC_TIMEMOD, 1}, {scFUNC_RANDOMPICK, 1},
        {scFUNC_ANIMELEM_1OP, 0}, {scFUNC_PROJHIT, 0},    {scFUNC_ADD, 0},
    };
    for (const auto& [op, words] : cases) EXPECT_EQ(kOpcodeTable[op].inlineWords, words) << op;
}

TEST(Numbering, RedirectionOpcodesCoverEveryKindOnce) {
    std::set<int> kinds;
    for (const RedirectionInfo& r : kRedirectionTable) {
        kinds.insert(r.kind);
        // Opcodes that take an id must be numbered from scFUNC_REDIR_HELPER_ID upwards and the
        // others below it, so a new redirection has to go on the matching side.
        EXPECT_EQ(r.takesId, r.opcode >= scFUNC_REDIR_HELPER_ID) << r.word;
    }
    EXPECT_EQ(kinds.size(), 13u);
    // Self has no row of its own, so the 13 kinds are counted without it.
    EXPECT_EQ(kinds.count(kRedirectSelf), 0u);
    ASSERT_NE(FindRedirectionByOpcode(scFUNC_REDIR_PARTNER), nullptr);
    EXPECT_EQ(FindRedirectionByOpcode(scFUNC_REDIR_PARTNER)->kind, kRedirectPartner);
}

TEST(Numbering, KeywordValueLookups) {
    // The last argument is what an unlisted word returns, so -1 in these rows means not found.
    // ADDA shows that sharing its first letters with the listed ADD1 is not enough.
    EXPECT_EQ(KeywordValueOr(kAnimTypeWords, "MIDDLE", -1), 1);
    EXPECT_EQ(KeywordValueOr(kAnimTypeWords, "HEAVY", -1), -1);
    EXPECT_EQ(KeywordValueOr(kTransWords, "ADD1", -1), 4);
    EXPECT_EQ(KeywordValueOr(kTransWords, "ADDA", -1), -1);
    // The value is a single bit, 1 shifted left by 20, and the fallback 0 sets no flag.
    EXPECT_EQ(KeywordValueOr(kAssertSpecialFlags, "NOKO", 0), 0x100000);
    EXPECT_EQ(KeywordValueOr(kBindPosWords, "HEAD", kBindPosOther), 2);
}

// The engine includes the numbering headers on their own: they may include only each
// other, the header-only bounded reader and the standard library.
TEST(Numbering, HeadersStandAlone) {
    // This list names both the files to scan and the includes they may use, so a new numbering
    // header has to be added here.
    const char* headers[] = {"NumberingTable.h",    "ScriptOpcodes.h",    "ScriptControllers.h",
                             "ScriptParams.h",      "ScriptConstantKeys.h", "ScriptSelectors.h",
                             "ScriptKeywordValues.h", "TriggerKeywords.h", "ScriptFormat.h"};
    std::set<std::string> allowed;
    for (const char* h : headers) allowed.insert(std::string("converter/") + h);
    allowed.insert("compat/ByteReader.h");
    for (const char* h : headers) {
        std::ifstream in(std::string(QM_SOURCE_DIR) + "/converter/" + h);
        // Without this check a header that cannot be opened would yield no lines and pass.
        ASSERT_TRUE(in) << h;
        std::string line;
        while (std::getline(in, line)) {
            // Looks only at lines that begin with exactly this text, which leaves out includes in
            // angle brackets.
            if (line.rfind("#include \"", 0) != 0) continue;
            // The prefix is 10 characters long, so the name starts at 10. For
            // "converter/ScriptParams.h" the closing quote is at 34, which gives a length of 24.
            const std::string target = line.substr(10, line.find('"', 10) - 10);
            EXPECT_TRUE(allowed.count(target)) << h << " includes " << target;
        }
    }
}
