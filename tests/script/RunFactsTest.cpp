// What a run of the states keeps about the acting character -- that the match holds it
// alive, and which character is its root -- lasts only until a controller's handler runs:
// whatever a handler changes, the triggers after it see, in the same list and in the
// lists after it.
#include "converter/ScriptParams.h"
#include "engine/script/StateControllerTable.h"
#include "tests/script/TriggerTestUtil.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using M = TriggerMatch;

// Controller numbers of the test lists and what their handlers do.
constexpr uint16_t kKill = 512;        // kills the acting character
constexpr uint16_t kMoveRoot = 513;    // makes p2 the acting character's root
constexpr uint16_t kRecord = 514;      // only records that it ran
constexpr uint16_t kRecordToo = 515;   // the same, told apart
std::vector<uint16_t> gRan;
Character* gNewRoot = nullptr;

int Act(ScriptContext& c) {
    gRan.push_back(static_cast<uint16_t>(c.ctrlNumber));
    if (c.ctrlNumber == kKill) c.self->Kill();
    if (c.ctrlNumber == kMoveRoot) c.self->root = ObjectHandle(gNewRoot);
    return 1;
}

const Words kTimeAtLeastZero = {scFUNC_TIME, scFUNC_PUSH_INT_ZERO, scFUNC_GTEQ};

Words PowerIs(int32_t power) { return Code({Op(scFUNC_POWER), Int(power), Op(scFUNC_EQ)}); }

DecodedController Ctrl(uint16_t number, const Words& trigger) { return {number, {Block(TriggerLineType(1), trigger)}}; }

// Runs `records` on `self` as one tick's states do (Update), with the acting table.
class FactsRun {
public:
    FactsRun(std::vector<DecodedRecord> records, Character& self) : self_(self) {
        DecodedScript decoded;
        decoded.records = std::move(records);
        EXPECT_TRUE(loaded_.Load(decoded));
        for (auto& handler : table_.handlers) handler = Act;
        gRan.clear();
        saved_ = self.script;
        self.script = &loaded_.script;
        self.context.controllers = &table_;
    }
    ~FactsRun() {
        self_.script = saved_;
        self_.context.controllers = &GetStateControllerTable();
    }
    // One list on its own.
    bool Run(int32_t state) {
        Value stack[64];
        self_.context.stack = stack;
        self_.context.stackCapacity = 64;
        self_.context.self = &self_;
        const bool ok = loaded_.script.RunStateControllers(self_.context, state);
        self_.context.stack = nullptr;
        self_.context.stackCapacity = 0;
        return ok;
    }

private:
    Character& self_;
    LoadedScript loaded_;
    StateControllerTable table_;
    CompiledScript* saved_ = nullptr;
};

}  // namespace

TEST(RunFacts, ACharacterKilledByAHandlerIsGoneForTheTriggersAfterIt) {
    for (const bool kill : {false, true}) {
        M m;
        FactsRun run({StateRecord(-1, {Ctrl(kRecord, kTimeAtLeastZero), Ctrl(kill ? kKill : kRecord, kTimeAtLeastZero),
                                       Ctrl(kRecord, kTimeAtLeastZero)})},
                     *m.p1);
        EXPECT_TRUE(run.Run(-1));
        const std::vector<uint16_t> expected =
            kill ? std::vector<uint16_t>{kRecord, kKill} : std::vector<uint16_t>{kRecord, kRecord, kRecord};
        EXPECT_EQ(gRan, expected) << (kill ? "killed" : "alive");
    }
}

TEST(RunFacts, ARootMovedByAHandlerIsTheRootOfTheTriggersAfterIt) {
    M m;
    m.p1->power = 700;
    m.p2->power = 50;
    gNewRoot = m.p2;
    FactsRun run({StateRecord(-1, {Ctrl(kRecord, PowerIs(700)), Ctrl(kMoveRoot, PowerIs(700)), Ctrl(kRecord, PowerIs(700)),
                                   Ctrl(kRecordToo, PowerIs(50))})},
                 *m.helper);
    EXPECT_TRUE(run.Run(-1));
    EXPECT_EQ(gRan, (std::vector<uint16_t>{kRecord, kMoveRoot, kRecordToo}));
}

// The facts of a tick span its lists: a character killed in -3 runs nothing more in -2
// or -1, though it still counts as alive to the match until the tick ends.
TEST(RunFacts, AKillInOneListIsSeenByTheListsAfterIt) {
    M m;
    FactsRun run({StateRecord(-3, {Ctrl(kRecord, kTimeAtLeastZero), Ctrl(kKill, kTimeAtLeastZero)}),
                  StateRecord(-2, {Ctrl(kRecord, kTimeAtLeastZero)}), StateRecord(-1, {Ctrl(kRecord, kTimeAtLeastZero)})},
                 *m.p1);
    m.p1->Update(0);
    EXPECT_EQ(gRan, (std::vector<uint16_t>{kRecord, kKill}));
}
