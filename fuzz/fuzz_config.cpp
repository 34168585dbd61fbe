// Fuzz target: configuration lines and text definition files from arbitrary bytes.
#include "engine/platform/system/ConfigFile.h"
#include "engine/platform/system/ConfigLexer.h"
#include "engine/platform/system/EngineSettings.h"
#include "engine/platform/files/TextParser.h"

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// Runs one input's text through a ConfigFile, whose entries are then applied and looked up, a
// TextParser subclass that adds up line lengths, and a ConfigLexer. The streams read the text
// string's own memory, so it must outlive them.
class Counter : public TextParser {
public:
    int ParseLine(const std::string& line) override {
        bytes += line.size();
        return line == "stop" ? 1 : 0;
    }
    size_t bytes = 0;
};

void LexAll(const std::string& text) {
    SDL_RWops* stream = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
    ConfigLexer lexer;
    lexer.Attach(stream);
    // At most text.size() + 1 tokens are taken, so pushing back every third one cannot keep the
    // loop going forever.
    for (int i = 0; i <= static_cast<int>(text.size()); ++i) {
        const LexToken& token = lexer.NextToken();
        if (token.kind == kLexEnd) break;
        if (i % 3 == 0) lexer.PushBack(token);
    }
    SDL_RWclose(stream);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    SDL_RWops* stream = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
    ConfigFile config;
    config.ReadLines(stream);
    // Counter needs the same text from its start.
    SDL_RWseek(stream, 0, RW_SEEK_SET);
    Counter counter;
    counter.ReadLines(stream);
    SDL_RWclose(stream);

    ApplyConfig(config);
    for (const auto& entry : config.entries) {
        const std::string& key = entry.first;
        // "a@b" gives "a" and "b"; without an '@', npos + 1 wraps to 0 and both become the whole
        // key.
        const size_t at = key.find('@');
        const std::string section = key.substr(0, at), name = key.substr(at + 1);
        config.GetInt(section, name, 0, 0);
        config.GetFloat(section, name, 1, 0.0f);
        config.GetString(section, name, 2, nullptr);
    }
    LexAll(text);
    ResetEngineSettings();
    return 0;
}
