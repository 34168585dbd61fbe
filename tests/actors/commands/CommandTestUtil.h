// CommandTestUtil.h -- command files from text, for the command tests.
#pragma once

#include "engine/actors/commands/CommandFile.h"

#include <SDL.h>

#include <memory>
#include <string>

// A command file read from `text` as from disk, its commands filed.
inline std::unique_ptr<CommandFile> CommandsFromText(const std::string& text) {
    auto commands = std::make_unique<CommandFile>();
    SDL_RWops* stream = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
    commands->ReadLines(stream);
    SDL_RWclose(stream);
    commands->BuildCommandIndex();
    return commands;
}

// One [Command] block named `name` with the given "command" value and extra lines.
inline std::string CommandBlock(const std::string& name, const std::string& elements,
                                const std::string& extra = "") {
    return "[Command]\nname = \"" + name + "\"\ncommand = " + elements + "\n" + extra;
}
