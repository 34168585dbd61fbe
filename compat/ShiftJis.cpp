// ShiftJis.cpp -- Shift-JIS conversion through iconv.
#include "compat/ShiftJis.h"

#include <iconv.h>

#include <cerrno>

namespace {

// Converts with iconv, replacing each unconvertible input byte with "?".
std::string Convert(const char* to, const char* from, const std::string& text) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return text;
    std::string out;
    char buffer[256];
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    while (inLeft > 0) {
        char* dst = buffer;
        size_t dstLeft = sizeof buffer;
        size_t r = iconv(cd, &in, &inLeft, &dst, &dstLeft);
        out.append(buffer, dst - buffer);
        if (r == static_cast<size_t>(-1) && errno != E2BIG) {
            out += '?';  // EILSEQ or EINVAL: skip one byte and go on
            ++in;
            --inLeft;
        }
    }
    iconv_close(cd);
    return out;
}

}  // namespace

std::string Utf8ToShiftJis(const std::string& utf8) { return Convert("CP932", "UTF-8", utf8); }

std::string ShiftJisToUtf8(const std::string& sjis) { return Convert("UTF-8", "CP932", sjis); }

std::string ReplaceAsciiByte(const std::string& text, char from, char to) {
    std::string out = text;
    for (size_t i = 0; i < out.size(); ++i) {
        if (IsShiftJisLead(static_cast<unsigned char>(out[i]))) {
            ++i;  // the trail byte stays as it is
        } else if (out[i] == from) {
            out[i] = to;
        }
    }
    return out;
}

std::string FoldAsciiCase(const std::string& text) {
    std::string out = text;
    for (size_t i = 0; i < out.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(out[i]);
        if (IsShiftJisLead(c)) {
            ++i;  // the trail byte stays as it is
        } else if (c >= 'A' && c <= 'Z') {
            out[i] = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}
