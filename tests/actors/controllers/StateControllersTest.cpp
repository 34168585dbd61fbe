// Filling the state controller table and running a state through it.
#include "converter/ScriptControllers.h"
#include "engine/actors/controllers/StateControllers.h"
#include "engine/script/ScriptContext.h"
#include "engine/script/StateControllerTable.h"

#include <gtest/gtest.h>

namespace {

// Returns 0 so that it can be told apart from the registered handlers sampled below, which return
// 1 for an empty context.
int Fails(ScriptContext&) { return 0; }

TEST(StateControllers, RegistrationFillsTheTableAndLeavesTheUnhandledRowsEmpty) {
    StateControllerTable table;
    // Filling every slot first means that a null slot after registration was cleared, not just
    // left alone.
    for (auto& h : table.handlers) h = Fails;
    RegisterStateControllers(table);
    for (int number : {scCTRL_NULL, scCTRL_FORCEFEEDBACK, scCTRL_TAGOUT}) {
        ASSERT_NE(table.handlers[number & 0xFF], nullptr) << number;
        ScriptContext context;
        EXPECT_EQ(table.handlers[number & 0xFF](context), 1) << number;
    }
    for (int number = scCTRL_REMAPKEY; number <= scCTRL_DRAWBOX; ++number)
        EXPECT_EQ(table.handlers[number & 0xFF], nullptr) << number;
    EXPECT_EQ(table.handlers[0xFF], nullptr) << "registration starts from an empty table";
}

TEST(StateControllers, RowsOutsideTheHandledRangeAreIgnored) {
    StateControllerTable table;
    const ControllerRow rows[] = {{scCTRL_DRAWBOX, Fails}, {static_cast<ControllerNumber>(768), Fails},
                                  {scCTRL_VARSET, Fails}};
    InstallControllerRows(table, rows);
    EXPECT_EQ(table.handlers[scCTRL_DRAWBOX & 0xFF], nullptr);
    // 768 & 0xFF is 0, so masking the number without checking its range first would put this row
    // into slot 0. Slot 0 staying null shows that the row was dropped.
    EXPECT_EQ(table.handlers[0], nullptr) << "768 would alias 512";
    EXPECT_EQ(table.handlers[scCTRL_VARSET & 0xFF], Fails);
}

}  // namespace
