// StateMessages.cpp -- the readers' message table and its one conversion to Shift-JIS.
#include "converter/StateMessages.h"

#include "compat/ShiftJis.h"

#include <array>
#include <cassert>
#include <cstdio>

namespace {

constexpr const char* kUtf8Texts[] = {
    "未知のセクションがあります。%s\n",                                  // UnknownSection
    "知らないプロパティです。\n",                                        // UnknownProperty
    "= がありません。\n",                                                // MissingEqual
    "この行は変換できませんでした。\n%s\n",                              // LineNotConverted
    "S,C,A,L,Uで指定してください\n",                                     // StateTypeLetters
    "A,I,H,Uで指定してください\n",                                       // MoveTypeLetters
    "S,C,A,N,Uで指定してください\n",                                     // PhysicsLetters
    "知らないStateControlerです。\n",                                    // UnknownController
    "Stateセクション内に複数のTYPEが定義されています。\n",               // SecondType
    "ステート番号が変です。%s\n",                                        // BadStateNumber
    "]がありません。%s\n",                                               // MissingBracket
    "ファイルが開けませんでした。\nファイルが存在するか確認してください。\n",  // CannotOpenStateFile
    "知らないプロパティです。\nこの行は変換できませんでした。\n",        // ConstUnknownProperty
    "Unknown property. I ignored this line.\n",                          // ConstUnknownPropertyEn
    "= がありません。\nnot exist \"=\".\n",                              // ConstMissingEqual
    "パラメータの数が多すぎたり、パラメータの値が変です。\nstrange params\n",  // ConstStrangeParams
    "ファイルが開けませんでした。\nファイルが存在するか確認してください。\n\nfile not found [%s]\n",  // ConstFileNotFound
};
static_assert(std::size(kUtf8Texts) == static_cast<size_t>(StateMsg::Count), "one text per message");

const std::array<std::string, static_cast<size_t>(StateMsg::Count)>& Table() {
    static const auto table = [] {
        std::array<std::string, static_cast<size_t>(StateMsg::Count)> t;
        for (size_t i = 0; i < t.size(); ++i) t[i] = Utf8ToShiftJis(kUtf8Texts[i]);
        return t;
    }();
    return table;
}

}  // namespace

const std::string& StateMessageText(StateMsg id) {
    assert(id < StateMsg::Count);
    return Table()[static_cast<size_t>(id)];
}

namespace {

std::string* capture = nullptr;

// printf of `format` (one "%s") with `argument`, to the capture or to standard output.
void Print(const char* format, const char* argument) {
    if (!capture) {
        std::printf(format, argument);
        return;
    }
    const int n = std::snprintf(nullptr, 0, format, argument);
    if (n <= 0) return;
    const size_t at = capture->size();
    capture->resize(at + static_cast<size_t>(n) + 1);
    std::snprintf(&(*capture)[at], static_cast<size_t>(n) + 1, format, argument);
    capture->resize(at + static_cast<size_t>(n));
}

}  // namespace

void PrintStateMessage(StateMsg id) {
    const std::string& text = StateMessageText(id);
    if (capture) capture->append(text.c_str());
    else std::fputs(text.c_str(), stdout);
}

void PrintStateMessage(StateMsg id, const std::string& argument) {
    Print(StateMessageText(id).c_str(), argument.c_str());
}

void PrintSourceLine(const std::string& line) { Print("%s\n", line.c_str()); }

void CaptureStateMessages(std::string* buffer) { capture = buffer; }
