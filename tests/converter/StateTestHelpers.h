// StateTestHelpers.h -- compiles state file text in-process and decodes what it wrote.
#pragma once

#include "converter/CodeEmitter.h"
#include "converter/KeywordMaps.h"
#include "converter/ScriptFormat.h"
#include "converter/StateCompiler.h"
#include "converter/StateFileReader.h"
#include "converter/StringTable.h"
#include "tests/support/ScriptFileDecoder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

struct CompiledStateText {
    bool compiled = false;            // the stream kept its grammar
    std::vector<DecodedRecord> records;
    std::vector<uint16_t> words;      // the states section as written
    std::string output;               // everything printed
};

// Reads and compiles `text` as one state file, then ends the states section.
inline CompiledStateText CompileStateText(const std::string& text) {
    FreeKeywordMaps();
    BuildKeywordMaps();
    CompiledStateText result;
    testing::internal::CaptureStdout();
    SplitStateLines(text);
    result.compiled = CompileStateStream(GetStateTokenStream());
    result.output = testing::internal::GetCapturedStdout();
    EmitMarker(kEndWord);
    result.words = CodeOutputWords();
    if (result.compiled) {
        WordCursor cursor(result.words);
        std::string error;
        EXPECT_TRUE(DecodeStatesSection(cursor, result.records, error)) << error;
    }
    return result;
}

// The code of the one parameter block that `line` gives in a controller of `type`, or
// nothing when the line was refused or failed.
inline std::optional<std::vector<uint16_t>> ParamCode(const std::string& type, const std::string& line) {
    const CompiledStateText c = CompileStateText("[Statedef 0]\n[State 0]\ntype = " + type + "\n" + line + "\n");
    if (c.records.size() != 2 || c.records[1].controllers.size() != 1) return std::nullopt;
    const auto& blocks = c.records[1].controllers[0].blocks;
    if (blocks.size() != 1) return std::nullopt;
    return blocks[0].code;
}

using Words = std::vector<uint16_t>;
