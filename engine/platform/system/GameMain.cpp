// GameMain.cpp -- start-up and shut-down.
#include "engine/platform/system/GameMain.h"

#include "compat/ProcessStart.h"
#include "engine/platform/files/Archives.h"
#include "engine/platform/system/ConfigFile.h"
#include "engine/platform/files/DataFiles.h"
#include "engine/platform/input/KeyboardInputDevice.h"
#include "engine/platform/system/MainLoop.h"
#include "engine/platform/render/Rasterizer.h"
#include "engine/platform/render/Video.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int kMixerFrequency = 44100;
constexpr Uint16 kMixerFormat = 0x8010;  // signed 16-bit little-endian (AUDIO_S16LSB)
constexpr int kMixerChannels = 2;        // stereo
constexpr int kMixerChunkSize = 4096;    // samples per buffer
constexpr int kChannelCount = 80;
constexpr int kChannelsPerGroup = 16;    // group 0: system and screens; 1 to 4: per owner

static_assert(kMixerFormat == AUDIO_S16LSB, "mixer format");

// Opens the mixer with its 80 channels in five groups of 16. False when it cannot open.
bool OpenMixer() {
    if (Mix_OpenAudio(kMixerFrequency, kMixerFormat, kMixerChannels, kMixerChunkSize) < 0) return false;
    Mix_AllocateChannels(kChannelCount);
    for (int channel = 0; channel < kChannelCount; ++channel) {
        Mix_GroupChannel(channel, channel / kChannelsPerGroup);
    }
    return true;
}

// The main loop pumps SDL's events without reading them, so the quit event that SDL's own
// SIGINT and SIGTERM handlers post would never be seen and the program could not be
// stopped from its terminal or by a service manager. Those signals end the process again.
void RestoreTerminationSignals() {
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
}

}  // namespace

int ReturnZero() { return 0; }

int GameMain(int argc, char** argv) {
    ReturnZero();
    SetBaseDirectory(ProgramPathFromArgs(argc, argv));
    std::string configPath;
    if (!FindDataFile(configPath, "", "data/kelto.cfg")) {
        std::fputs("Error:Can't read KELTO.cfg\n", stdout);
        return -1;
    }
    GetConfig().Load(configPath);
    ApplyConfig(GetConfig());
    ReturnZero();
    int result = InitSystem();
    ShutdownSystem();
    return result;
}

int InitSystem() {
    const bool sound = GetConfig().GetInt("Sound Linux", "Sound", 0, 1) != 0;
    Uint32 flags = SDL_INIT_TIMER | SDL_INIT_VIDEO;
    if (sound) flags |= SDL_INIT_AUDIO;
    // NumLock is one of player 2's keys: it must read as held only while it is held.
    setenv("SDL_DISABLE_LOCK_KEYS", "1", 0);
    if (SDL_Init(flags) < 0) return -1;
    RestoreTerminationSignals();
    if (sound && !OpenMixer()) return -1;
    if (!InitVideo()) return -1;
    SetFullScreenToggle(ToggleFullScreen);  // Alt+Enter
    SDL_WM_SetCaption("Quellmoth", "Quellmoth");
    ResetArchives();
    return RunGame();
}

int RunGame() {
    ReturnZero();
    SetNextScene(1, 15);  // the menu scene on its logo screen
    int result = RunMainLoop();
    ReturnZero();
    return result;
}

int ShutdownSystem() {
    FreeRasterizer();
    ShutdownVideo();  // no drawing target or window pointer outlives SDL
    FreeArchives();
    SDL_Quit();
    return 0;
}
