// MakeFuzzSeeds.cpp -- writes the seed files of the fuzz corpora that the fixture writers
// make, or checks that the committed seeds are still what this program writes.
//
// Usage: make_fuzz_seeds write|check <corpus folder>. "check" exits with 1 and names
// every seed that is missing or differs. Each corpus gets small files of the usual kinds
// and one at the bounds its readers enforce.
#include "converter/ScriptControllers.h"
#include "converter/ScriptConstantKeys.h"
#include "converter/ScriptFormat.h"
#include "converter/ScriptOpcodes.h"
#include "converter/ScriptParams.h"
#include "engine/platform/input/InputManager.h"
#include "engine/platform/sound/MixerWaveCheck.h"
#include "tests/support/AnimationFileWriter.h"
#include "tests/support/PcxWriter.h"
#include "tests/support/ScriptImageBuilder.h"
#include "tests/support/SoundArchiveWriter.h"
#include "tests/support/SpriteArchiveWriter.h"
#include "tests/support/WavWriter.h"
#include "tests/support/ZipWriter.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct Seed {
    std::string corpus;  // folder under the corpus folder
    std::string name;
    std::string bytes;
};

std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// --- character_zip: a whole character in a zip archive of stored members ---

std::string SpriteFile() {
    SffArchive sff;
    SffSprite body;
    body.pcx = WritePcx(MakeTestPicture(4, 4, 1));
    body.axisX = 2;
    body.axisY = 4;
    SffSprite portrait;
    portrait.group = 9000;
    portrait.pcx = WritePcx(MakeTestPicture(2, 2, 2));
    sff.sprites = {body, portrait, LinkedSprite(9000, 1, 1)};
    return WriteSpriteArchive(sff);
}

std::string PaletteFile(size_t bytes) {
    std::string out;
    for (size_t i = 0; out.size() < bytes; ++i) out += static_cast<char>(i * 7);
    return out;
}

std::string ScriptFile() {
    DecodedScript s;
    s.strings = {"Fighter", "Seed Fighter", "quellmoth"};
    s.info = {{kInfoName, {0}}, {kInfoDisplayName, {1}}, {kInfoAuthor, {2}}};
    s.constants = {{scCONSTKEY_LIFE, {scFUNC_PUSH_INT16, 1000}}, {scCONSTKEY_POWER, {scFUNC_PUSH_INT16, 3000}}};
    s.records = {StatedefRecord(0, {Block(scSTATEDEF_TYPE, {scFUNC_PUSH_INT16, 'S'})}),
                 StateRecord(0, {{scCTRL_CHANGESTATE,
                                  {Block(TriggerLineType(1), {scFUNC_PUSH_INT_ONE}),
                                   Block(scPARAM_VALUE, {scFUNC_PUSH_INT_ZERO})}}})};
    return BuildScriptImage(s);
}

std::string CharacterZip(const std::string& air, const std::string& cmd, const std::string& snd, size_t paletteBytes) {
    ZipWriter zip;
    zip.Add("fighter.def",
            "[Info]\nname = \"Fighter\"\n[Files]\nsprite = fighter.sff\nanim = fighter.air\nsound = fighter.snd\n"
            "cmd = fighter.cmd\npal1 = fighter.act\npal2 = missing.act\nbin = fighter.bin\n");
    zip.Add("fighter.sff", SpriteFile());
    zip.Add("fighter.air", air);
    zip.Add("fighter.snd", snd);
    zip.Add("fighter.cmd", cmd);
    zip.Add("fighter.act", PaletteFile(paletteBytes));
    zip.Add("fighter.bin", ScriptFile());
    return zip.Bytes();
}

std::vector<Seed> CharacterSeeds() {
    const std::string air = AirWriter()
                                .Action(0)
                                .Boxes(2, {{-8, -40, 8, 0}}, true)
                                .Element(0, 0, 0, 0, 5)
                                .LoopStart()
                                .Element(0, 0, 1, 0, 5, "H")
                                .Action(9000)
                                .Element(9000, 0, 0, 0, -1)
                                .Text();
    const std::string cmd = "[Command]\nname = \"hold_a\"\ncommand = /a\n[Command]\nname = \"qcf_x\"\n"
                            "command = ~D, DF, F, x\ntime = 15\n[Statedef -1]\n";
    const std::string snd = WriteSoundArchive({{0, 0, WriteWav(WavSpec{}, Pcm16({0, 900, -900, 0}))}});
    // At the bounds: 64 boxes in a list that holds 63, a 4096-character token where 4095
    // are kept, a command of 65 steps where 64 are kept, 1025 commands where 1024 are
    // kept, a palette file one byte longer than the 768 read, and sounds at the lowest
    // and highest sample rates the mixer is given.
    std::vector<AirBox> boxes(64, AirBox{-1, -2, 1, 0});
    const std::string limitAir = AirWriter()
                                     .Action(0)
                                     .Boxes(1, boxes)
                                     .Element(0, 0, 0, 0, 1)
                                     .Line(std::string(4096, '7') + ", 0, 0, 0, 1")
                                     .Text();
    const std::string limitCmd = "[Command]\nname = \"long\"\ncommand = " + Repeat("a, ", 64) + "a\n" +
                                 Repeat("[Command]\nname = \"c\"\ncommand = b\n", 1025);
    WavSpec slowest;
    slowest.rate = kMinMixerWaveRate;
    WavSpec fastest;
    fastest.rate = kMaxMixerWaveRate;
    const std::string limitSnd =
        WriteSoundArchive({{1, 0, WriteWav(slowest, Sine16(kMinMixerWaveRate, 1, 100, 50, 4000))},
                           {1, 1, WriteWav(fastest, Sine16(kMaxMixerWaveRate, 1, 1000, 440, 4000))}});
    return {{"character_zip", "fighter.zip", CharacterZip(air, cmd, snd, 768)},
            {"character_zip", "limits.zip", CharacterZip(limitAir, limitCmd, limitSnd, 769)}};
}

// --- stage_file: a u16 length, the stage definition, then its sprite file ---

std::string StageInput(const std::string& definition, const std::string& sprites) {
    return Le16(static_cast<uint32_t>(definition.size())) + definition + sprites;
}

std::vector<Seed> StageSeeds() {
    const std::string stage =
        "[Info]\nname = \"Seed Stage\"\n[Camera]\nstartx = 0\nboundleft = -150\nboundright = 150\n"
        "[PlayerInfo]\np1startx = -70\np2startx = 70\n[StageInfo]\nzoffset = 200\nzoffsetlink = 5\n"
        "[Shadow]\nintensity = 96\ncolor = 10, 20, 30\nfade.range = 100, 200\n"
        "[BGdef]\nspr = stage.sff\nbgclearcolor = 0, 0, 64\n"
        "[BG sky]\ntype = normal\nspriteno = 0, 0\ntile = 1, 1\ntilespacing = 2, 2\ndelta = .5, .5\n"
        "[BG floor]\ntype = parallax\nspriteno = 0, 0\nwidth = 400, 800\nyscalestart = 100\nyscaledelta = 1.2\n"
        "[Begin Action 10]\n0, 0, 0, 0, 4\n9000, 0, 0, 0, 4\n"
        "[BG flag]\ntype = anim\nactionno = 10\nid = 5\nstart = 20, -30\nsin.x = 4, 60\n"
        "[BGCtrlDef swing]\nlooptime = 120\nctrlid = 5\n"
        "[BGCtrl move]\ntype = VelSet\ntime = 0, 60\nx = 1\n"
        "[BGCtrl hide]\ntype = Visible\ntime = 61, 119\nvalue = 0\n";
    // At the bounds: 1025 element sections where 1024 are built, 257 controller
    // definitions where 256 are kept, 17 controller ids where 16 are kept, and tiles of
    // 4097 copies where 4096 are drawn.
    std::string limits = "[BGdef]\nspr = stage.sff\n[BG tiles]\nspriteno = 0, 0\ntile = 4097, 4097\n"
                         "[BGCtrlDef ids]\nctrlid = " +
                         Repeat("1, ", 16) + "1\n[BGCtrl ids]\ntype = PosAdd\ntime = 0, 9\nx = 1\nctrlid = " +
                         Repeat("1, ", 16) + "1\n" + Repeat("[BGCtrlDef]\n", 256) + Repeat("[BG]\n", 1024);
    return {{"stage_file", "stage", StageInput(stage, SpriteFile())},
            {"stage_file", "limits", StageInput(limits, SpriteFile())}};
}

// --- sound_mixer: whole sound archives ---

// An ADPCM image of one block of `block`, at 22050 Hz, 4 bits a sample.
std::string AdpcmWav(uint16_t tag, uint16_t channels, const std::string& extra, const std::string& block) {
    const std::string format = Le16(tag) + Le16(channels) + Le32(22050) + Le32(11025) +
                               Le16(static_cast<uint16_t>(block.size())) + Le16(4) + extra;
    const std::string body = "WAVE" + RiffChunk("fmt ", format) + RiffChunk("data", block);
    return "RIFF" + Le32(static_cast<uint32_t>(body.size())) + body;
}

// IMA ADPCM, mono, 256-byte blocks: the block header (first sample, step index 0,
// reserved) and 252 bytes of nibbles.
std::string ImaAdpcmWav() {
    return AdpcmWav(0x11, 1, Le16(2) + Le16(505), Le16(0) + std::string(1, '\0') + std::string(1, '\0') +
                                                      std::string(252, '\x17'));
}

// MS ADPCM, mono, 256-byte blocks, with the seven standard coefficient pairs: the block
// header (predictor 0, delta 16, two samples) and 249 bytes of nibbles.
std::string MsAdpcmWav() {
    const int pairs[7][2] = {{256, 0}, {512, -256}, {0, 0}, {192, 64}, {240, 0}, {460, -208}, {392, -232}};
    std::string coefficients;
    for (const auto& pair : pairs) coefficients += Le16(static_cast<uint16_t>(pair[0])) + Le16(static_cast<uint16_t>(pair[1]));
    const std::string block = std::string(1, '\0') + Le16(16) + Le16(0) + Le16(0) + std::string(249, '\x21');
    return AdpcmWav(2, 1, Le16(32) + Le16(500) + Le16(7) + coefficients, block);
}

std::vector<Seed> SoundSeeds() {
    WavSpec stereo8;
    stereo8.channels = 2;
    stereo8.bits = 8;
    stereo8.rate = 11025;
    WavSpec odd;
    odd.rate = 8000;
    const std::string sounds = WriteSoundArchive({
        {0, 0, WriteWav(WavSpec{}, Pcm16({0, 1000, -1000, 0}))},
        {0, 1, WriteWav(stereo8, "\x80\x80\xff\x00\x80\x80")},
        {1, 0, WriteWav(odd, Pcm16({0, 1000, 2000, 3000}))},
        {2, 0, ImaAdpcmWav()},
        {2, 1, MsAdpcmWav()},
    });
    // At the bounds: the lowest and highest rates the mixer is given, and a header that
    // claims as many sounds as the file has room for subheaders.
    WavSpec slowest;
    slowest.rate = kMinMixerWaveRate;
    WavSpec fastest;
    fastest.rate = kMaxMixerWaveRate;
    const std::vector<SoundArchiveItem> items = {
        {0, 0, WriteWav(slowest, Sine16(kMinMixerWaveRate, 1, 100, 50, 4000))},
        {0, 1, WriteWav(fastest, Sine16(kMaxMixerWaveRate, 1, 1000, 440, 4000))},
    };
    const std::string plain = WriteSoundArchive(items);
    const std::string limits = WriteSoundArchive(items, static_cast<int64_t>((plain.size() - 512) / 16));
    return {{"sound_mixer", "sounds.snd", sounds}, {"sound_mixer", "limits.snd", limits}};
}

// --- music: a control byte, then the music file ---

std::vector<Seed> MusicSeeds() {
    const std::string tone = Sine16(22050, 1, 2205, 440, 8000);
    const std::string plain = WriteWav(WavSpec{}, tone);
    const std::string body = "WAVE" + RiffChunk("LIST", "INFOISFT") + RiffChunk("fmt ", plain.substr(20, 16)) +
                             RiffChunk("note", "abc") + RiffChunk("data", tone);
    // At the bounds: the lowest rate, and a "data" size of 2^31 - 1 over a short file.
    WavSpec slowest;
    slowest.rate = kMinMixerWaveRate;
    slowest.dataSizeOverride = 0x7FFFFFFF;
    return {{"music", "plain", std::string(1, '\x01') + plain},
            {"music", "faded", std::string(1, '\x1C') + "RIFF" + Le32(static_cast<uint32_t>(body.size())) + body},
            {"music", "limits", std::string(1, '\x00') + WriteWav(slowest, Pcm16({0, 100, 200}))}};
}

// --- net_greeting and net_input: what a peer sends ---

std::vector<Seed> NetworkSeeds() {
    const std::string greeting("\xAA\0\0\0", 4);
    std::string frames;
    for (uint32_t i = 0; i < 10; ++i) frames += Le32((i * 0x1111) | (i == 4 ? 0x80000000u : 0));
    std::string history;
    for (int i = 0; i <= InputManager::kHistoryLength; ++i) history += Le32(static_cast<uint32_t>(i % 7) << 4);
    // At the bounds of the harness: 16384 bytes, the greeting in the last four.
    const std::string longest = Repeat(Le32(0xAA00), 4095) + greeting;
    return {{"net_greeting", "greeting", greeting},
            {"net_greeting", "values_then_greeting", Le32(1) + Le32(0xAA00) + greeting + Le32(7)},
            {"net_greeting", "half_greeting", std::string("\xAA\0", 2)},
            {"net_greeting", "limits", longest},
            {"net_input", "frames", std::string(1, '\x03') + frames},
            {"net_input", "cut_state", std::string(1, '\x00') + Le32(0x21) + "\x01\x02"},
            {"net_input", "history", std::string(1, '\x00') + history}};
}

// --- select_screen: a control byte, select.def text, a 0 byte, then keys by frame ---
// --- select_join: what the host sends the joining side ---

// Key bytes of one frame pair each (player 1, player 2): a press, then a release.
std::string Taps(std::initializer_list<std::pair<uint8_t, uint8_t>> presses) {
    std::string keys;
    for (const auto& [p1, p2] : presses) keys += std::string{static_cast<char>(p1), static_cast<char>(p2), 0, 0};
    return keys;
}

// The full screen pack fades in over 3 frames, which take no keys: 4 idle frames first.
std::string SelectInput(uint8_t control, const std::string& selectDef, const std::string& keys) {
    const std::string fadeIn(control & 0x40 ? 0 : 8, '\0');
    return std::string(1, static_cast<char>(control)) + selectDef + std::string(1, '\0') + fadeIn + keys;
}

std::string Pair(int32_t first, int32_t second) {
    return Le32(static_cast<uint32_t>(first)) + Le32(static_cast<uint32_t>(second));
}

std::vector<Seed> SelectSeeds() {
    const std::string grid = "[Characters]\nava\nbo\nrandomselect\nmissing\n, stages/one.def\nava, music=x\nbo ,\n"
                             "[ExtraStages]\nstages/one.def ; the dock\n\tstages/two.def extra\n"
                             "[Options]\narcade.maxmatches = 6\n";
    constexpr uint8_t A = 0x10, B = 0x20, Esc = 0x80, D = 0x02, R = 0x08, L = 0x04;
    std::string pairs;
    for (int i = 0; i < 12; ++i) pairs += Taps({{A, A}});
    // At the bounds: select.def text of the 2048 bytes the harness takes, and keys for all
    // 512 frames it runs.
    std::string longest = "[Characters]\n";
    while (longest.size() < 2048 - 32) longest += "ava\nrandomselect\nbo/bo.def\n";
    longest += "[ExtraStages]\n";
    while (longest.size() < 2048) longest += "s\n";
    longest.resize(2048);
    std::string allFrames;
    for (int i = 0; i < 256; ++i) allFrames += std::string{static_cast<char>(i & 0x7F), static_cast<char>((i * 7) & 0x7F), 0, 0};
    // Answers: stage 1 with seed 0x77 and ava (entry 0) in palette 7; stage 9 of two; half a
    // pair; and the 16384 bytes the harness takes, a good answer first.
    std::string longAnswer = Pair(0, 5) + Pair(1, 12);
    while (longAnswer.size() < (1u << 14)) longAnswer += Pair(-1, -1);
    return {{"select_screen", "arcade", SelectInput(0x00, grid, Taps({{R, 0}, {D, 0}, {B, 0}}))},
            {"select_screen", "versus", SelectInput(0x01, grid, Taps({{R, 0}, {A, 0}, {0, L}, {0, A}, {L, 0}, {A, 0}}))},
            {"select_screen", "team_versus", SelectInput(0x03, grid, Taps({{D, 0}, {R, 0}, {A, A}, {0, L}}) + pairs)},
            {"select_screen", "watch", SelectInput(0x08, grid, pairs + Taps({{Esc, 0}}))},
            {"select_screen", "demo", SelectInput(0x81, grid, "")},
            {"select_screen", "bare_survival", SelectInput(0x45, grid, pairs)},
            {"select_screen", "limits", SelectInput(0x02, longest, allFrames)},
            {"select_join", "answer", Pair(1, 0x77) + Pair(0, 7)},
            {"select_join", "bad_stage", Pair(9, 1) + Pair(0, 1)},
            {"select_join", "half_pair", Pair(0, 1).substr(0, 6)},
            {"select_join", "limits", longAnswer}};
}

std::vector<Seed> AllSeeds() {
    std::vector<Seed> all;
    for (std::vector<Seed> (*make)() : {CharacterSeeds, StageSeeds, SoundSeeds, MusicSeeds, NetworkSeeds, SelectSeeds}) {
        std::vector<Seed> seeds = make();
        all.insert(all.end(), seeds.begin(), seeds.end());
    }
    return all;
}

std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 || (std::string(argv[1]) != "write" && std::string(argv[1]) != "check")) {
        std::fprintf(stderr, "usage: make_fuzz_seeds write|check <corpus folder>\n");
        return 2;
    }
    const bool write = std::string(argv[1]) == "write";
    const std::filesystem::path corpus(argv[2]);
    int differing = 0;
    for (const Seed& seed : AllSeeds()) {
        const std::filesystem::path path = corpus / seed.corpus / seed.name;
        if (write) {
            std::filesystem::create_directories(path.parent_path());
            std::ofstream(path, std::ios::binary) << seed.bytes;
        } else if (!std::filesystem::is_regular_file(path) || ReadBytes(path) != seed.bytes) {
            std::fprintf(stderr, "seed differs from what the writers make: %s\n", path.string().c_str());
            ++differing;
        }
    }
    return differing == 0 ? 0 : 1;
}
