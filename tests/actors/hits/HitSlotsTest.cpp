// Hit-by slots, hit overrides and reversal definitions: their controllers compiled by
// the real converter, the attribute match, and which attacks the slots let through.
#include "engine/actors/characters/Character.h"
#include "engine/actors/controllers/StateControllers.h"
#include "engine/actors/hits/HitSlots.h"
#include "tests/actors/controllers/ConvertedStates.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The upper four bits are the type (1 for A, 2 for T, 4 for P) and the lower four the class (1 for
// N, 2 for S, 4 for H). Class 8 in a slot's word stands for any class, so AA is 0x18.
constexpr int32_t kNA = 0x11, kSA = 0x12, kHA = 0x14, kNT = 0x21, kSP = 0x42;

// Copies the words up to the -1 that ends them, so a whole list can be compared at once. The bound
// keeps the loop inside the array if no -1 is found.
std::vector<int32_t> Words(const int32_t (&words)[kSlotAttributeWords]) {
    std::vector<int32_t> out;
    for (int i = 0; i < kSlotAttributeWords && words[i] != -1; ++i) out.push_back(words[i]);
    return out;
}

// The match is one-way: word 0x18 takes attribute 0x11, but word 0x11 does not take attribute
// 0x18. Any class still means one type, so 0x18 misses the throw 0x21.
TEST(HitAttributes, AWordMatchesExactlyOrAsAnyClassOfTheSameType) {
    struct Row { int32_t word, attribute; bool match; } rows[] = {
        {kNA, kNA, true}, {0x18, kNA, true}, {0x18, kHA, true}, {kSA, kNA, false},
        {0x18, kNT, false}, {0x28, 0x24, true}, {0x48, kSP, true}, {kNA, 0x18, false},
    };
    for (const Row& r : rows)
        EXPECT_EQ(AttributeWordMatches(r.word, r.attribute), r.match) << r.word << " " << r.attribute;
}

TEST(HitAttributes, ListsHoldAtMostThirtyOneWords) {
    ParamValueList list;
    for (int i = 0; i < 40; ++i) list.Append(Value::MakeInt(100 + i));
    int32_t words[kSlotAttributeWords];
    // The last argument is the index of the first value to read, so 100 is skipped and the words
    // run from 101. With 39 values left, only 101 to 131 are kept and the final entry holds the
    // -1.
    FillAttributeWords(words, &list, 1);
    const std::vector<int32_t> kept = Words(words);
    ASSERT_EQ(kept.size(), 31u);
    EXPECT_EQ(kept.front(), 101);
    EXPECT_EQ(kept.back(), 131);
    EXPECT_EQ(words[31], -1);
    // A missing list must still write the terminator; otherwise the 31 words from before would
    // remain in force.
    FillAttributeWords(words, nullptr, 0);
    EXPECT_TRUE(Words(words).empty());
    EXPECT_TRUE(AttributeListAccepts(words, kNT)) << "the empty list accepts every attack";
    EXPECT_FALSE(AttributeListMatches(words, kNT)) << "and matches none";
}

// One HITBY or NOTHITBY line and whether attacks then hit a character of each state type.
struct HitByCase {
    const char* what;
    std::string lines;
    int32_t attribute;
    bool s, c, a, l;  // allowed on a standing, crouching, airborne, lying character
};

// Each case is compiled as its own state, run on a new character, and the filled slots are then
// asked about all four state types. A lying character is refused in every case with an active
// slot, even where the attribute does not match a NOTHITBY; only the inactive slot lets it be hit.
TEST(HitBySlots, LetAttacksThroughByStateTypeAndAttribute) {
    RegisterStateControllers();
    // An empty first item, as in ", NA", gives words without letters. NOTHITBY then refuses the
    // matching attack 0x11 in every state type and lets 0x12 through for S, C and A.
    const std::vector<HitByCase> cases = {
        {"HITBY S, C and A without words", "type = HitBy\nvalue = SCA", kNA, true, true, true, false},
        {"NOTHITBY S and A without words", "type = NotHitBy\nvalue = SA", kNA, false, true, false, false},
        {"NOTHITBY words only: a matching attack", "type = NotHitBy\nvalue = , NA", kNA, false, false, false, false},
        {"NOTHITBY words only: another attack", "type = NotHitBy\nvalue = , NA", kSA, true, true, true, false},
        {"HITBY any class of type A: an attack", "type = HitBy\nvalue = SCA, AA", kHA, true, true, true, false},
        {"HITBY any class of type A: a throw", "type = HitBy\nvalue = SCA, AA", kNT, false, false, false, false},
        {"HITBY in slot 1", "type = HitBy\nvalue2 = C", kNA, false, true, false, false},
        {"an inactive slot lets everything through", "type = NotHitBy\nvalue = SCA\ntime = 0", kNA, true, true, true,
         true},
    };
    std::vector<std::string> rows;
    // Keeps the order of the cases, so the index of a case is also the number of the state to run.
    for (const HitByCase& k : cases) rows.push_back(k.lines);
    ConvertedStates states(rows);
    ASSERT_TRUE(states.Ok());
    for (size_t i = 0; i < cases.size(); ++i) {
        const HitByCase& k = cases[i];
        SCOPED_TRACE(k.what);
        // A new character for each case, so that slots filled by an earlier one cannot affect the
        // result.
        Character c;
        ASSERT_TRUE(states.Run(c, static_cast<int>(i)));
        // Both arrays follow the order S, C, A, L and are read with the same index.
        const bool expected[] = {k.s, k.c, k.a, k.l};
        const int32_t types[] = {'S', 'C', 'A', 'L'};
        for (int t = 0; t < 4; ++t)
            EXPECT_EQ(HitBySlotsAllow(c.combat.hitBy, types[t], k.attribute), expected[t]) << char(types[t]);
    }
}

// One character runs all three states in turn, which is what shows that a controller leaves the
// other slot as it was.
TEST(HitBySlots, TheControllersFillTheirSlotWithTimeLettersAndWords) {
    RegisterStateControllers();
    ConvertedStates states({"type = HitBy\nvalue = SC, NA, HT\ntime = 5", "type = NotHitBy\nvalue2 = A",
                            "type = HitBy\ntime = 9"});
    ASSERT_TRUE(states.Ok());
    Character c;
    ASSERT_TRUE(states.Run(c, 0));
    const HitBySlot& slot = c.combat.hitBy[0];
    EXPECT_EQ(slot.mode, kHitByOnly);
    EXPECT_EQ(slot.time, 5);
    // S is 1 and C is 2, which add up to 3.
    EXPECT_EQ(slot.stateLetters, 3);
    EXPECT_EQ(Words(slot.attributes), (std::vector<int32_t>{kNA, 0x24}));
    EXPECT_EQ(c.combat.hitBy[1].time, 0) << "VALUE fills slot 0 only";

    ASSERT_TRUE(states.Run(c, 1));
    EXPECT_EQ(c.combat.hitBy[1].mode, kNotHitBy);
    EXPECT_EQ(c.combat.hitBy[1].time, 1) << "TIME defaults to 1";
    EXPECT_EQ(c.combat.hitBy[1].stateLetters, 4);
    EXPECT_EQ(c.combat.hitBy[0].time, 5) << "VALUE2 leaves slot 0";

    // TIME is 9 here, so a controller that wrote to slot 0 by default would replace the 5.
    ASSERT_TRUE(states.Run(c, 2));
    EXPECT_EQ(c.combat.hitBy[0].time, 5) << "without VALUE or VALUE2 no slot changes";
}

TEST(HitBySlots, AnAllowingHitBySlotEndsTheTestBeforeALaterNotHitBy) {
    HitBySlot slots[kHitBySlots];
    // Both slots are active and name S without words. Slot 1 alone would refuse the attack, so a
    // pass shows that slot 0 settles it first.
    slots[0] = HitBySlot{kHitByOnly, 3, 1, {-1}};
    slots[1] = HitBySlot{kNotHitBy, 3, 1, {-1}};
    EXPECT_TRUE(HitBySlotsAllow(slots, 'S', kNA));
    // Letters 2 are C only. The HITBY slot no longer allows a standing character, so the verdict
    // is a refusal.
    slots[0].stateLetters = 2;  // now it does not allow
    EXPECT_FALSE(HitBySlotsAllow(slots, 'S', kNA));
    slots[1].time = 0;
    EXPECT_FALSE(HitBySlotsAllow(slots, 'S', kNA)) << "an active HITBY that allows nothing refuses";
    // Slot 0 now names C, so the same slots let the attack hit a crouching character.
    EXPECT_TRUE(HitBySlotsAllow(slots, 'C', kNA));
}

// The shortcut that refuses every attack without looking at its attribute: over every
// pair of slots made of these parts, it must never refuse what HitBySlotsAllow lets
// through for some attribute, and for slots without words (whose verdict never depends
// on the attribute) it must refuse exactly when nothing passes.
TEST(HitBySlots, RefusingEveryAttackAgreesWithTheFullTest) {
    const int32_t modes[] = {kHitByOnly, kNotHitBy};
    // No letters, S, C, and S with A (1 + 4). With two modes, two times and three word lists this
    // gives 48 slots, hence 2304 pairs, each tried on four state types.
    const int32_t letterSets[] = {0, 1, 2, 5};
    const int32_t wordSets[][2] = {{-1, -1}, {kNA, -1}, {0x18, -1}};
    std::vector<HitBySlot> parts;
    for (int32_t mode : modes)
        for (int32_t time : {0, 2})
            for (int32_t letters : letterSets)
                for (const auto& words : wordSets) {
                    // Only the first two words are filled in from the set. Each set ends in -1, so
                    // the zeros behind it are not read as words.
                    HitBySlot slot{mode, time, letters, {-1}};
                    slot.attributes[0] = words[0];
                    slot.attributes[1] = words[1];
                    parts.push_back(slot);
                }
    int refusing = 0;
    for (const HitBySlot& first : parts)
        for (const HitBySlot& second : parts) {
            const HitBySlot slots[kHitBySlots] = {first, second};
            for (int32_t type : {'S', 'C', 'A', 'L'}) {
                bool anyPasses = false;
                // Attributes 0 to 0xFF cover every mix of a four-bit type and a four-bit class.
                // The loop stops at the first one that passes, as one is enough to rule out a
                // total refusal.
                for (int32_t attribute = 0; attribute < 0x100 && !anyPasses; ++attribute)
                    anyPasses = HitBySlotsAllow(slots, type, attribute);
                const bool wordless = first.attributes[0] == -1 && second.attributes[0] == -1;
                const bool refuses = HitBySlotsRefuseAll(slots, type);
                // Without words the two answers must agree exactly. With words the shortcut may
                // miss a total refusal, which only costs the full test, but it must not refuse
                // when some attribute passes.
                ASSERT_TRUE(wordless ? refuses == !anyPasses : !(refuses && anyPasses))
                    << "modes " << first.mode << "," << second.mode << " times " << first.time << ","
                    << second.time << " letters " << first.stateLetters << "," << second.stateLetters
                    << " words " << first.attributes[0] << "," << second.attributes[0] << " type "
                    << static_cast<char>(type);
                refusing += refuses ? 1 : 0;
            }
        }
    // Guards the test itself: if few combinations refused everything, the comparison above would
    // say little about the shortcut's refusals.
    EXPECT_GT(refusing, 500) << "the parts make enough slots that refuse everything";
}

// Rows 0 and 1 fill slots 0 and 3. Rows 2 to 5 are each invalid in one way (slot 8, slot -1, no
// state number, no attribute) and must leave the slots' state numbers and times alone while the
// state still runs.
TEST(HitOverrides, TheControllerReplacesOneSlotAndNeedsAttrAndStateNo) {
    RegisterStateControllers();
    ConvertedStates states({
        "type = HitOverride\nattr = SCA\nstateno = 700",
        "type = HitOverride\nslot = 3\nattr = A, SA, HP\nstateno = 710\ntime = 20\nforceair = 2",
        "type = HitOverride\nslot = 8\nattr = SCA\nstateno = 720",
        "type = HitOverride\nslot = -1\nattr = SCA\nstateno = 720",
        "type = HitOverride\nslot = 1\nattr = SCA",
        "type = HitOverride\nslot = 1\nstateno = 720",
    });
    ASSERT_TRUE(states.Ok());
    Character c;
    ASSERT_TRUE(states.Run(c, 0));
    // Refers to the live slot in the array, so its address can later be compared with what
    // FindHitOverride returns.
    const HitOverrideSlot& first = c.combat.hitOverrides[0];
    EXPECT_EQ(first.stateLetters, 7);
    EXPECT_TRUE(Words(first.attributes).empty());
    EXPECT_EQ(first.stateNo, 700);
    EXPECT_EQ(first.time, 1);
    EXPECT_EQ(first.forceAir, 0);

    ASSERT_TRUE(states.Run(c, 1));
    const HitOverrideSlot& third = c.combat.hitOverrides[3];
    // The first item of ATTR gives the letters (A is 4), and the items after it give the words: SA
    // is 0x12 and HP is 0x44.
    EXPECT_EQ(third.stateLetters, 4);
    EXPECT_EQ(Words(third.attributes), (std::vector<int32_t>{kSA, 0x44}));
    EXPECT_EQ(third.stateNo, 710);
    EXPECT_EQ(third.time, 20);
    // The script says 2, but the field is a flag and holds 1.
    EXPECT_EQ(third.forceAir, 1);

    // A copy and not a reference, since the rows below run on the same character and would change
    // a reference along with it.
    const CombatState before = c.combat;
    for (int row = 2; row <= 5; ++row) {
        EXPECT_TRUE(states.Run(c, row)) << "row " << row << " still succeeds";
        for (int s = 0; s < kHitOverrideSlots; ++s) {
            EXPECT_EQ(c.combat.hitOverrides[s].stateNo, before.hitOverrides[s].stateNo) << row << " slot " << s;
            EXPECT_EQ(c.combat.hitOverrides[s].time, before.hitOverrides[s].time) << row << " slot " << s;
        }
    }

    EXPECT_EQ(FindHitOverride(c.combat.hitOverrides, 'S', kNA), &first) << "S, C and A without words: any attack";
    EXPECT_EQ(FindHitOverride(c.combat.hitOverrides, 'A', kHA), &first) << "the first slot in order wins";
    EXPECT_EQ(FindHitOverride(c.combat.hitOverrides, 'L', kNA), nullptr);
    // Ending slot 0 uncovers slot 3. That one needs both its letter and one of its words: A with
    // SA fits, A with NA fails on the word, and S with SA fails on the letter.
    c.combat.hitOverrides[0].time = 0;
    EXPECT_EQ(FindHitOverride(c.combat.hitOverrides, 'A', kSA), &third);
    EXPECT_EQ(FindHitOverride(c.combat.hitOverrides, 'A', kNA), nullptr);
    EXPECT_EQ(FindHitOverride(c.combat.hitOverrides, 'S', kSA), nullptr);
}

// The same character runs all three states, so each run must replace the whole record: what an
// earlier reversal set may not survive when the next one leaves it out.
TEST(ReversalDefs, TheControllerStoresTheRecordAndActivatesIt) {
    RegisterStateControllers();
    ConvertedStates states({"type = ReversalDef\nreversal.attr = SCA, AA",
                            "type = ReversalDef\nreversal.attr = , NA\npausetime = -2, 9\nsparkno = S4\n"
                            "hitsound = 5, 3\np1stateno = -3\np2stateno = 800",
                            "type = ReversalDef"},
                           "[Data]\nsparkno = 2\n");
    ASSERT_TRUE(states.Ok());
    Character c;
    ASSERT_TRUE(states.Run(c, 0));
    // Refers to the record inside the character, so the checks after each later run read the new
    // values.
    const ReversalDef& r = c.combat.reversal;
    EXPECT_EQ(c.combat.reversalActive, 1);
    EXPECT_TRUE(c.combat.hitOwner.Names(&c)) << "the reversing character is credited";
    EXPECT_EQ(r.stateLetters, 7);
    EXPECT_EQ(Words(r.attributes), std::vector<int32_t>{0x18});
    EXPECT_EQ(r.p1Pause, 0);
    EXPECT_EQ(r.p2Pause, 0);
    // With SPARKNO left out, the number comes from the constants passed to the converted states,
    // and the spark counts as common. The S in S4 of the next state clears that flag.
    EXPECT_EQ(r.sparkNo, 2) << "the root's spark";
    EXPECT_EQ(r.sparkCommon, 1);
    EXPECT_EQ(r.hitSoundGroup, -1);
    EXPECT_EQ(r.hitSoundCommon, 0);
    EXPECT_EQ(r.hitSoundNumber, 0);
    // -1 means that no state was given. It differs from the 0 stored for a given state of 0 or
    // less, such as the -3 in the next state.
    EXPECT_EQ(r.p1StateNo, -1);
    EXPECT_EQ(r.p2StateNo, -1);

    ASSERT_TRUE(states.Run(c, 1));
    EXPECT_EQ(r.stateLetters, 0);
    EXPECT_EQ(Words(r.attributes), std::vector<int32_t>{kNA});
    EXPECT_EQ(r.p1Pause, 0) << "a pause below 0 is 0";
    EXPECT_EQ(r.p2Pause, 9);
    EXPECT_EQ(r.sparkNo, 4);
    EXPECT_EQ(r.sparkCommon, 0);
    EXPECT_EQ(r.hitSoundGroup, 5);
    // A sound number without a prefix is marked as common, while a missing sound leaves the flag
    // at 0 and the group at -1.
    EXPECT_EQ(r.hitSoundCommon, 1);
    EXPECT_EQ(r.hitSoundNumber, 3);
    EXPECT_EQ(r.p1StateNo, 0) << "a state of 0 or less is 0";
    EXPECT_EQ(r.p2StateNo, 800);

    ASSERT_TRUE(states.Run(c, 2));
    EXPECT_EQ(r.stateLetters, 0);
    EXPECT_TRUE(Words(r.attributes).empty());
    // The 800 of the previous reversal is gone, which shows that omitted parameters return to
    // their defaults.
    EXPECT_EQ(r.p2StateNo, -1);
    c.combat.Reset();
    EXPECT_EQ(c.combat.reversalActive, 0) << "active until the combat state is reset";
}

}  // namespace
