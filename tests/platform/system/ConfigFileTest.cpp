// The configuration file: its line grammar, the settings it gives, the bundled sample.
#include "engine/platform/system/ConfigFile.h"
#include "engine/platform/system/EngineSettings.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

namespace {

using Values = std::vector<std::string>;

// Feeds the text to ReadLines through an in-memory stream. The stream borrows the string's bytes
// instead of copying them, so the text has to outlive the read, which it does because the stream
// is closed before returning.
void ReadConfig(ConfigFile& config, const std::string& text) {
    SDL_RWops* stream = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
    config.ReadLines(stream);
    SDL_RWclose(stream);
}

// The values stored under exactly `key`, or {"<absent>"}.
Values Stored(const ConfigFile& config, const std::string& key) {
    // Looks in the entry map directly, because a getter would answer a missing key with its
    // default and hide whether anything was stored.
    auto it = config.entries.find(key);
    return it == config.entries.end() ? Values{"<absent>"} : it->second;
}

// Parses the text into a config of its own, applies it over freshly reset settings and returns
// them by value, so a result kept by a test does not change when a later call resets the shared
// settings.
EngineSettings Applied(const std::string& text) {
    ConfigFile config;
    ReadConfig(config, text);
    // Must come before ApplyConfig. Otherwise a key missing from this text would show what the
    // previous call had set instead of its default.
    ResetEngineSettings();
    ApplyConfig(config);
    return GetEngineSettings();
}

}  // namespace

TEST(ConfigFileParseLine, StoresKeysAsTheGrammarSays) {
    struct Case {
        std::string text;
        std::string key;
        Values values;
    } cases[] = {
        {"[Config]\nGameSpeed = 30\nGameSpeed = 40", "Config@GameSpeed", {"30"}},  // first wins
        {"[Config]\nGameSpeed=30,40 , 50", "Config@GameSpeed", {"30", "40", "50"}},
        {"[Video Linux]\nBlitMode = Page Flip", "Video Linux@BlitMode", {"Page"}},
        {"[A]\nk = 1,,2", "A@k", {"1"}},                     // an empty element ends the list
        {"[A]\nk = 1, = 2", "A@k", {"1"}},
        {"[A]\nk = \"x, y = z\", w", "A@k", {"x, y = z", "w"}},  // quotes keep blanks, "," and "="
        {"[A]\nk = \"open", "A@k", {"open"}},                // quote closed by the end of line
        {"[A]\nk=v\"w\"", "A@k", {"v"}},                     // a quote ends a bare word
        {"[A]\nk =", "A@k", {"<absent>"}},                   // no value: nothing stored
        {"[A]\nk", "A@k", {"<absent>"}},
        {"[A]\n= 5", "A@", {"<absent>"}},
        {"k = 1\n[A]", "@k", {"1"}},                         // before any section
        {"[ Config ]\nGameSpeed = 5", " Config @GameSpeed", {"5"}},
        {"[A]\n[B\nk = 1", "B@k", {"1"}},                    // unclosed bracket: to the end
        {"[A]\nk = \"\x81\x22\"\"", "A@k", {"\x81\x22"}},    // a trail byte 0x22 is no quote
        {"[\x81]x]\nk = 1", "\x81]x@k", {"1"}},              // nor is a trail byte "]"
    };
    // A new config for each row, since many rows share the key A@k and the first value stored for
    // a key wins.
    for (const Case& c : cases) {
        ConfigFile config;
        ReadConfig(config, c.text);
        // PrintToString escapes line breaks and the odd bytes, which keeps a failing row readable.
        EXPECT_EQ(Stored(config, c.key), c.values) << testing::PrintToString(c.text);
    }
}

// If the two spellings were folded into one key, the first would win and the lookup would give 20.
// Getting 30 shows that the exact spelling is preferred.
TEST(ConfigFileParseLine, KeysDifferingInCaseAreBothStored) {
    ConfigFile config;
    ReadConfig(config, "[Config]\ngamespeed = 20\nGameSpeed = 30\n");
    EXPECT_EQ(config.entries.size(), 2u);
    EXPECT_FLOAT_EQ(config.GetFloat("Config", "GameSpeed", 0, 0.0f), 30.0f);
    // A section with blanks inside its brackets is never found by the engine's lookups.
    ReadConfig(config, "[ Config ]\nDrawShadows = 0\n");
    // The default passed is the opposite of the stored 0, so a result of 1 can only come from the
    // failed lookup.
    EXPECT_EQ(config.GetInt("Config", "DrawShadows", 0, 1), 1);
}

TEST(ConfigFileParseLine, LongTokensAreKeptWhole) {
    // Long enough to expose a token cut to a modest fixed buffer. The value is tried both bare and
    // quoted.
    const std::string value(10000, 'v');
    ConfigFile config;
    ReadConfig(config, "[A]\nk = " + value + ",\"" + value + "\"");
    EXPECT_EQ(Stored(config, "A@k"), (Values{value, value}));
}

TEST(ApplyConfig, ReadsTheSettingsAsTheTableSays) {
    EngineSettings d = Applied("");
    EXPECT_FLOAT_EQ(d.gameSpeed, 60.0f);
    EXPECT_FALSE(d.speedup);
    EXPECT_TRUE(d.drawShadows);
    EXPECT_EQ(d.afterImageMax, 8);
    EXPECT_FLOAT_EQ(d.wavVolume, 0.5f);
    EXPECT_FLOAT_EQ(d.midiVolume, 0.5f);
    EXPECT_TRUE(d.allowDebugMode);
    EXPECT_FALSE(d.debugDisplay);
    EXPECT_FALSE(d.debugKeysEnabled);

    // Speeds are raised to at least 10, which is also where text that is no number and nan end up.
    // There is no upper cap, but 1e39 and inf are brought down to FLT_MAX so that the stored speed
    // stays finite.
    struct Speed { const char* value; float stored; } speeds[] = {
        {"10", 10.0f}, {"5", 10.0f}, {"10.5", 10.5f}, {"-3", 10.0f}, {"fast", 10.0f},
        {"nan", 10.0f}, {"120", 120.0f}, {"1000", 1000.0f}, {"2000", 2000.0f},  // period 0 ms
        {"1e30", 1e30f}, {"1e39", FLT_MAX}, {"inf", FLT_MAX}, {"-inf", 10.0f},
    };
    for (const Speed& s : speeds) {
        EXPECT_FLOAT_EQ(Applied(std::string("[Config]\nGameSpeed = ") + s.value).gameSpeed, s.stored)
            << s.value;
    }
    // The count has a floor of 1, so 0 and -3 both give 1, while larger values pass unchanged.
    struct Images { const char* value; int stored; } images[] = {
        {"0", 1}, {"1", 1}, {"-3", 1}, {"2", 2}, {"30", 30},
    };
    for (const Images& i : images) {
        EXPECT_EQ(Applied(std::string("[Config]\nAfterImageMax = ") + i.value).afterImageMax, i.stored)
            << i.value;
    }
    // Volumes are percentages limited to 0 to 100 and stored as fractions: 25 becomes 0.25, and
    // 150 becomes 1.
    struct Volume { const char* value; float stored; } volumes[] = {
        {"150", 1.0f}, {"-20", 0.0f}, {"25", 0.25f}, {"7", 0.07f}, {"100", 1.0f},
    };
    for (const Volume& v : volumes) {
        // One text sets both volume keys, so each row checks that they are converted alike.
        EngineSettings s = Applied(std::string("[Options]\nWavVolume = ") + v.value +
                                   "\nMidiVolume = " + v.value);
        EXPECT_FLOAT_EQ(s.wavVolume, v.stored) << v.value;
        EXPECT_FLOAT_EQ(s.midiVolume, v.stored) << v.value;
    }
}

// With Debug = 1, the explicit zeros for AllowDebugMode and AllowDebugKeys are overridden. Without
// it, the two keys act independently, as the second text shows.
TEST(ApplyConfig, DebugForcesTheDebugModeAndKeys) {
    EngineSettings s = Applied("[Debug]\nDebug = 1\nAllowDebugMode = 0\nAllowDebugKeys = 0\nSpeedup = 1");
    EXPECT_TRUE(s.debugDisplay);
    EXPECT_TRUE(s.allowDebugMode);
    EXPECT_TRUE(s.debugKeysEnabled);
    EXPECT_TRUE(s.speedup);
    s = Applied("[Debug]\nAllowDebugMode = 0\nAllowDebugKeys = 1\n[Config]\nDrawShadows = 0");
    EXPECT_FALSE(s.debugDisplay);
    EXPECT_FALSE(s.allowDebugMode);
    EXPECT_TRUE(s.debugKeysEnabled);
    EXPECT_FALSE(s.drawShadows);
}

// Works on the shared config returned by GetConfig, not a local one, so it has to be emptied again
// at the end.
TEST(ConfigFile, BundledSampleHoldsEveryKeyAtItsDefault) {
    ConfigFile& config = GetConfig();
    EXPECT_EQ(config.Load(std::string(QM_SOURCE_DIR) + "/data/kelto.cfg"), 0);
    // Values are compared as text, so a change of spelling in the sample fails even if the number
    // is the same. PageFlip is one word because a blank ends a bare value: Page Flip would be read
    // as Page.
    struct Key { const char* section; const char* key; const char* value; } keys[] = {
        {"Config", "GameSpeed", "60"},       {"Config", "DrawShadows", "1"},
        {"Config", "AfterImageMax", "8"},    {"Debug", "Speedup", "0"},
        {"Debug", "Debug", "0"},             {"Debug", "AllowDebugMode", "1"},
        {"Debug", "AllowDebugKeys", "0"},    {"Options", "WavVolume", "50"},
        {"Options", "MidiVolume", "50"},     {"Options", "Time", "60"},
        {"Rules", "Default.Attack.LifeToPowerMul", "0.7"},
        {"Rules", "Default.GetHit.LifeToPowerMul", "0.6"},
        {"Misc", "BufferedRead", "0"},       {"Demo Mode", "debuginfo", "0"},
        {"Video Linux", "FullScreen", "0"},  {"Video Linux", "Width", "320"},
        {"Video Linux", "Height", "240"},    {"Video Linux", "Stretch", "1"},
        {"Video Linux", "DoubleRes", "0"},   {"Video Linux", "BlitMode", "PageFlip"},
        {"Sound Linux", "Sound", "1"},
    };
    for (const Key& k : keys) {
        // The fallback matches no expected value, so a key missing from the sample fails here
        // instead of passing on its default.
        EXPECT_STREQ(config.GetString(k.section, k.key, 0, "<absent>"), k.value) << k.key;
    }
    // The loop proves that the listed keys are present, and the count proves that the sample holds
    // no others. A key added to the sample therefore needs a row in the table.
    EXPECT_EQ(config.entries.size(), sizeof keys / sizeof keys[0]);
    ResetEngineSettings();
    ApplyConfig(config);
    // A default-constructed object supplies the expected values, which ties the sample to the
    // defaults in the code: changing one of these three in only one place fails.
    EngineSettings defaults;
    EXPECT_EQ(GetEngineSettings().gameSpeed, defaults.gameSpeed);
    EXPECT_EQ(GetEngineSettings().afterImageMax, defaults.afterImageMax);
    EXPECT_EQ(GetEngineSettings().wavVolume, defaults.wavVolume);
    // Empties the shared config so that the sample's values do not leak into tests that run later
    // in the same process.
    ResetConfig();
    EXPECT_TRUE(GetConfig().entries.empty());
}
