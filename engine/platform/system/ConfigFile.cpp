// ConfigFile.cpp -- configuration lines, the global configuration and its settings.
#include "engine/platform/system/ConfigFile.h"

#include "engine/platform/system/ConfigLexer.h"
#include "engine/platform/system/EngineSettings.h"

#include <cfloat>
#include <utility>

namespace {

ConfigFile config;

// Every finite rate is kept as written (above 1000 the frame period is 0 ms and only
// the group hold polls the clock); a rate too large for a float (such as 1e39 or
// "inf") reads as the largest one, so the rate and the measured rate stay finite.
float ReadGameSpeed(const ConfigFile& cfg) {
    float speed = cfg.GetFloat("Config", "GameSpeed", 0, 60.0f);
    if (!(speed > 10.0f)) return 10.0f;  // also a value that is not a number
    return speed > FLT_MAX ? FLT_MAX : speed;
}

float ReadVolume(const ConfigFile& cfg, const char* key) {
    float volume = static_cast<float>(cfg.GetInt("Options", key, 0, 50)) / 100.0f;
    if (volume < 0.0f) return 0.0f;
    return volume > 1.0f ? 1.0f : volume;
}

}  // namespace

int ConfigFile::Load(const std::string& filePath) {
    TextParser::Load(filePath);
    return 0;
}

int ConfigFile::ParseLine(const std::string& line) {
    SDL_RWops* stream = SDL_RWFromConstMem(line.data(), static_cast<int>(line.size()));
    if (!stream) return 0;
    ConfigLexer lexer;
    lexer.Attach(stream);
    LexToken& first = lexer.NextToken();
    if (first.kind == kLexSection) {
        section_ = std::move(first.text);  // whole, blanks inside the brackets included
    } else {
        lexer.PushBack(first);
        ParseKeyLine(lexer);
    }
    SDL_RWclose(stream);
    return 0;
}

void ConfigFile::ParseKeyLine(Lexer& lexer) {
    // Token texts are moved out: the next scan would overwrite them anyway.
    LexToken& key = lexer.NextToken();
    if (key.kind != kLexWord) return;
    key_ = std::move(key.text);
    if (lexer.NextToken().kind != kLexEquals) return;
    LexToken& first = lexer.NextToken();
    if (first.kind != kLexWord) return;  // a key without a value is not stored
    Values values;
    values.push_back(std::move(first.text));
    while (lexer.NextToken().kind == kLexComma) {
        LexToken& value = lexer.NextToken();
        if (value.kind != kLexWord) break;
        values.push_back(std::move(value.text));
    }
    StoreFirst(StoreKey(section_, key_), std::move(values));
}

void ConfigFile::Clear() {
    entries.clear();
    path.clear();
    lineCount = 0;
    section_.clear();
    key_.clear();
}

ConfigFile& GetConfig() { return config; }

void ResetConfig() { config.Clear(); }

void ApplyConfig(const ConfigFile& cfg) {
    EngineSettings& s = GetEngineSettings();
    s.gameSpeed = ReadGameSpeed(cfg);
    s.speedup = cfg.GetInt("Debug", "Speedup", 0, 0) != 0;
    s.drawShadows = cfg.GetInt("Config", "DrawShadows", 0, 1) != 0;
    int afterImages = cfg.GetInt("Config", "AfterImageMax", 0, 8);
    s.afterImageMax = afterImages < 2 ? 1 : afterImages;
    s.wavVolume = ReadVolume(cfg, "WavVolume");
    s.midiVolume = ReadVolume(cfg, "MidiVolume");
    bool debug = cfg.GetInt("Debug", "Debug", 0, 0) != 0;
    s.allowDebugMode = cfg.GetInt("Debug", "AllowDebugMode", 0, 1) != 0;
    s.allowDebugKeys = cfg.GetInt("Debug", "AllowDebugKeys", 0, 0) != 0;
    s.debugDisplay = debug;
    if (debug) s.allowDebugMode = true;
    s.debugKeysEnabled = debug || s.allowDebugKeys;
}
