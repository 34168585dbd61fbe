// BackgroundSet_local.h -- text helpers shared by the background set's source files.
#pragma once

#include <string>

namespace bgtext {

inline unsigned char Fold(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c; }

// `text` begins with `prefix`, ASCII case ignored.
inline bool StartsWith(const std::string& text, const std::string& prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (Fold(text[i]) != Fold(prefix[i])) return false;
    }
    return true;
}

inline bool Equals(const std::string& a, const std::string& b) {
    return a.size() == b.size() && StartsWith(a, b);
}

inline std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(Fold(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace bgtext
