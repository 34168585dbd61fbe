// StateControllerTable.cpp -- the engine's controller table.
#include "engine/script/StateControllerTable.h"

StateControllerTable& GetStateControllerTable() {
    static StateControllerTable table;
    return table;
}
