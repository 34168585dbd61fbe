// ConverterMessages.cpp -- the message table and its one conversion to Shift-JIS.
#include "converter/ConverterMessages.h"

#include <array>
#include <cassert>
#include <cstdio>

namespace {

// Each message as written (UTF-8) and as printed (its CP932 bytes, octal escapes); a
// test checks that the second is the conversion of the first.
struct MessageSource {
    // Only MessageSourceText hands this form out; nothing here prints it. A wording change has to
    // be made in both fields, because neither is computed from the other at run time.
    const char* utf8;
    // Octal escapes end after three digits, so a plain letter can follow as the second byte of a
    // pair: "\203R" is the two bytes 0x83 0x52. A hex escape has no such limit, and "\x83C" would
    // take the C as a further digit. The second byte of a CP932 pair is 0x40 or higher, so it can
    // never be '%' (0x25), and printf finds only the placeholders that were meant.
    const char* sjis;
};

// The rows stand in the order of the Msg enumerators, because the enumerator's value is the index:
// Msg::Usage is 0 and picks the first row, Msg::OutputFailed is 2 and picks the third. A new
// message needs its enumerator and its row at the same position. Line breaks belong to the texts,
// since printing adds none.
constexpr MessageSource kTexts[] = {
    // Usage
    {"Ravelbind ver.20061109\n"
     "%s infile outfile\n"
     "  infile  : コンバートするディレクトリ名を指定\n"
     "  outfile : 出力するファイル名を指定\n"
     "例) ravelbind foo foo.bin > foo.log\n"
     "     fooディレクトリのfoo.defをコンバートして、\n"
     "     foo.binを出力する\n",
     "Ravelbind ver.20061109\n"
     "%s infile outfile\n"
     "  infile  : \203R\203\223\203o\201[\203g\202\267\202\351\203f\203B\203\214\203N\203g\203\212\226\274\202\360\216w\222\350\n"
     "  outfile : \217o\227\315\202\267\202\351\203t\203@\203C\203\213\226\274\202\360\216w\222\350\n"
     "\227\341) ravelbind foo foo.bin > foo.log\n"
     "     foo\203f\203B\203\214\203N\203g\203\212\202\314foo.def\202\360\203R\203\223\203o\201[\203g\202\265\202\304\201A\n"
     "     foo.bin\202\360\217o\227\315\202\267\202\351\n"},
    // InputNotFound
    {"変換するファイルが見つかりませんでした。ファイル名を確認してください。\n"
     "File not found. Please check file name.%s",
     "\225\317\212\267\202\267\202\351\203t\203@\203C\203\213\202\252\214\251\202\302\202\251\202\350\202\334\202\271\202\361\202\305\202\265\202\275\201B\203t\203@\203C\203\213\226\274\202\360\212m\224F\202\265\202\304\202\255\202\276\202\263\202\242\201B\n"
     "File not found. Please check file name.%s"},
    // OutputFailed
    {"出力するファイルを作成できませんでした。\n"
     "ファイル名を確認してください。\n"
     "(ディスク容量に空きがあることを確認してください。ファイルが既に存在している場合は、ファイルが書き込み禁止になっていないかもかくにんしてください。)\n"
     "I can't open/write file.\n"
     "Please check the file name. and Hard disk spase. file atribute, etc.\n"
     "%s",
     "\217o\227\315\202\267\202\351\203t\203@\203C\203\213\202\360\215\354\220\254\202\305\202\253\202\334\202\271\202\361\202\305\202\265\202\275\201B\n"
     "\203t\203@\203C\203\213\226\274\202\360\212m\224F\202\265\202\304\202\255\202\276\202\263\202\242\201B\n"
     "(\203f\203B\203X\203N\227e\227\312\202\311\213\363\202\253\202\252\202\240\202\351\202\261\202\306\202\360\212m\224F\202\265\202\304\202\255\202\276\202\263\202\242\201B\203t\203@\203C\203\213\202\252\212\371\202\311\221\266\215\335\202\265\202\304\202\242\202\351\217\352\215\207\202\315\201A\203t\203@\203C\203\213\202\252\217\221\202\253\215\236\202\335\213\326\216~\202\311\202\310\202\301\202\304\202\242\202\310\202\242\202\251\202\340\202\251\202\255\202\311\202\361\202\265\202\304\202\255\202\276\202\263\202\242\201B)\n"
     "I can't open/write file.\n"
     "Please check the file name. and Hard disk spase. file atribute, etc.\n"
     "%s"},
    // NoCnsInDef
    {"DEFファイルにCNSファイルが定義されていません。",
     "DEF\203t\203@\203C\203\213\202\311CNS\203t\203@\203C\203\213\202\252\222\350\213`\202\263\202\352\202\304\202\242\202\334\202\271\202\361\201B"},
    // CoreCnsNotFound
    {"data\\core.cnsファイルが見つかりません。",
     "data\\core.cns\203t\203@\203C\203\213\202\252\214\251\202\302\202\251\202\350\202\334\202\271\202\361\201B"},
    // NoStCommonInDef
    {"DEFファイルにSTCOMMONファイルが定義されていません。\n"
     "Undefined StCommon\n",
     "DEF\203t\203@\203C\203\213\202\311STCOMMON\203t\203@\203C\203\213\202\252\222\350\213`\202\263\202\352\202\304\202\242\202\334\202\271\202\361\201B\n"
     "Undefined StCommon\n"},
    // NoCmdInDef
    {"DEFファイルにCMDファイルが定義されていません。\n"
     "Undefined Cmd\n",
     "DEF\203t\203@\203C\203\213\202\311CMD\203t\203@\203C\203\213\202\252\222\350\213`\202\263\202\352\202\304\202\242\202\334\202\271\202\361\201B\n"
     "Undefined Cmd\n"},
    // ConversionFailed
    {"%sの変換に失敗しました。",
     "%s\202\314\225\317\212\267\202\311\216\270\224s\202\265\202\334\202\265\202\275\201B"},
    // Converting
    {"%sをコンバートしています\n",
     "%s\202\360\203R\203\223\203o\201[\203g\202\265\202\304\202\242\202\334\202\267\n"},
    // DefCannotOpen
    {"file can't open.\n",
     "file can't open.\n"},
    // UndefinedSection
    {"Undefined Section %s\n",
     "Undefined Section %s\n"},
    // UnknownInfoProperty
    {"知らないプロパティです。\n",
     "\222m\202\347\202\310\202\242\203v\203\215\203p\203e\203B\202\305\202\267\201B\n"},
    // DuplicateCmd
    {"CMDが多重定義されています。２番目以降は無視されます。\n"
     "CMD file already defined. ignore this.\n",
     "CMD\202\252\221\275\217d\222\350\213`\202\263\202\352\202\304\202\242\202\334\202\267\201B\202Q\224\324\226\332\210\310\215~\202\315\226\263\216\213\202\263\202\352\202\334\202\267\201B\n"
     "CMD file already defined. ignore this.\n"},
    // DuplicateCns
    {"CNSが多重定義されています。２番目以降は無視されます。\n"
     "CNS file already defined. ignore this.\n",
     "CNS\202\252\221\275\217d\222\350\213`\202\263\202\352\202\304\202\242\202\334\202\267\201B\202Q\224\324\226\332\210\310\215~\202\315\226\263\216\213\202\263\202\352\202\334\202\267\201B\n"
     "CNS file already defined. ignore this.\n"},
    // DuplicateStCommon
    {"STCOMMONが多重定義されています。２番目以降は無視されます。\n"
     "STCOMMON file already defined. ignore this.\n",
     "STCOMMON\202\252\221\275\217d\222\350\213`\202\263\202\352\202\304\202\242\202\334\202\267\201B\202Q\224\324\226\332\210\310\215~\202\315\226\263\216\213\202\263\202\352\202\334\202\267\201B\n"
     "STCOMMON file already defined. ignore this.\n"},
    // DuplicateSt
    {"STが多重定義されています。２番目以降は無視されます。\n"
     "ST file already defined. ignore this.\n",
     "ST\202\252\221\275\217d\222\350\213`\202\263\202\352\202\304\202\242\202\334\202\267\201B\202Q\224\324\226\332\210\310\215~\202\315\226\263\216\213\202\263\202\352\202\334\202\267\201B\n"
     "ST file already defined. ignore this.\n"},
    // UnknownFilesProperty
    {"知らないプロパティです。無視します。\n"
     "Unkown property I ignored this line.\n"
     "%s\n",
     "\222m\202\347\202\310\202\242\203v\203\215\203p\203e\203B\202\305\202\267\201B\226\263\216\213\202\265\202\334\202\267\201B\n"
     "Unkown property I ignored this line.\n"
     "%s\n"},
    // StringTableHeader
    {"文字列テーブル:%d個\n",
     "\225\266\216\232\227\361\203e\201[\203u\203\213:%d\214\302\n"},
};
// Count stands last in Msg, so its value is the number of messages before it, now 18. A missing or
// surplus row stops the build, but two swapped rows still pass, so the order has to be kept by
// hand.
static_assert(std::size(kTexts) == static_cast<size_t>(Msg::Count), "one text per message");

// Holds the printed texts as std::string objects, so that MessageText can return a reference
// instead of building a string on each call.
const std::array<std::string, static_cast<size_t>(Msg::Count)>& Table() {
    // The lambda runs once, on the first call. The array then stays in place until the program's
    // static objects are destroyed, which keeps the returned references valid between calls.
    static const auto table = [] {
        std::array<std::string, static_cast<size_t>(Msg::Count)> t;
        // The copy ends at the first zero byte, so a text cannot contain one.
        for (size_t i = 0; i < t.size(); ++i) t[i] = kTexts[i].sjis;
        return t;
    }();
    return table;
}

}  // namespace

const char* MessageSourceText(Msg id) {
    // Msg::Count is the size of the table and not a message, so it is no valid argument.
    assert(id < Msg::Count);
    return kTexts[static_cast<size_t>(id)].utf8;
}

// The reference points into the shared table, so callers need not copy the string to keep it.
const std::string& MessageText(Msg id) {
    assert(id < Msg::Count);
    return Table()[static_cast<size_t>(id)];
}

// fputs does not interpret the text: a "%s" in it would come out as those two characters. Messages
// with a placeholder therefore go through the overload with an argument.
void PrintMessage(Msg id) { std::fputs(MessageText(id).c_str(), stdout); }

void PrintMessage(Msg id, const std::string& argument) {
    // The argument is passed as a char pointer, which fits "%s" only. StringTableHeader has "%d"
    // and needs an int, so it cannot be printed through here; its caller has to format MessageText
    // itself. A percent sign inside the argument is printed unchanged.
    std::printf(MessageText(id).c_str(), argument.c_str());
}
