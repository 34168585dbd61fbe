// ConfigFile.h -- the configuration file data/kelto.cfg and the settings it gives.
//
// Lines are "[Section]" or "key = value, value...". A key is stored as section@key with
// its values; the first definition of a key (compared with regard to case) wins and
// later ones change nothing. Malformed lines are ignored without a message.
#pragma once

#include "engine/platform/files/TextParser.h"

#include <string>

class Lexer;

class ConfigFile : public TextParser {
public:
    // Reads the file (see TextParser::Load); always returns 0.
    int Load(const std::string& filePath);
    // Parses one line; always returns 0, so the file is always read to its end.
    int ParseLine(const std::string& line) override;

    // Forgets every key and the parsing state (for tests).
    void Clear();

private:
    // "key = value, value..." after the first token; stores nothing when malformed.
    void ParseKeyLine(Lexer& lexer);

    std::string section_;  // of the last section line
    std::string key_;      // of the last key line
};

// The global configuration object.
ConfigFile& GetConfig();

// Empties the global configuration object (for tests).
void ResetConfig();

// Reads the Config, Debug and Options keys (all but Time) into the engine settings.
void ApplyConfig(const ConfigFile& config);
