// TextParser.h -- the base of the engine's text definition files.
//
// Load reads a file line by line: ";" starts a comment to the end of the line (there is
// no quoting), CR, LF and the pairs CR LF, LF CR, CR CR and LF LF each end one line, and
// the byte after a Shift-JIS lead byte belongs to its character unless it is a line end
// (which then ends the line, so text saved in another encoding loses no line). Every non-empty
// line goes to the subclass's ParseLine. Values are kept under "section@key" keys in
// byte order; lookups ignore ASCII case and return the caller's default when the key or
// the value index is missing. A file that cannot be opened reads as empty.
#pragma once

#include <SDL.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

class TextParser {
public:
    using Values = std::vector<std::string>;

    TextParser() = default;
    virtual ~TextParser() = default;

    // One line of the file (never empty). A non-zero result stops reading and is
    // returned by Load. The base accepts and ignores every line.
    virtual int ParseLine(const std::string& line);

    // Reads the file through the archive mounted under "ARC:", else the file system.
    // Returns the result of the last ParseLine called, or 0 (also when the file cannot
    // be opened or read).
    int Load(const std::string& path);
    // Splits the stream into lines for ParseLine; returns the last ParseLine result, or
    // 0 when none was called. Reads the stream ahead of the line being parsed.
    int ReadLines(SDL_RWops* stream);
    // The same splitter over text in memory: each line is copied once out of `text`.
    int ReadTextLines(std::string_view text);

    // The key exists and has more than `index` values.
    bool Has(const std::string& section, const std::string& key, int index) const;
    // Value `index` read as the standard atoi does, else `fallback`.
    int GetInt(const std::string& section, const std::string& key, int index, int fallback) const;
    // Value `index` read as the standard atof does, in single precision, else `fallback`.
    float GetFloat(const std::string& section, const std::string& key, int index,
                   float fallback) const;
    // Value `index` (valid while the entry is not replaced), else `fallback` itself.
    const char* GetString(const std::string& section, const std::string& key, int index,
                          const char* fallback) const;

    // The values of the first entry (in byte order) whose key equals section@key without
    // regard to ASCII case; null when there is none.
    const Values* Find(const std::string& section, const std::string& key) const;

    std::string path;   // as given to Load
    int lineCount = 0;  // line ends seen by the last ReadLines
    std::map<std::string, Values> entries;

protected:
    // Value `index` of the key, or null.
    const std::string* Value(const std::string& section, const std::string& key, int index) const;
    // Stores `values` under `key` unless exactly that key is held. True when stored.
    bool StoreFirst(const std::string& key, Values values);
    // Stores `values` under `key`, replacing what was there.
    void StoreReplace(const std::string& key, Values values);
};

// The store key of a section and key: section, "@" and key.
std::string StoreKey(const std::string& section, const std::string& key);
