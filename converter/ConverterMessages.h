// ConverterMessages.h -- the converter's messages, as the Shift-JIS bytes it prints.
//
// The texts are kept as the CP932 bytes they print, each beside its UTF-8 text. Messages with a
// "%s" take one argument; file text is only ever that argument, never the format.
#pragma once

#include <string>

enum class Msg {
    Usage,                // %s: the program's own path
    InputNotFound,        // %s: the first argument
    OutputFailed,         // %s: the output name
    NoCnsInDef,
    CoreCnsNotFound,
    NoStCommonInDef,
    NoCmdInDef,
    ConversionFailed,     // %s: the path that was tried
    Converting,           // %s: the path
    DefCannotOpen,
    UndefinedSection,     // %s: the line
    UnknownInfoProperty,
    DuplicateCmd,
    DuplicateCns,
    DuplicateStCommon,
    DuplicateSt,
    UnknownFilesProperty, // %s: the line
    StringTableHeader,    // %d: the number of strings
    Count
};

// The message's bytes, ready to print (and to use as the format of its one argument).
const std::string& MessageText(Msg id);

// The message as written in UTF-8 (MessageText is its CP932 form).
const char* MessageSourceText(Msg id);

// Prints a message without argument.
void PrintMessage(Msg id);

// Prints a message whose format takes one "%s".
void PrintMessage(Msg id, const std::string& argument);
