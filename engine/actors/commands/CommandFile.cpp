// CommandFile.cpp -- reading command files: modes, key lines, step compilation, filing.
#include "engine/actors/commands/CommandFile.h"

#include "engine/actors/commands/CommandLexer.h"
#include "engine/platform/input/InputState.h"

#include <SDL.h>

#include <cstdlib>
#include <utility>

namespace {

// Turns the lines of a command file into commands with compiled steps, then files each by its last
// step for per-tick matching. ParseLine settles the mode first, then passes the line to the
// [Command] reader or to the plain key reader, which also collects the defaults. A [Command]
// header creates the command that the following lines fill through currentCommand. The index holds
// raw pointers into commandList, so it is built after loading and must be rebuilt if that list
// changes.
constexpr int kDefaultTime = 15;
constexpr int kDefaultBufferTime = 1;

// Key bits a command can be filed under: raw directions, the buttons, s and the
// facing-relative directions.
constexpr uint32_t kFiledBits = 0x3FFu | kInputStart | 0xFF0000u;

// Only A to Z are folded, and whatever follows the prefix is ignored.
bool StartsWithIgnoringCase(const std::string& line, const char* prefix) {
    size_t i = 0;
    for (; prefix[i] != '\0'; ++i) {
        if (i >= line.size()) return false;
        unsigned char a = static_cast<unsigned char>(line[i]);
        unsigned char b = static_cast<unsigned char>(prefix[i]);
        if (a >= 'A' && a <= 'Z') a = a - 'A' + 'a';
        if (b >= 'A' && b <= 'Z') b = b - 'A' + 'a';
        if (a != b) return false;
    }
    return true;
}

bool EqualsIgnoringCase(const std::string& text, const char* word) {
    return StartsWithIgnoringCase(text, word) && text.size() == std::char_traits<char>::length(word);
}

// The first value of the first entry, read as atoi does, else `fallback`.
int DefaultValue(const std::map<std::string, TextParser::Values>& found, int fallback) {
    // Indexing [0] relies on ParseOtherLine never storing an empty value list.
    return found.empty() ? fallback : std::atoi(found.begin()->second[0].c_str());
}

int Clamp(int value, int low, int high) { return value < low ? low : (value > high ? high : value); }

// A decimal number as the standard strtol reads it, kept to its low 16 bits (so 40000
// reads as a negative number).
int16_t ReadDecimal16(const std::string& text) {
    long value = std::strtol(text.c_str(), nullptr, 10);
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<unsigned long>(value) & 0xFFFFu));
}

// What the characters of one element say.
struct ElementFlags {
    bool release = false, hold = false, loose = false, strict = false;
    bool up = false, down = false, forward = false, back = false;
    uint16_t number = 0;
    uint32_t buttons = 0;
};

uint32_t ButtonBit(char c) {
    switch (c) {
        case 'a': return kInputA;
        case 'b': return kInputB;
        case 'c': return kInputC;
        case 'x': return kInputX;
        case 'y': return kInputY;
        case 'z': return kInputZ;
        case 's': return kInputStart;
        default: return 0;
    }
}

ElementFlags ScanElement(const std::string& text) {
    ElementFlags e;
    for (char c : text) {
        switch (c) {
            case '~': e.release = true; break;
            case '/': e.hold = true; break;
            case '$': e.loose = true; break;
            case '>': e.strict = true; break;
            case 'U': e.up = true; break;
            case 'D': e.down = true; break;
            case 'F': e.forward = true; break;
            case 'B': e.back = true; break;
            default:
                if (c >= '0' && c <= '9') {
                    // Digits add up across the whole element: "~30a" goes 3, then 30. The cast
                    // wraps at 16 bits, so 65536 becomes 0 and CompileStep treats it as no number.
                    e.number = static_cast<uint16_t>(e.number * 10 + (c - '0'));
                } else {
                    e.buttons |= ButtonBit(c);  // anything else, "+" included, is ignored
                }
                break;
        }
    }
    return e;
}

bool Rejected(const ElementFlags& e) {
    bool diagonal = (e.up || e.down) && (e.forward || e.back);
    return (e.up && e.down) || (e.forward && e.back) || (e.hold && e.release) ||
           (e.loose && diagonal);
}

// Expects an element that passed Rejected, so at most one vertical and one horizontal flag are
// set. Diagonals are tested before single directions, otherwise "DF" would come out as plain down.
uint32_t DirectionBits(const ElementFlags& e) {
    if (e.loose) {
        if (e.up) return kInputUp;
        if (e.down) return kInputDown;
        if (e.forward) return kInputRight;
        return e.back ? static_cast<uint32_t>(kInputLeft) : 0u;
    }
    if (e.down && e.forward) return kInputDirDF;
    if (e.down && e.back) return kInputDirDB;
    if (e.up && e.forward) return kInputDirUF;
    if (e.up && e.back) return kInputDirUB;
    if (e.up) return kInputDirU;
    if (e.down) return kInputDirD;
    if (e.forward) return kInputDirF;
    return e.back ? static_cast<uint32_t>(kInputDirB) : 0u;
}

// The strict flag is added on top of the base kind: ">~a" gives 1 | 0x80 = 0x81.
int16_t StepKind(const ElementFlags& e) {
    int kind = e.release ? kCommandRelease : (e.hold ? kCommandHold : kCommandPress);
    return static_cast<int16_t>(e.strict ? kind | kCommandStrict : kind);
}

// The lowest bit of `keys` a command can be filed under, or -1.
int FiledBit(uint32_t keys) {
    // One bit is enough for filing, because Recognise still checks all keys of the step. Keys 0x30
    // give bit 4, and the command sits in that list alone.
    uint32_t bits = keys & kFiledBits;
    if (bits == 0) return -1;
    int bit = 0;
    while ((bits & 1u) == 0) {
        bits >>= 1;
        ++bit;
    }
    return bit;
}

// The group numbers must keep the order of the word array in MatchCommands: pressed, released,
// held.
int IndexGroup(int kind) {
    switch (BaseStepKind(kind)) {
        case kCommandRelease: return 1;
        case kCommandHold: return 2;
        default: return 0;
    }
}

}  // namespace

CommandFile::CommandFile() = default;
CommandFile::~CommandFile() = default;

int CommandFile::ParseLine(const std::string& line) {
    // Runs before the line is read, so that a "[Command]" header is already handled in mode 0 and
    // reaches StartCommand.
    UpdateParseMode(line);
    if (parseMode == 1) return 0;
    // The stream reads directly from `line` without a copy, so it must be closed before the
    // caller's string goes away. SDL refuses a buffer of size zero, so an empty line ends at the
    // null check.
    SDL_RWops* stream = SDL_RWFromConstMem(line.data(), static_cast<int>(line.size()));
    if (!stream) return 0;
    CommandLexer lexer;
    lexer.Attach(stream);
    if (parseMode == 0) {
        ParseCommandLine(lexer);
    } else {
        ParseOtherLine(lexer);
    }
    SDL_RWclose(stream);
    return 0;
}

void CommandFile::UpdateParseMode(const std::string& line) {
    if (StartsWithIgnoringCase(line, "[Command]")) {
        parseMode = 0;
    } else if (StartsWithIgnoringCase(line, "[Statedef -1]")) {
        parseMode = 1;
    } else if (!line.empty() && line[0] == '[' && parseMode != 1) {
        parseMode = 2;
    }
}

void CommandFile::StartCommand() {
    if (static_cast<int>(commandList.size()) >= kMaxCommands) {
        currentCommand = nullptr;  // the block's lines are dropped with it
        return;
    }
    auto command = std::make_unique<Command>();
    // The defaults are copied now, so a later [Defaults] value does not change this command. Text
    // without a number reads as 0 and is raised to 1.
    command->time = static_cast<int16_t>(Clamp(DefaultValue(timeDefaults_, kDefaultTime), 1, 1200));
    command->bufferTime =
        static_cast<int16_t>(Clamp(DefaultValue(bufferTimeDefaults_, kDefaultBufferTime), 1, 30));
    // The pointer stays valid as commandList grows, since only the unique_ptr moves and not the
    // command it owns.
    currentCommand = command.get();
    commandList.push_back(std::move(command));
}

void CommandFile::ParseCommandLine(Lexer& lexer) {
    const LexToken& first = lexer.NextToken();
    if (first.kind == kLexSection) {
        if (EqualsIgnoringCase(first.text, "Command")) StartCommand();
        return;
    }
    if (first.kind != kLexWord) return;
    const std::string key = first.text;
    // Key lines before the first [Command] header, or in a block dropped at the limit, stop here.
    if (lexer.NextToken().kind != kLexEquals || !currentCommand) return;
    if (key == "command") {
        // Steps are appended, so a second "command" line in the same block continues the first.
        ParseCommandSteps(lexer);
        return;
    }
    const LexToken& value = lexer.NextToken();
    if (key == "name" && value.kind == kLexQuoted) {
        currentCommand->name = value.text;
    } else if (key == "time" && value.kind == kLexWord) {
        currentCommand->time = ReadDecimal16(value.text);
    } else if (key == "buffer.time" && value.kind == kLexWord) {
        currentCommand->bufferTime = ReadDecimal16(value.text);
    }
}

// Elements are separated by commas; words that follow each other without a comma (as
// in "x + y") make up one element, so blanks inside an element do not matter.
void CommandFile::ParseCommandSteps(Lexer& lexer) {
    const LexToken* token = &lexer.NextToken();
    if (token->kind != kLexWord) return;  // a value of another kind: the line is ignored
    std::string element;
    // For "x + y, a" the words join into "x+y", the comma compiles it, and the end token compiles
    // "a". The element is therefore compiled before the test that leaves the loop. Two commas in a
    // row add no step.
    for (;; token = &lexer.NextToken()) {
        if (token->kind == kLexWord) {
            element += token->text;
            continue;
        }
        if (!element.empty()) CompileStep(element);
        element.clear();
        if (token->kind != kLexComma) break;
    }
    const auto& steps = currentCommand->steps;
    // A lone hold is recognised again on every tick its keys are down. With a buffer of 1 it is
    // active on exactly those ticks, while a longer one would outlast the release. A "buffer.time"
    // line further down the block still replaces this value.
    if (steps.size() == 1 && steps[0].kind == kCommandHold) currentCommand->bufferTime = 1;
}

void CommandFile::ParseOtherLine(Lexer& lexer) {
    const LexToken& first = lexer.NextToken();
    if (first.kind == kLexSection) {
        sectionName = first.text;
        return;
    }
    if (first.kind != kLexWord) return;
    keyName = first.text;
    if (lexer.NextToken().kind != kLexEquals) return;
    Values values = ReadValueList(lexer);
    if (values.empty()) return;
    const std::string key = StoreKey(sectionName, keyName);
    // The default maps are filled before StoreReplace, because the move there may leave `values`
    // empty. Keys keep their spelling, so differently cased ones are separate entries.
    if (EqualsIgnoringCase(key, "Defaults@command.time")) timeDefaults_[key] = values;
    if (EqualsIgnoringCase(key, "Defaults@command.buffer.time")) bufferTimeDefaults_[key] = values;
    StoreReplace(key, std::move(values));
}

bool CommandFile::CompileStep(const std::string& text) {
    if (!currentCommand) return false;
    const ElementFlags e = ScanElement(text);
    // ParseCommandSteps ignores the result, so only this element is lost: "D, UD, a" compiles to D
    // and a.
    if (Rejected(e)) return false;
    CommandStep step;
    step.keys = DirectionBits(e) | e.buttons;
    step.kind = StepKind(e);
    step.count = e.number == 0 ? 1 : e.number;
    std::vector<CommandStep>& steps = currentCommand->steps;
    // A press repeated with the same keys needs a release in between: a, a compiles to
    // press a, strict release a, strict press a.
    bool repeat = !steps.empty() && steps.back().keys == step.keys &&
                  steps.back().kind == step.kind &&
                  (step.kind == kCommandPress || step.kind == kCommandStrictPress);
    // The subtraction cannot wrap, as this check keeps steps at 64 or fewer. A repeated press
    // needs both of its steps to fit: with 63 present it is dropped whole, leaving no release
    // without its press.
    size_t room = static_cast<size_t>(kMaxCommandSteps) - steps.size();
    if (room < (repeat ? 2u : 1u)) return false;
    if (repeat) {
        steps.push_back({kCommandStrictRelease, step.count, step.keys});
        step.kind = kCommandStrictPress;
    }
    steps.push_back(step);
    return true;
}

void CommandFile::BuildCommandIndex() {
    for (auto& list : indexLists) list.clear();
    for (const auto& command : commandList) {
        // Recognise calls steps.back() unguarded, so a command without steps must never enter a
        // list.
        if (command->steps.empty()) continue;
        const CommandStep& last = command->steps.back();
        int bit = FiledBit(last.keys);
        if (bit < 0) continue;  // never recognised
        // A command ending in a release with lowest key bit 4 goes to list 1 * 32 + 4 = 36.
        indexLists[IndexGroup(last.kind) * kIndexBitCount + bit].push_back(command.get());
    }
}

std::unique_ptr<CommandFile> LoadCommandFile(const std::string& path) {
    auto commands = std::make_unique<CommandFile>();
    commands->Load(path);
    commands->BuildCommandIndex();
    return commands;
}
