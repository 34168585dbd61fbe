// Video.h -- the window, the logical screen, presenting frames and screenshots.
//
// The window is 320, 640 or 1280 pixels wide and 240, 480 or 960 high, at 16 bits per
// pixel. All drawing goes to the logical screen (screenWidth x screenHeight): the window
// itself, or, when the logical screen is smaller (Stretch) or the window is not 565, an
// off-screen 565 surface that PresentFrame enlarges or converts into the window. The
// target surface may change with the full-screen toggle: never keep it across frames.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

// The keys of the configuration section "Video Linux" that the video reads.
struct VideoSettings {
    bool fullScreen = false;          // FullScreen
    int width = 320;                  // Width (snapped to 320, 640 or 1280)
    int height = 240;                 // Height (snapped to 240, 480 or 960)
    bool stretch = true;              // Stretch: keep a 320x240 logical screen
    int doubleRes = 0;                // DoubleRes: the scaler (1 or 2 smooth, 3 scanlines)
    std::string blitMode = "PageFlip";  // BlitMode: exactly "PageFlip" double-buffers
};

// The settings of the configuration's section "Video Linux" (defaults for absent keys).
VideoSettings ReadVideoSettings();

struct VideoLayout {
    int windowWidth, windowHeight;
    int screenWidth, screenHeight;  // the logical screen
};

// Window size rules: up to 320 wide gives 320, up to 640 gives 640, more gives 1280;
// up to 240 high gives 240, up to 480 gives 480, more gives 960. The logical screen is
// the window, or 320x240 with Stretch on.
VideoLayout ComputeVideoLayout(const VideoSettings& settings);

// SDL_SetVideoMode flags: hardware surface, double buffering for exactly "PageFlip",
// full screen when asked.
Uint32 ComputeVideoFlags(const std::string& blitMode, bool fullScreen);

enum class ScalerKind { kNone, kX2, kX4, kX2Scanlines, kX4Scanlines, kTwoXSaI };

// The scaler PresentFrame uses: none when the logical screen is the window; DoubleRes 1
// or 2 smooth with 2xSaI (only for an exact doubling both ways, else pixel repeating),
// 3 scanlines, anything else pixel repeating; the 4x forms when the window is wider
// than 640.
ScalerKind ChooseScaler(int doubleRes, const VideoLayout& layout);

// Sets the video mode from the configuration and prepares the renderer and the
// rasterizer. Returns false when the video mode cannot be set or the off-screen surface
// cannot be made. SDL's video must be initialised.
bool InitVideo();
bool InitVideo(const VideoSettings& settings);

// Shows the finished frame in the window (scaling or converting the off-screen surface
// first when there is one).
void PresentFrame();

// Writes the window surface as a BMP file; nothing is written when it cannot be created.
void SaveScreenshot(const std::string& path);

// Switches between window and full screen (SDL_WM_ToggleFullScreen, else setting the
// mode again). When no mode can be set the previous one is restored. Returns false
// when the window or the off-screen surface is lost.
bool ToggleFullScreen();

// Frees the off-screen surfaces and forgets the window (shut-down, and for tests).
void ShutdownVideo();

int GetScreenWidth();
int GetScreenHeight();
const VideoLayout& GetVideoLayout();
bool IsFullScreen();
SDL_Surface* GetWindowSurface();
