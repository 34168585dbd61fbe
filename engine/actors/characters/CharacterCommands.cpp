// CharacterCommands.cpp -- a character's active commands: the tick's matching, the
// COMMAND trigger's test and SETCOMMAND's additions.
#include "engine/actors/characters/Character.h"

#include "engine/actors/commands/CommandFile.h"
#include "engine/platform/system/GameRandom.h"

// Keeps the list of command names that count as active this tick. UpdateCommands refreshes it
// before the states run, and AddCommand appends to it, so names added by a state last at least
// until the next refresh.
void Character::AddCommand(const char* name) {
    if (!commands) return;
    if (name) {
        commands->activeNames.emplace_back(name);
        return;
    }
    const auto& list = commands->commandList;
    if (list.empty()) return;
    // Without a name, one entry of the command list is drawn at random.
    const int pick = GameRandom() % static_cast<int>(list.size());
    commands->activeNames.push_back(list[pick]->name);
}

void Character::UpdateCommands() {
    // A helper shares its maker's command object, so matching here too would work the same list
    // twice in a tick.
    if (!keyControl || GetKind() == kKindHelper || !commands) return;
    commands->playerIndex = inputIndex;
    if (aiFlag) {
        commands->activeNames.clear();
    } else {
        commands->MatchCommands(facing);
    }
}
