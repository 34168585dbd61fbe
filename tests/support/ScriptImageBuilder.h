// ScriptImageBuilder.h -- writes compiled script images from records, for loader tests.
//
// The mirror of ScriptFileDecoder: a DecodedScript built here decodes back to itself.
// Tests that need a broken image build a good one and change its bytes.
#pragma once

#include "tests/support/ScriptFileDecoder.h"

#include <cstdint>
#include <string>
#include <vector>

// The words of the three sections (info, constants, states), each with its end words.
std::vector<uint16_t> EncodeSections(const DecodedScript& script);

// The whole file: header with the true length (lengthField is ignored), tableMark as
// given, the padded strings, then the sections.
std::string BuildScriptImage(const DecodedScript& script);

// Convenience rows.
DecodedBlock Block(uint16_t id, std::vector<uint16_t> code = {});
DecodedRecord StatedefRecord(int32_t state, std::vector<DecodedBlock> params = {});
DecodedRecord StateRecord(int32_t state, std::vector<DecodedController> controllers);
