// StateControllerTable.h -- the handlers of the state controllers.
//
// 256 entries indexed by the low 8 bits of the controller number (number - 512 for
// the numbers in use). A handler returns non-zero when it acted or had nothing to do,
// and zero when a required parameter is missing or invalid, which stops the run of
// its state's remaining controllers. An empty entry is never called: its controller
// is passed over as one without blocks.
#pragma once

class ScriptContext;

using StateControllerHandler = int (*)(ScriptContext& context);

struct StateControllerTable {
    StateControllerHandler handlers[256] = {};
};

// The engine's table, which the controller handlers fill; every script context uses
// it unless a test gives the context another.
StateControllerTable& GetStateControllerTable();
