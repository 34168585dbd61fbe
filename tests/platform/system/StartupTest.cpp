// Start-up and shut-down: the engine program from outside, and InitSystem in-process on
// SDL's dummy drivers.
#include "engine/platform/files/Archives.h"
#include "engine/platform/system/ConfigFile.h"
#include "engine/platform/system/GameMain.h"
#include "engine/platform/render/Rasterizer.h"
#include "engine/platform/render/Renderer.h"
#include "tests/support/ScopedProcessState.h"
#include "tests/support/TempDir.h"
#include "tests/support/ZipWriter.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Copies the engine into `dir` and runs it there with `env` (assignments before the
// command); returns its exit code, or -1 when it did not exit normally.
int RunEngineIn(const TempDir& dir, const std::string& env) {
    const std::string engine = dir.Path() + "quellmoth";
    std::filesystem::copy_file(QM_ENGINE_PATH, engine);
    const std::string command = "cd '" + dir.Path() + "' && env " + env + " '" + engine + "' </dev/null";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool Exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

void LoadConfigText(const TempDir& dir, const std::string& text) {
    ResetConfig();
    GetConfig().Load(dir.Write("kelto.cfg", text));
}

}  // namespace

TEST(EngineProgram, WithoutConfigurationSaysSoAndExits255) {
    TempDir dir;
    EXPECT_EQ(RunEngineIn(dir, "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy"), 255);
    EXPECT_EQ(ReadFileBytes(dir.Path() + "stdout.txt"), "Error:Can't read KELTO.cfg\n");
    EXPECT_FALSE(Exists(dir.Path() + "stderr.txt"));  // removed because it stayed empty
}

TEST(EngineProgram, WithTheBundledConfigurationStartsAndShutsDown) {
    TempDir dir;
    dir.Write("data/kelto.cfg", ReadFileBytes(std::string(QM_SOURCE_DIR) + "/data/kelto.cfg"));
    // Without a screen pack the main loop ends with -1, after a clean shut-down.
    EXPECT_EQ(RunEngineIn(dir, "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy"), 255);
    EXPECT_EQ(ReadFileBytes(dir.Path() + "stdout.txt").find("KELTO"), std::string::npos);
}

TEST(InitSystem, OpensTheMixerWithEightyChannelsInGroupsOfSixteen) {
    TempDir dir;
    LoadConfigText(dir, "[Sound Linux]\nSound = 1\n");
    ZipWriter zip;
    zip.Add("a.def", "x");
    ASSERT_EQ(MountArchive("ARC:", dir.Write("a.zip", zip.Bytes()).c_str()), 0);
    ASSERT_EQ(ArchiveRegistryCount(), 1);
    EXPECT_EQ(InitSystem(), -1);  // no screen pack: the main loop cannot start the menu
    EXPECT_EQ(ArchiveRegistryCount(), 0);  // the registry starts empty
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_EQ(Mix_QuerySpec(&frequency, &format, &channels), 1);
    EXPECT_EQ(frequency, 44100);
    EXPECT_EQ(format, AUDIO_S16LSB);
    EXPECT_EQ(channels, 2);
    EXPECT_EQ(Mix_AllocateChannels(-1), 80);
    for (int group = 0; group <= 4; ++group) EXPECT_EQ(Mix_GroupCount(group), 16) << group;
    EXPECT_EQ(Mix_GroupAvailable(1), 16);
    EXPECT_EQ(Mix_GroupCount(5), 0);
    char* title = nullptr;
    char* icon = nullptr;
    SDL_WM_GetCaption(&title, &icon);
    EXPECT_STREQ(title, "Quellmoth");
    EXPECT_STREQ(icon, "Quellmoth");
    EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_TIMER | SDL_INIT_VIDEO), SDL_INIT_TIMER | SDL_INIT_VIDEO);
    ASSERT_NE(GetTargetSurface(), nullptr);
    EXPECT_EQ(ShutdownSystem(), 0);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), 0u);
    EXPECT_EQ(GetTargetSurface(), nullptr);  // nothing points into the closed window
    EXPECT_EQ(GetRasterizer(), nullptr);
    Mix_CloseAudio();
}

TEST(InitSystem, FailsWhenSdlOrTheMixerCannotStart) {
    struct Case {
        const char* video;
        const char* audio;
        const char* config;
        bool soundOff;
        bool starts;  // gets as far as the window caption
    } cases[] = {
        {"dummy", "dummy", "[Sound Linux]\nSound = 0\n", true, true},  // silent
        {"dummy", "no-such-driver", "[Sound Linux]\nSound = 0\n", true, true},  // audio never touched
        {"dummy", "no-such-driver", "", false, false},  // sound is on by default
        {"no-such-driver", "dummy", "[Sound Linux]\nSound = 0\n", true, false},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const ScopedEnvironmentVariable video("SDL_VIDEODRIVER", c.video);
        const ScopedEnvironmentVariable audio("SDL_AUDIODRIVER", c.audio);
        LoadConfigText(dir, c.config);
        EXPECT_EQ(InitSystem(), -1) << c.video << " " << c.audio << " " << c.config;
        if (c.soundOff) {
            EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << c.video << " " << c.audio;
        }
        char* title = nullptr;
        char* icon = nullptr;
        SDL_WM_GetCaption(&title, &icon);
        EXPECT_EQ(title != nullptr && std::string(title) == "Quellmoth", c.starts) << c.video << " " << c.audio;
        EXPECT_EQ(Mix_QuerySpec(nullptr, nullptr, nullptr), 0);
        EXPECT_EQ(ShutdownSystem(), 0);  // also after a failed start
    }
    EXPECT_EQ(ShutdownSystem(), 0);  // and when nothing was started
}

TEST(GameMain, EmptyCommandLineLooksInTheWorkingFolder) {
    TempDir dir;
    const ScopedWorkingFolder inDir(dir.Path());
    ASSERT_TRUE(inDir.Entered());
    testing::internal::CaptureStdout();
    EXPECT_EQ(GameMain(0, nullptr), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error:Can't read KELTO.cfg\n");
    const ScopedEnvironmentVariable video("SDL_VIDEODRIVER", "dummy");
    const ScopedEnvironmentVariable audio("SDL_AUDIODRIVER", "dummy");
    dir.Write("data/kelto.cfg", "[Config]\nGameSpeed = 30\n");
    testing::internal::CaptureStdout();
    EXPECT_EQ(GameMain(0, nullptr), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_STREQ(GetConfig().GetString("Config", "GameSpeed", 0, ""), "30");
    EXPECT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), 0u);
}
