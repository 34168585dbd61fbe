// How every handler reads its parameters: integer and float reading of each value type,
// missing elements, the walk in ascending id order, and a zero result ending the run.
#include "converter/ScriptControllers.h"
#include "converter/ScriptParams.h"
#include "engine/actors/controllers/ControllerParams.h"
#include "tests/actors/controllers/ControllerCases.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using ControllerConventions = ControllerCaseTest;

TEST_F(ControllerConventions, ValuesElementsWalkOrderAndResults) {
    RunCases({
        // Reading values and elements
        {"an integer read of a float truncates toward zero", "type = ChangeState\nvalue = 2.9", {}, true,
         {{"nextStateNo", 2}, {"stateChanged", 1}}},
        {"also below zero", "type = ChangeState\nvalue = -2.9", {}, true, {{"nextStateNo", -2}, {"stateChanged", 1}}},
        {"a string reads its leading digits", "type = ChangeState\nvalue = \"12abc\"", {}, true,
         {{"nextStateNo", 12}, {"stateChanged", 1}}},
        {"letters alone read 0", "type = ChangeState\nvalue = \"abc\"", {}, true,
         {{"nextStateNo", 0}, {"stateChanged", 1}}},
        {"none reads 0", "type = ChangeState\nvalue = 1 / 0", {}, true, {{"nextStateNo", 0}, {"stateChanged", 1}}},
        {"a float read of a string converts it", "type = VelSet\nx = \"2.5e0x\"", {}, true,
         {{"vel.x", 2.5f}, {"standFriction", 0.75f}, {"crouchFriction", 0.5f}}},
        {"a float read of an int converts it", "type = VelSet\ny = 3", {}, true, {{"vel.y", 3}}},
        {"a flag is any non-zero integer", "type = CtrlSet\nvalue = -3", {{"ctrl", 0}}, true, {{"ctrl", 1}}},
        {"read as an integer first, so 0.5 is clear", "type = CtrlSet\nvalue = 0.5", {}, true, {{"ctrl", 0}}},
        {"an element the line does not give takes its default: the backs stay at their bases",
         "type = Width\nvalue = 5", {{"backWidth", 0}, {"edgeBack", 0}}, true,
         {{"frontWidth", 21}, {"backWidth", 15}, {"edgeFront", 7}, {"edgeBack", 1}}},
        {"an absent parameter takes its default", "type = ScreenBound\nvalue = 1", {}, true,
         {{"moveCameraX", 0}, {"moveCameraY", 0}, {"screenBoundTimer", 1}, {"sysVar66", 1}}},
        // The walk in ascending id order
        {"VALUE (1240) comes after STATETYPE (1228) and wins", "type = StateTypeSet\nvalue = A\nstatetype = C", {},
         true, {{"stateType", 'A'}}},
        {"whatever the source order", "type = StateTypeSet\nstatetype = C\nvalue = A", {}, true, {{"stateType", 'A'}}},
        {"CHANGESTATE written as VALUE, CTRL, ANIM applies all three", "type = ChangeState\nvalue = 5\nctrl = 0\nanim = 5",
         {}, true, {{"nextStateNo", 5}, {"stateChanged", 1}, {"ctrl", 0}, {"action", 5}}},
        {"PERSISTENT and IGNOREHITPAUSE are no VALUE", "type = CtrlSet\npersistent = 1\nignorehitpause = 1",
         {{"ctrl", 0}}, false, {}},
        // A zero result ends the state's run at that controller
        {"CHANGESTATE without VALUE still applies ANIM and CTRL, then the run stops before TURN",
         "type = ChangeState\nanim = 5\nctrl = 0\n[State]\ntype = Turn", {}, false, {{"ctrl", 0}, {"action", 5}}},
        {"a non-zero result goes on to TURN", "type = CtrlSet\nvalue = 0\n[State]\ntype = Turn", {}, true,
         {{"ctrl", 0}, {"facing", -1}}},
    });
}

// A handler receives nothing but the context, so RecordWalk reaches the test's list through this
// pointer. It must be set before a run that uses RecordWalk.
std::vector<int32_t>* gWalked = nullptr;

// Stands in for a controller's handler and notes the ids in the order Walk hands them over,
// ignoring their values. It returns 1 because a zero would end the run and make it report false.
int RecordWalk(ScriptContext& context) {
    ControllerParams(context).Walk([](int32_t id, const ParamValueList&) { gWalked->push_back(id); });
    return 1;
}

TEST_F(ControllerConventions, TheWalkSeesAnimThenCtrlThenValueWhateverTheSourceOrder) {
    // Only the lines of this case matter. Its expectations go unused, since the test calls Run
    // itself and not RunCase.
    ASSERT_TRUE(Convert({{"", "type = ChangeState\nvalue = 5\nctrl = 0\nanim = 5", {}, true, {}}}));
    StateControllerTable recording;
    // The low byte of a controller's id is its index in the handler table.
    recording.handlers[scCTRL_CHANGESTATE & 0xFF] = RecordWalk;
    std::vector<int32_t> walked;
    gWalked = &walked;
    Character& c = MakeCharacter(kFirstCaseState);
    // Run in this fixture leaves the context's table alone, so the recording table set here is the
    // one the state's run uses.
    c.context.controllers = &recording;
    EXPECT_TRUE(Run(c, kFirstCaseState));
    gWalked = nullptr;
    // The source gives VALUE, CTRL, ANIM, the exact reverse, so a walk in source order would fail
    // here.
    EXPECT_EQ(walked, (std::vector<int32_t>{scPARAM_ANIM, scPARAM_CTRL, scPARAM_VALUE}));
}

// No source line makes an omitted value, so the map is built by hand.
TEST_F(ControllerConventions, AnOmittedValueReadsAsZero) {
    // No script is converted: the handlers are called straight from the registered table, with the
    // parameters placed in the context by hand.
    Character& c = MakeCharacter(kFirstCaseState);
    c.vel.x = 4.0f;
    c.context.params.Clear();
    c.context.params.Replace(scPARAM_VALUE).Append(Value::MakeOmitted());
    // The result 1 shows that an omitted VALUE counts as given, since CHANGESTATE without VALUE
    // returns 0. The next state starts at 1000, so the 0 below was really written.
    EXPECT_EQ(GetStateControllerTable().handlers[scCTRL_CHANGESTATE & 0xFF](c.context), 1);
    EXPECT_EQ(c.nextStateNo, 0);
    // Empties the map again so that VELSET is handed X alone, without the VALUE left from the
    // first call.
    c.context.params.Clear();
    c.context.params.Replace(scPARAM_X).Append(Value::MakeOmitted());
    EXPECT_EQ(GetStateControllerTable().handlers[scCTRL_VELSET & 0xFF](c.context), 1);
    EXPECT_EQ(c.vel.x, 0.0f) << "omitted is not none: it is applied, as 0.0";
}

}  // namespace
