// StringPool.h -- the string table of a compiled script image.
//
// The table is read in place: each string is a view into the image, which must stay
// alive and unmoved while the pool is used. Nothing is written into the image.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

class ScriptImageReader;

class StringPool {
public:
    // Reads the table at offset 12 of the image. On success `codeStart` becomes the
    // byte offset of the first code word and true is returned; false when the table is
    // not in file form (0xAAAA at offset 14), its offsets do not increase inside the
    // image, or a string has no terminating 0 before the next one.
    bool Load(const ScriptImageReader& image, size_t& codeStart);
    // String `index`, or "" when there is no table or the index is not below Count().
    std::string_view GetString(uint32_t index) const {
        return index < strings_.size() ? strings_[index] : std::string_view();
    }
    size_t Count() const { return strings_.size(); }
    void Clear() { strings_.clear(); }

private:
    std::vector<std::string_view> strings_;
};
