// ScriptImageBuilder.cpp -- records to the bytes of a compiled script file.
#include "tests/support/ScriptImageBuilder.h"

#include "converter/ScriptFormat.h"

#include <cassert>

namespace {

// Turns a DecodedScript into 16-bit words, then into bytes with the low byte first.
// BuildScriptImage writes the string count, the table mark, the offsets and the padded strings,
// then appends the words from EncodeSections, and puts the header in front last. Lists carry no
// counts: blocks, controllers and records each run until an end word.
void PutBlock(std::vector<uint16_t>& out, const DecodedBlock& block) {
    // The length word counts the id as well as the code, so three code words are written as 4, id
    // and the three words, and an empty block as 1, id.
    assert(block.code.size() + 1 <= kMaxBlockWordsAfterLen);
    out.push_back(static_cast<uint16_t>(block.code.size() + 1));
    out.push_back(block.id);
    out.insert(out.end(), block.code.begin(), block.code.end());
}

void PutBlocks(std::vector<uint16_t>& out, const std::vector<DecodedBlock>& blocks) {
    for (const DecodedBlock& block : blocks) PutBlock(out, block);
    out.push_back(kEndWord);
}

void PutU16(std::string& out, uint32_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void PutU32(std::string& out, uint32_t v) {
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}

}  // namespace

DecodedBlock Block(uint16_t id, std::vector<uint16_t> code) { return DecodedBlock{id, std::move(code)}; }

DecodedRecord StatedefRecord(int32_t state, std::vector<DecodedBlock> params) {
    DecodedRecord r;
    r.kind = kRecordStatedef;
    r.state = state;
    r.params = std::move(params);
    return r;
}

DecodedRecord StateRecord(int32_t state, std::vector<DecodedController> controllers) {
    DecodedRecord r;
    r.kind = kRecordState;
    r.state = state;
    r.controllers = std::move(controllers);
    return r;
}

std::vector<uint16_t> EncodeSections(const DecodedScript& script) {
    std::vector<uint16_t> out;
    for (const DecodedInfoRecord& rec : script.info) {
        // No length goes before the value. Only kInfoPalDefaults gets an end word of its own; for
        // other keys nothing in the words marks where the value stops.
        out.push_back(rec.key);
        out.insert(out.end(), rec.value.begin(), rec.value.end());
        if (rec.key == kInfoPalDefaults) out.push_back(kEndWord);
    }
    out.push_back(kEndWord);
    PutBlocks(out, script.constants);
    for (const DecodedRecord& rec : script.records) {
        // The unsigned cast lets a negative state split into halves, low half first: -1 becomes
        // 0xFFFF, 0xFFFF.
        const uint32_t state = static_cast<uint32_t>(rec.state);
        out.insert(out.end(), {rec.kind, static_cast<uint16_t>(state & 0xFFFF), static_cast<uint16_t>(state >> 16)});
        // PutBlocks has already ended the params, so the record must skip the end word that closes
        // a controller list.
        if (rec.kind == kRecordStatedef) {
            PutBlocks(out, rec.params);
            continue;
        }
        for (const DecodedController& c : rec.controllers) {
            out.push_back(c.number);
            PutBlocks(out, c.blocks);
        }
        out.push_back(kEndWord);
    }
    out.push_back(kEndWord);
    return out;
}

std::string BuildScriptImage(const DecodedScript& script) {
    std::string body;
    PutU16(body, static_cast<uint32_t>(script.strings.size()));
    PutU16(body, script.tableMark);
    // Offsets count from the first string, not from the start of the file, and advance by padded
    // lengths: strings padded to 8 and 12 bytes start at 0 and 8.
    uint32_t offset = 0;
    for (const std::string& s : script.strings) {
        PutU32(body, offset);
        offset += static_cast<uint32_t>(PaddedStringLength(s.size()));
    }
    for (const std::string& s : script.strings) {
        body += s;
        body.append(PaddedStringLength(s.size()) - s.size(), '\0');
    }
    for (uint16_t w : EncodeSections(script)) PutU16(body, w);
    std::string image(kScriptMagic, kScriptMagicSize);
    PutU32(image, static_cast<uint32_t>(kHeaderSize + body.size()));
    return image + body;
}
