// ConverterMessages.cpp -- the message table and its one conversion to Shift-JIS.
#include "converter/ConverterMessages.h"

#include "compat/ShiftJis.h"

#include <array>
#include <cassert>
#include <cstdio>

namespace {

constexpr const char* kUtf8Texts[] = {
    // Usage
    "Ravelbind ver.20061109\n%s infile outfile\n  infile  : コンバートするディレクトリ名を指定\n"
    "  outfile : 出力するファイル名を指定\n例) ravelbind foo foo.bin > foo.log\n"
    "     fooディレクトリのfoo.defをコンバートして、\n     foo.binを出力する\n",
    // InputNotFound
    "変換するファイルが見つかりませんでした。ファイル名を確認してください。\n"
    "File not found. Please check file name.%s",
    // OutputFailed
    "出力するファイルを作成できませんでした。\nファイル名を確認してください。\n"
    "(ディスク容量に空きがあることを確認してください。ファイルが既に存在している場合は、"
    "ファイルが書き込み禁止になっていないかもかくにんしてください。)\n"
    "I can't open/write file.\nPlease check the file name. and Hard disk spase. file atribute, etc.\n%s",
    // NoCnsInDef
    "DEFファイルにCNSファイルが定義されていません。",
    // CoreCnsNotFound
    "data\\core.cnsファイルが見つかりません。",
    // NoStCommonInDef
    "DEFファイルにSTCOMMONファイルが定義されていません。\nUndefined StCommon\n",
    // NoCmdInDef
    "DEFファイルにCMDファイルが定義されていません。\nUndefined Cmd\n",
    // ConversionFailed
    "%sの変換に失敗しました。",
    // Converting
    "%sをコンバートしています\n",
    // DefCannotOpen
    "file can't open.\n",
    // UndefinedSection
    "Undefined Section %s\n",
    // UnknownInfoProperty
    "知らないプロパティです。\n",
    // DuplicateCmd
    "CMDが多重定義されています。２番目以降は無視されます。\nCMD file already defined. ignore this.\n",
    // DuplicateCns
    "CNSが多重定義されています。２番目以降は無視されます。\nCNS file already defined. ignore this.\n",
    // DuplicateStCommon
    "STCOMMONが多重定義されています。２番目以降は無視されます。\nSTCOMMON file already defined. ignore this.\n",
    // DuplicateSt
    "STが多重定義されています。２番目以降は無視されます。\nST file already defined. ignore this.\n",
    // UnknownFilesProperty
    "知らないプロパティです。無視します。\nUnkown property I ignored this line.\n%s\n",
    // StringTableHeader
    "文字列テーブル:%d個\n",
};
static_assert(std::size(kUtf8Texts) == static_cast<size_t>(Msg::Count), "one text per message");

const std::array<std::string, static_cast<size_t>(Msg::Count)>& Table() {
    static const auto table = [] {
        std::array<std::string, static_cast<size_t>(Msg::Count)> t;
        for (size_t i = 0; i < t.size(); ++i) t[i] = Utf8ToShiftJis(kUtf8Texts[i]);
        return t;
    }();
    return table;
}

}  // namespace

const std::string& MessageText(Msg id) {
    assert(id < Msg::Count);
    return Table()[static_cast<size_t>(id)];
}

void PrintMessage(Msg id) { std::fputs(MessageText(id).c_str(), stdout); }

void PrintMessage(Msg id, const std::string& argument) {
    std::printf(MessageText(id).c_str(), argument.c_str());
}
