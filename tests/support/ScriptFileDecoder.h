// ScriptFileDecoder.h -- reads compiled script files back into records for assertions.
//
// The decoder checks everything a reader of the format must check and reports the first
// violation in words a failing test can show. Its sections can also be decoded from a
// bare word list (the converter's code output before the final write).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct DecodedBlock {
    uint16_t id = 0;
    std::vector<uint16_t> code;  // the words after the id
    bool operator==(const DecodedBlock& o) const { return id == o.id && code == o.code; }
};

struct DecodedInfoRecord {
    uint16_t key = 0;
    std::vector<uint16_t> value;  // a string index, or the palette list without its end word
    bool operator==(const DecodedInfoRecord& o) const { return key == o.key && value == o.value; }
};

struct DecodedController {
    uint16_t number = 0;
    std::vector<DecodedBlock> blocks;
    bool operator==(const DecodedController& o) const { return number == o.number && blocks == o.blocks; }
};

struct DecodedRecord {
    uint16_t kind = 0;  // 0 statedef, 1 state
    int32_t state = 0;
    std::vector<DecodedBlock> params;            // statedef records
    std::vector<DecodedController> controllers;  // state records
    bool operator==(const DecodedRecord& o) const {
        return kind == o.kind && state == o.state && params == o.params && controllers == o.controllers;
    }
};

struct DecodedScript {
    uint32_t lengthField = 0;
    uint16_t tableMark = 0xAAAA;
    std::vector<std::string> strings;
    std::vector<DecodedInfoRecord> info;
    std::vector<DecodedBlock> constants;
    std::vector<DecodedRecord> records;
};

// A cursor over code words with bounds-checked reads.
class WordCursor {
public:
    explicit WordCursor(std::vector<uint16_t> words) : words_(std::move(words)) {}
    bool Next(uint16_t& out) {
        if (pos_ >= words_.size()) return false;
        out = words_[pos_++];
        return true;
    }
    bool AtEnd() const { return pos_ >= words_.size(); }
    size_t Position() const { return pos_; }
    size_t Remaining() const { return words_.size() - pos_; }

private:
    std::vector<uint16_t> words_;
    size_t pos_ = 0;
};

// Each decodes one section through its end word; false with `error` set on a violation.
bool DecodeInfoSection(WordCursor& words, std::vector<DecodedInfoRecord>& out, std::string& error);
bool DecodeConstantsSection(WordCursor& words, std::vector<DecodedBlock>& out, std::string& error);
bool DecodeStatesSection(WordCursor& words, std::vector<DecodedRecord>& out, std::string& error);

// Decodes a whole file image. False with `error` set when the image breaks the format
// (the 12-byte file of a failed conversion among them).
bool DecodeScriptFile(const std::string& bytes, DecodedScript& out, std::string& error);

// The little-endian words of a byte string (an odd last byte is dropped).
std::vector<uint16_t> WordsOf(const std::string& bytes);
