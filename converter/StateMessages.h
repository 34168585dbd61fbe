// StateMessages.h -- the messages of the constants and state file readers, as Shift-JIS.
//
// Same rules as the program's messages: each text is kept as its CP932 bytes beside its
// UTF-8 text; file text is only ever the one "%s" argument, never the format.
#pragma once

#include <string>

enum class StateMsg {
    UnknownSection,        // %s: the line
    UnknownProperty,       // state files
    MissingEqual,          // state files
    LineNotConverted,      // %s: the line
    StateTypeLetters,
    MoveTypeLetters,
    PhysicsLetters,
    UnknownController,
    SecondType,
    BadStateNumber,        // %s: the line
    MissingBracket,        // %s: the line
    CannotOpenStateFile,
    ConstUnknownProperty,  // followed by the English line and the source line
    ConstUnknownPropertyEn,
    ConstMissingEqual,     // followed by the source line
    ConstStrangeParams,    // followed by the source line
    ConstFileNotFound,     // %s: the path
    Count
};

const std::string& StateMessageText(StateMsg id);

// The message as written in UTF-8 (StateMessageText is its CP932 form).
const char* StateMessageSourceText(StateMsg id);

void PrintStateMessage(StateMsg id);
void PrintStateMessage(StateMsg id, const std::string& argument);

// Prints `line` followed by a line feed (the echo after a refused constants line).
void PrintSourceLine(const std::string& line);

// While `buffer` is not null, the three functions above append what they would print
// to it instead; null prints again.
void CaptureStateMessages(std::string* buffer);
