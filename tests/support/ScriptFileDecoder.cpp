// ScriptFileDecoder.cpp -- the test-side reader of compiled script files.
#include "tests/support/ScriptFileDecoder.h"

#include "converter/ScriptControllers.h"
#include "converter/ScriptFormat.h"

namespace {

// Turns a compiled script image back into plain records, stopping at the first break of the format
// with a message. DecodeScriptFile checks the header and string table by byte offset, then passes
// the remaining words to the section decoders in file order: info, constants, states. They share
// one WordCursor, so each must consume its own end word to leave the next at its start. On
// failure, out may hold what was decoded so far.
bool Fail(std::string& error, const std::string& what, size_t position) {
    error = what + " at word " + std::to_string(position);
    return false;
}

// [len][id][code...]; len counts the words after itself.
bool DecodeBlock(WordCursor& words, uint16_t len, DecodedBlock& out, std::string& error) {
    // The length includes the id, so 0 would make len - 1 negative and the resize below enormous.
    if (len == 0) return Fail(error, "block of length 0", words.Position());
    // With this check passed, the reads below cannot run out, so their results are ignored. A
    // length of 3 means the id and two code words.
    if (len > words.Remaining()) return Fail(error, "block runs past the end", words.Position());
    words.Next(out.id);
    out.code.resize(len - 1);
    for (uint16_t& w : out.code) words.Next(w);
    return true;
}

// Blocks until the end word.
bool DecodeBlockList(WordCursor& words, std::vector<DecodedBlock>& out, std::string& error) {
    for (;;) {
        uint16_t len;
        if (!words.Next(len)) return Fail(error, "block list without end word", words.Position());
        // The end word stands where a length would, so that value cannot serve as a block length.
        if (len == kEndWord) return true;
        DecodedBlock block;
        if (!DecodeBlock(words, len, block, error)) return false;
        out.push_back(block);
    }
}

bool DecodeControllers(WordCursor& words, std::vector<DecodedController>& out, std::string& error) {
    for (;;) {
        uint16_t number;
        if (!words.Next(number)) return Fail(error, "state record without end word", words.Position());
        // This end word closes the whole record; each controller's block list has already consumed
        // one of its own.
        if (number == kEndWord) return true;
        if (!IsControllerNumber(number)) return Fail(error, "controller number " + std::to_string(number), words.Position());
        DecodedController controller;
        controller.number = number;
        if (!DecodeBlockList(words, controller.blocks, error)) return false;
        out.push_back(controller);
    }
}

}  // namespace

std::vector<uint16_t> WordsOf(const std::string& bytes) {
    std::vector<uint16_t> words(bytes.size() / 2);
    // The unsigned casts stop sign extension: bytes FF 00 must give 0x00FF, but a signed FF would
    // fill the high byte too. Bytes 34 12 give 0x1234.
    for (size_t i = 0; i < words.size(); ++i)
        words[i] = static_cast<uint16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                         (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    return words;
}

bool DecodeInfoSection(WordCursor& words, std::vector<DecodedInfoRecord>& out, std::string& error) {
    for (;;) {
        uint16_t key;
        if (!words.Next(key)) return Fail(error, "info section without end word", words.Position());
        if (key == kEndWord) return true;
        DecodedInfoRecord record;
        record.key = key;
        // Keys up to kInfoAuthor carry exactly one word, while the palette list runs to an end
        // word of its own, which is not stored.
        if (key <= kInfoAuthor) {
            uint16_t index;
            if (!words.Next(index)) return Fail(error, "info record cut short", words.Position());
            record.value.push_back(index);
        } else if (key == kInfoPalDefaults) {
            for (uint16_t w;;) {
                if (!words.Next(w)) return Fail(error, "palette list without end word", words.Position());
                if (w == kEndWord) break;
                record.value.push_back(w);
            }
        } else {
            // The key has already been read, so a bad key in word 0 is reported at word 1.
            // Positions count code words, not file bytes.
            return Fail(error, "info key " + std::to_string(key), words.Position());
        }
        out.push_back(record);
    }
}

bool DecodeConstantsSection(WordCursor& words, std::vector<DecodedBlock>& out, std::string& error) {
    return DecodeBlockList(words, out, error);
}

bool DecodeStatesSection(WordCursor& words, std::vector<DecodedRecord>& out, std::string& error) {
    for (;;) {
        uint16_t kind, low, high;
        if (!words.Next(kind)) return Fail(error, "states section without end word", words.Position());
        if (kind == kEndWord) return true;
        if (kind != kRecordStatedef && kind != kRecordState) return Fail(error, "record kind " + std::to_string(kind), words.Position());
        if (!words.Next(low) || !words.Next(high)) return Fail(error, "state number cut short", words.Position());
        DecodedRecord record;
        record.kind = kind;
        record.state = JoinHalves(low, high);
        // The kind picks the layout that follows and the field that is filled; the other list
        // stays empty.
        const bool ok = kind == kRecordStatedef ? DecodeBlockList(words, record.params, error)
                                                : DecodeControllers(words, record.controllers, error);
        if (!ok) return false;
        out.push_back(record);
    }
}

bool DecodeScriptFile(const std::string& bytes, DecodedScript& out, std::string& error) {
    out = DecodedScript();
    const ScriptImageReader image(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    // Comes before the header reads below, which ignore their results. The comma expression stores
    // the message and then returns false.
    if (bytes.size() < kStringOffsetsOffset) return error = "shorter than 16 bytes", false;
    if (bytes.compare(0, kScriptMagicSize, kScriptMagic) != 0) return error = "wrong magic", false;
    uint16_t count = 0;
    image.U32(kLengthOffset, out.lengthField);
    image.U16(kStringTableOffset, count);
    image.U16(kStringTableOffset + 2, out.tableMark);
    if (out.lengthField != bytes.size()) return error = "length field differs from the size", false;
    if (out.tableMark != kStringTableFileMark) return error = "no 0xAAAA at offset 14", false;
    // Each offset takes four bytes, so with 3 strings the table runs from byte 16 and the text
    // starts at byte 28.
    const size_t stringsStart = kStringOffsetsOffset + 4 * static_cast<size_t>(count);
    if (!image.Has(kStringOffsetsOffset, 4 * static_cast<size_t>(count))) return error = "string offsets past the end", false;
    size_t expected = 0;
    for (uint16_t i = 0; i < count; ++i) {
        uint32_t offset = 0;
        image.U32(kStringOffsetsOffset + 4 * i, offset);
        // Strings must lie back to back in table order. If the first takes 8 bytes with padding,
        // the second offset must be 8, so gaps, overlaps and swapped entries fail.
        if (offset != expected) return error = "string offset " + std::to_string(i) + " out of place", false;
        const size_t at = stringsStart + offset;
        size_t n = 0;
        while (image.Has(at + n, 1) && bytes[at + n] != '\0') ++n;
        if (!image.Has(at + n, 1)) return error = "string " + std::to_string(i) + " without its 0 byte", false;
        // Keeps the next string's start, and in the end codeStart, inside the image, so the size
        // subtraction below cannot wrap.
        if (!image.Has(at, PaddedStringLength(n))) return error = "string padding past the end", false;
        out.strings.push_back(bytes.substr(at, n));
        expected = offset + PaddedStringLength(n);
    }
    const size_t codeStart = stringsStart + expected;
    // WordsOf would silently drop an odd last byte, so it is caught here.
    if ((bytes.size() - codeStart) % 2 != 0) return error = "odd number of code bytes", false;
    WordCursor words(WordsOf(bytes.substr(codeStart)));
    if (!DecodeInfoSection(words, out.info, error) || !DecodeConstantsSection(words, out.constants, error) ||
        !DecodeStatesSection(words, out.records, error))
        return false;
    // The states section stops at its end word, so extra words after it would otherwise go
    // unnoticed.
    if (!words.AtEnd()) return error = "words after the states section", false;
    return true;
}
