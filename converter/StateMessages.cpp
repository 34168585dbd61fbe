// StateMessages.cpp -- the readers' message table and its one conversion to Shift-JIS.
#include "converter/StateMessages.h"

#include <array>
#include <cassert>
#include <cstdio>

namespace {

// Each message as written (UTF-8) and as printed (its CP932 bytes, octal escapes); a
// test checks that the second is the conversion of the first.
struct MessageSource {
    const char* utf8;
    const char* sjis;
};

// StateMsg values index this table directly, so the rows must stand in the enum's order. The
// static_assert after the table catches a missing or extra row, but not two rows that changed
// places. An octal escape takes at most three digits, so a plain character may follow it directly:
// "\222m" is the byte 0x92 and then the letter m, which together form one double-byte character.
constexpr MessageSource kTexts[] = {
    // UnknownSection
    {"未知のセクションがあります。%s\n",
     "\226\242\222m\202\314\203Z\203N\203V\203\207\203\223\202\252\202\240\202\350\202\334\202\267\201B%s\n"},
    // UnknownProperty
    {"知らないプロパティです。\n",
     "\222m\202\347\202\310\202\242\203v\203\215\203p\203e\203B\202\305\202\267\201B\n"},
    // MissingEqual
    {"= がありません。\n",
     "= \202\252\202\240\202\350\202\334\202\271\202\361\201B\n"},
    // LineNotConverted
    {"この行は変換できませんでした。\n"
     "%s\n",
     "\202\261\202\314\215s\202\315\225\317\212\267\202\305\202\253\202\334\202\271\202\361\202\305\202\265\202\275\201B\n"
     "%s\n"},
    // StateTypeLetters
    {"S,C,A,L,Uで指定してください\n",
     "S,C,A,L,U\202\305\216w\222\350\202\265\202\304\202\255\202\276\202\263\202\242\n"},
    // MoveTypeLetters
    {"A,I,H,Uで指定してください\n",
     "A,I,H,U\202\305\216w\222\350\202\265\202\304\202\255\202\276\202\263\202\242\n"},
    // PhysicsLetters
    {"S,C,A,N,Uで指定してください\n",
     "S,C,A,N,U\202\305\216w\222\350\202\265\202\304\202\255\202\276\202\263\202\242\n"},
    // UnknownController
    {"知らないStateControlerです。\n",
     "\222m\202\347\202\310\202\242StateControler\202\305\202\267\201B\n"},
    // SecondType
    {"Stateセクション内に複数のTYPEが定義されています。\n",
     "State\203Z\203N\203V\203\207\203\223\223\340\202\311\225\241\220\224\202\314TYPE\202\252\222\350\213`\202\263\202\352\202\304\202\242\202\334\202\267\201B\n"},
    // BadStateNumber
    {"ステート番号が変です。%s\n",
     "\203X\203e\201[\203g\224\324\215\206\202\252\225\317\202\305\202\267\201B%s\n"},
    // MissingBracket
    {"]がありません。%s\n",
     "]\202\252\202\240\202\350\202\334\202\271\202\361\201B%s\n"},
    // CannotOpenStateFile
    {"ファイルが開けませんでした。\n"
     "ファイルが存在するか確認してください。\n",
     "\203t\203@\203C\203\213\202\252\212J\202\257\202\334\202\271\202\361\202\305\202\265\202\275\201B\n"
     "\203t\203@\203C\203\213\202\252\221\266\215\335\202\267\202\351\202\251\212m\224F\202\265\202\304\202\255\202\276\202\263\202\242\201B\n"},
    // ConstUnknownProperty
    {"知らないプロパティです。\n"
     "この行は変換できませんでした。\n",
     "\222m\202\347\202\310\202\242\203v\203\215\203p\203e\203B\202\305\202\267\201B\n"
     "\202\261\202\314\215s\202\315\225\317\212\267\202\305\202\253\202\334\202\271\202\361\202\305\202\265\202\275\201B\n"},
    // ConstUnknownPropertyEn
    {"Unknown property. I ignored this line.\n",
     "Unknown property. I ignored this line.\n"},
    // ConstMissingEqual
    {"= がありません。\n"
     "not exist \"=\".\n",
     "= \202\252\202\240\202\350\202\334\202\271\202\361\201B\n"
     "not exist \"=\".\n"},
    // ConstStrangeParams
    {"パラメータの数が多すぎたり、パラメータの値が変です。\n"
     "strange params\n",
     "\203p\203\211\203\201\201[\203^\202\314\220\224\202\252\221\275\202\267\202\254\202\275\202\350\201A\203p\203\211\203\201\201[\203^\202\314\222l\202\252\225\317\202\305\202\267\201B\n"
     "strange params\n"},
    // ConstFileNotFound
    {"ファイルが開けませんでした。\n"
     "ファイルが存在するか確認してください。\n"
     "\n"
     "file not found [%s]\n",
     "\203t\203@\203C\203\213\202\252\212J\202\257\202\334\202\271\202\361\202\305\202\265\202\275\201B\n"
     "\203t\203@\203C\203\213\202\252\221\266\215\335\202\267\202\351\202\251\212m\224F\202\265\202\304\202\255\202\276\202\263\202\242\201B\n"
     "\n"
     "file not found [%s]\n"},
};
static_assert(std::size(kTexts) == static_cast<size_t>(StateMsg::Count), "one text per message");

// The printed strings are built on the first call and then live until the program ends, so the
// references handed out by StateMessageText stay valid. Building them inside the function also
// keeps them independent of the order in which other static objects are initialized.
const std::array<std::string, static_cast<size_t>(StateMsg::Count)>& Table() {
    static const auto table = [] {
        std::array<std::string, static_cast<size_t>(StateMsg::Count)> t;
        for (size_t i = 0; i < t.size(); ++i) t[i] = kTexts[i].sjis;
        return t;
    }();
    return table;
}

}  // namespace

const char* StateMessageSourceText(StateMsg id) {
    // The assert is gone when NDEBUG is defined, so callers must pass a real message id; Count is
    // the number of rows and not a message.
    assert(id < StateMsg::Count);
    return kTexts[static_cast<size_t>(id)].utf8;
}

const std::string& StateMessageText(StateMsg id) {
    assert(id < StateMsg::Count);
    return Table()[static_cast<size_t>(id)];
}

namespace {

// The buffer belongs to the caller. It must outlive the capture, and capturing must be ended with
// null before the string is destroyed; ConvertStateFile does this around the reading of the file.
std::string* capture = nullptr;

// printf of `format` (one "%s") with `argument`, to the capture or to standard output.
void Print(const char* format, const char* argument) {
    if (!capture) {
        std::printf(format, argument);
        return;
    }
    // A first pass with no buffer only measures: the result is the length of the formatted text
    // without its terminating NUL.
    const int n = std::snprintf(nullptr, 0, format, argument);
    // A negative result is a formatting error and zero means there is nothing to add; either way
    // the capture stays as it was.
    if (n <= 0) return;
    const size_t at = capture->size();
    // The extra character is room for the NUL that snprintf writes, and the last resize cuts it
    // off again. With 10 characters captured and n = 5, the string grows to 16, the text fills
    // positions 10 to 14, the NUL lands on 15, and the final size is 15.
    capture->resize(at + static_cast<size_t>(n) + 1);
    std::snprintf(&(*capture)[at], static_cast<size_t>(n) + 1, format, argument);
    capture->resize(at + static_cast<size_t>(n));
}

}  // namespace

void PrintStateMessage(StateMsg id) {
    // The text is written as it stands and not used as a format, so a message with "%s" must go
    // through the overload with an argument, or the "%s" itself would be printed.
    const std::string& text = StateMessageText(id);
    if (capture) capture->append(text.c_str());
    else std::fputs(text.c_str(), stdout);
}

void PrintStateMessage(StateMsg id, const std::string& argument) {
    Print(StateMessageText(id).c_str(), argument.c_str());
}

void PrintSourceLine(const std::string& line) { Print("%s\n", line.c_str()); }

// Only the pointer changes: text already in the buffer is kept, and new messages are added after
// it.
void CaptureStateMessages(std::string* buffer) { capture = buffer; }
