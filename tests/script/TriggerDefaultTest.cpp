// What every character trigger gives when it has no subject: redirected to nobody (with
// and without a redirection argument) and outside a match.
#include "tests/script/TriggerTestUtil.h"

#include <gtest/gtest.h>

namespace {

struct DefaultRow {
    const char* trigger;
    Expect result;
};

// One row per trigger opcode (two for the forms that share one); the camera and
// resolution triggers read no character and give their values.
const std::vector<DefaultRow>& DefaultRows() {
    static const std::vector<DefaultRow> rows = {
        {"alive", IsNone()},
        {"command = \"x\"", IsNone()},
        {"command != \"x\"", IsNone()},
        {"const(data.life)", IsNone()},
        {"const(data.fall.defence_mul)", IsNone()},
        {"ctrl", IsNone()},
        {"facing", IsNone()},
        {"fvar(1)", IsFloat(0.0)},
        {"fvar(\"name\")", IsFloat(0.0)},
        {"id", IsNone()},
        {"ishelper", IsNone()},
        {"ishelper(7)", IsNone()},
        {"life", IsNone()},
        {"lifemax", IsNone()},
        {"movetype = A", IsNone()},
        {"movetype != A", IsNone()},
        {"numexplod", IsNone()},
        {"numexplod(1)", IsNone()},
        {"numhelper", IsNone()},
        {"numhelper(7)", IsNone()},
        {"palno", IsNone()},
        {"power", IsNone()},
        {"powermax", IsNone()},
        {"prevstateno", IsNone()},
        {"stateno", IsNone()},
        {"statetype = S", IsNone()},
        {"statetype != S", IsNone()},
        {"sysfvar(1)", IsNone()},
        {"sysvar(1)", IsNone()},
        {"time", IsNone()},
        {"statetime", IsNone()},
        {"timemod = 4, 3", IsNone()},
        {"var(1)", IsInt(0)},
        {"var(\"name\")", IsInt(0)},
        {"vel x", IsNone()},
        {"vel y", IsNone()},
        {"vel z", IsNone()},
        {"physics = S", IsNone()},
        {"physics != S", IsNone()},
        {"assertspecial(noshadow)", IsNone()},
        {"isai", IsNone()},
        {"playingsnd(1)", IsNone()},
        {"anim", IsNone()},
        {"animelem = 1", IsNone()},
        {"animelem = 1, >= 0", IsNone()},
        {"animelem(10) = 1", IsNone()},
        {"animelemno(0)", IsNone()},
        {"animelemtime(1)", IsNone()},
        {"animexist(10)", IsNone()},
        {"selfanimexist(10)", IsNone()},
        {"animtime", IsNone()},
        {"spriteno", IsInt(-1)},
        {"groupno", IsInt(-1)},
        {"backedgebodydist", IsNone()},
        {"backedgedist", IsNone()},
        {"frontedgebodydist", IsNone()},
        {"frontedgedist", IsNone()},
        {"p2bodydist x", IsNone()},
        {"p2bodydist y", IsNone()},
        {"p2bodydist z", IsNone()},
        {"p2dist x", IsNone()},
        {"p2dist y", IsNone()},
        {"p2dist z", IsNone()},
        {"parentdist x", IsNone()},
        {"parentdist y", IsNone()},
        {"parentdist z", IsNone()},
        {"rootdist x", IsNone()},
        {"rootdist y", IsNone()},
        {"rootdist z", IsNone()},
        {"pos x", IsNone()},
        {"pos y", IsNone()},
        {"pos z", IsNone()},
        {"screenpos x", IsNone()},
        {"screenpos y", IsNone()},
        {"camera x", IsFloat(0.0)},
        {"camera y", IsFloat(0.0)},
        {"camera z", IsFloat(0.0)},
        {"resolutionsize x", IsInt(320)},
        {"resolutionsize y", IsInt(240)},
        {"resolutionsize z", IsInt(256)},
    };
    return rows;
}

// Runs every row behind `prefix` on p1 of a match (or, without `inMatch`, on a character
// of no match) and checks that the block leaves exactly the default: a redirection's
// argument is popped as well.
void CheckDefaults(const std::string& prefix, bool inMatch) {
    for (const DefaultRow& row : DefaultRows()) {
        const std::string source = prefix + row.trigger;
        SCOPED_TRACE(source);
        const CompiledTrigger trigger = CompileTrigger(source);
        ASSERT_TRUE(trigger.code.has_value()) << "the converter refused it";
        BlockRun run;
        if (inMatch) {
            TriggerMatch m;
            run = m.Run(trigger, m.p1);
        } else {
            ResetCamera();
            Character alone;
            CodeRunner runner(trigger.strings);
            run = runner.Run(*trigger.code, &alone);
        }
        ASSERT_TRUE(run.ok);
        ASSERT_EQ(run.stack.size(), 1u);
        EXPECT_TRUE(Matches(run.stack[0], row.result));
    }
}

}  // namespace

TEST(TriggerDefaults, RedirectedToNobody) {
    CheckDefaults("parent, ", true);  // a player has no parent
}

TEST(TriggerDefaults, RedirectedByIdToNobody) {
    CheckDefaults("helper(99), ", true);
    CheckDefaults("player(9), ", true);
}

TEST(TriggerDefaults, OutsideAMatch) {
    CheckDefaults("", false);
}
