// CommandFile.h -- a character's command definitions and its active command names.
//
// Reading: only the [Command] blocks and the [Defaults] keys matter; from [Statedef -1]
// on every line is skipped until the next [Command]. The keys of a [Command] block
// ("name", "command", "time", "buffer.time") are matched with case; [Defaults]
// "command.time" and "command.buffer.time" apply to the commands that follow them.
// Every count taken from the file is bounded: at most kMaxCommands commands of at most
// kMaxCommandSteps steps; further ones are dropped.
//
// Recognition: once per tick MatchCommands tests the commands whose last step happens
// this tick against the input history of `playerIndex`, and rebuilds `activeNames`.
// Searches never look further back than the history holds, so a window above its
// length acts as the history length.
#pragma once

#include "engine/actors/commands/Command.h"
#include "engine/platform/files/TextParser.h"

#include <array>
#include <map>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Lexer;

class CommandFile : public TextParser {
public:
    static constexpr int kMaxCommands = 1024;
    static constexpr int kMaxCommandSteps = 64;
    static constexpr int kIndexGroupCount = 3;  // press, release, hold
    static constexpr int kIndexBitCount = 32;   // one list per key bit in each group

    CommandFile();
    ~CommandFile() override;

    // One line of the file (comments already removed). Returns 0 always.
    int ParseLine(const std::string& line) override;

    // Compiles one comma-separated element of a "command" line and appends it to the
    // current command. False when there is no current command, the element is
    // rejected (U with D, F with B, "/" with "~", "$" with a diagonal) or the command
    // has no room left.
    bool CompileStep(const std::string& text);

    // Files every command with steps under its last step's group and lowest key bit.
    // Rebuilds the lists from scratch.
    void BuildCommandIndex();

    // Per-tick recognition: sets the facing of the player's input state, tests the
    // commands filed under this tick's pressed, released and held bits, and rebuilds
    // `activeNames` (counting every active command down by one).
    void MatchCommands(int facing);

    // `name` equals an active name, byte for byte.
    bool IsActive(std::string_view name) const {
        for (const std::string& active : activeNames)
            if (active == name) return true;
        return false;
    }

    // The index list of a group (0 press, 1 release, 2 hold) and key bit 0..31.
    const std::vector<Command*>& IndexList(int group, int bit) const {
        return indexLists[group * kIndexBitCount + bit];
    }

    std::vector<std::unique_ptr<Command>> commandList;  // file order
    Command* currentCommand = nullptr;  // the command the lines being read belong to
    std::array<std::vector<Command*>, kIndexGroupCount * kIndexBitCount> indexLists;
    std::vector<std::string> activeNames;  // this tick's active commands
    int parseMode = 0;    // 0 in a [Command] block, 1 after [Statedef -1], 2 elsewhere
    int playerIndex = 0;  // input slot whose history is matched (0 or 1)
    std::string sectionName;  // section of the plain key lines of other sections
    std::string keyName;

private:
    // The entries whose keys are "Defaults@command.time" and "Defaults@command.buffer.time"
    // without regard to case, in byte order like `entries`: their first is what a lookup
    // finds, so a new command reads its defaults without scanning every entry.
    std::map<std::string, Values> timeDefaults_;
    std::map<std::string, Values> bufferTimeDefaults_;

    void UpdateParseMode(const std::string& line);
    void StartCommand();
    void ParseCommandLine(Lexer& lexer);
    void ParseCommandSteps(Lexer& lexer);
    void ParseOtherLine(Lexer& lexer);
    bool Recognise(const Command& command, int player) const;
};

// Tests one step against the history of `player` at `framesBack` (0: this tick) with
// the command's window `window` (ticks). A release step with a count above 1 also
// needs its keys held for count - 1 frames from two frames before it, all inside the
// window. Strict kinds allow no other key of the same form in the tested frames.
bool MatchCommandStep(const CommandStep& step, int player, int framesBack, int window);

// The window actually searched: `time`, but never beyond the input history.
int CommandSearchWindow(int time);

// Reads a command file (through the archive registry, else the file system) and files
// its commands. A file that cannot be opened gives a command file without commands.
std::unique_ptr<CommandFile> LoadCommandFile(const std::string& path);
