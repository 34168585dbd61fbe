// Video.cpp -- video mode, presenting, full-screen toggle and screenshots.
#include "engine/platform/render/Video.h"

#include "compat/OsStream.h"
#include "engine/platform/system/ConfigFile.h"
#include "engine/platform/render/Rasterizer.h"
#include "engine/platform/render/Renderer.h"
#include "engine/platform/render/Scalers.h"

namespace {

// Opens the window, decides which surface the renderer draws into and brings the finished frame to
// the screen. Settings become a layout (window size and logical screen size), and BuildTarget
// picks the surfaces from it: the window itself when it is 565 and of equal size, otherwise an
// offscreen surface. PresentFrame then converts or scales that surface into the window and flips.
// All of this shares the one `video` state, and the target must be rebuilt whenever the window
// surface changes.
constexpr Uint32 kRed565 = 0xF800, kGreen565 = 0x07E0, kBlue565 = 0x001F;

struct VideoGlobals {
    SDL_Surface* window = nullptr;
    SDL_Surface* offscreen = nullptr;  // the 565 logical screen when it is not the window
    SDL_Surface* present = nullptr;    // window-sized 565 surface when the window is not 565
    // Holds before InitVideo and after ShutdownVideo too, so the size getters then report 320 x
    // 240.
    VideoLayout layout{320, 240, 320, 240};
    VideoSettings settings;
    bool fullScreen = false;
};

VideoGlobals video;

// Rounds up to the next size and stops at the largest: for widths, 320 stays 320, 321 becomes 640
// and 641 becomes 1280.
int SnapSize(int value, int small, int middle, int large) {
    if (value <= small) return small;
    return value <= middle ? middle : large;
}

bool Is565(const SDL_Surface* s) {
    const SDL_PixelFormat* f = s->format;
    return f->BitsPerPixel == 16 && f->Rmask == kRed565 && f->Gmask == kGreen565 && f->Bmask == kBlue565;
}

SDL_Surface* Create565(int w, int h) {
    return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 16, kRed565, kGreen565, kBlue565, 0);
}

void FreeSurface(SDL_Surface*& s) {
    if (s) SDL_FreeSurface(s);
    s = nullptr;
}

void FreeOffscreen() {
    // Clears the target before the surfaces go, so the renderer keeps no pointer to a freed one.
    // The window surface belongs to SDL and is not freed here.
    if (GetTargetSurface() == video.offscreen || GetTargetSurface() == video.window) SetTargetSurface(nullptr);
    FreeSurface(video.offscreen);
    FreeSurface(video.present);
}

// Makes the drawing target for the current window. False when a surface is missing.
bool BuildTarget() {
    FreeOffscreen();
    if (!video.window) return false;
    const VideoLayout& l = video.layout;
    const bool sameSize = l.screenWidth == l.windowWidth && l.screenHeight == l.windowHeight;
    // The renderer can draw straight into the window; offscreen stays null, which tells
    // PresentFrame that only the flip is left.
    if (sameSize && Is565(video.window)) {
        SetTargetSurface(video.window);
        InitTwoXSaIMasks(video.window);
        return true;
    }
    video.offscreen = Create565(l.screenWidth, l.screenHeight);
    if (!video.offscreen) return false;
    // The scalers write 16-bit pixels without converting them, so a window in another format needs
    // a 565 surface between. At equal sizes the blit converts by itself and none is needed.
    if (!Is565(video.window) && !sameSize) {
        video.present = Create565(l.windowWidth, l.windowHeight);
        if (!video.present) return false;
    }
    SetTargetSurface(video.offscreen);
    InitTwoXSaIMasks(video.offscreen);  // the scalers always read 565
    return true;
}

void RunScaler(ScalerKind kind, SDL_Surface* source, SDL_Surface* destination) {
    switch (kind) {
    case ScalerKind::kX2: ScaleX2(source, destination); break;
    case ScalerKind::kX4: ScaleX4(source, destination); break;
    case ScalerKind::kX2Scanlines: ScaleX2Scanlines(source, destination); break;
    case ScalerKind::kX4Scanlines: ScaleX4Scanlines(source, destination); break;
    case ScalerKind::kTwoXSaI: ScaleTwoXSaI(source, destination); break;
    case ScalerKind::kNone: break;
    }
}

SDL_Surface* SetMode(Uint32 flags) {
    // A failure stores null, which callers test before building a target.
    video.window = SDL_SetVideoMode(video.layout.windowWidth, video.layout.windowHeight, 16, flags);
    return video.window;
}

}  // namespace

VideoSettings ReadVideoSettings() {
    const ConfigFile& config = GetConfig();
    VideoSettings s;
    s.fullScreen = config.GetInt("Video Linux", "FullScreen", 0, 0) != 0;
    s.width = config.GetInt("Video Linux", "Width", 0, 320);
    s.height = config.GetInt("Video Linux", "Height", 0, 240);
    s.stretch = config.GetInt("Video Linux", "Stretch", 0, 1) != 0;
    s.doubleRes = config.GetInt("Video Linux", "DoubleRes", 0, 0);
    s.blitMode = config.GetString("Video Linux", "BlitMode", 0, "PageFlip");
    return s;
}

// Width and height snap independently. A request for 800 x 600 gives a 1280 x 960 window; with
// stretch the logical screen is 320 x 240, without it the screen equals the window and nothing is
// scaled.
VideoLayout ComputeVideoLayout(const VideoSettings& s) {
    VideoLayout l{};
    l.windowWidth = SnapSize(s.width, 320, 640, 1280);
    l.windowHeight = SnapSize(s.height, 240, 480, 960);
    const bool small = l.windowWidth == 320 && l.windowHeight == 240;
    l.screenWidth = s.stretch && !small ? 320 : l.windowWidth;
    l.screenHeight = s.stretch && !small ? 240 : l.windowHeight;
    return l;
}

Uint32 ComputeVideoFlags(const std::string& blitMode, bool fullScreen) {
    Uint32 flags = SDL_HWSURFACE;
    if (blitMode == "PageFlip") flags |= SDL_DOUBLEBUF;
    if (fullScreen) flags |= SDL_FULLSCREEN;
    return flags;
}

ScalerKind ChooseScaler(int doubleRes, const VideoLayout& l) {
    if (l.screenWidth == l.windowWidth && l.screenHeight == l.windowHeight) return ScalerKind::kNone;
    const bool wide = l.windowWidth > 640;
    switch (doubleRes) {
    case 1:
    case 2:
        if (wide) return ScalerKind::kX4;
        // 2xSaI needs an exact doubling both ways: 320 x 240 into 640 x 480 qualifies, into 640 x
        // 240 it does not and falls back to kX2.
        return l.windowWidth == 2 * l.screenWidth && l.windowHeight == 2 * l.screenHeight ? ScalerKind::kTwoXSaI
                                                                                           : ScalerKind::kX2;
    case 3: return wide ? ScalerKind::kX4Scanlines : ScalerKind::kX2Scanlines;
    default: return wide ? ScalerKind::kX4 : ScalerKind::kX2;
    }
}

bool InitVideo() { return InitVideo(ReadVideoSettings()); }

bool InitVideo(const VideoSettings& settings) {
    ShutdownVideo();
    video.settings = settings;
    // The layout must be set before SetMode, which takes the window size from it.
    video.layout = ComputeVideoLayout(settings);
    video.fullScreen = settings.fullScreen;
    SetMode(ComputeVideoFlags(settings.blitMode, settings.fullScreen));
    if (settings.fullScreen) {
        SDL_ShowCursor(SDL_DISABLE);
        SDL_Delay(200);
    }
    if (!video.window || !BuildTarget()) return false;
    CreateRasterizer();
    // Runs after BuildTarget because the reset takes its clip from the current target.
    ResetRenderer();
    return true;
}

void PresentFrame() {
    SDL_Surface* window = video.window;
    if (!window) return;
    if (video.offscreen) {
        const ScalerKind kind = ChooseScaler(video.settings.doubleRes, video.layout);
        if (kind == ScalerKind::kNone) {
            SDL_BlitSurface(video.offscreen, nullptr, window, nullptr);  // converts the format
        } else if (video.present) {
            RunScaler(kind, video.offscreen, video.present);
            SDL_BlitSurface(video.present, nullptr, window, nullptr);
        } else {
            RunScaler(kind, video.offscreen, window);
        }
    }
    SDL_Flip(window);
}

// Saves the window surface, so the picture has the window's size, after any scaling. The final 1
// makes SDL close the stream.
void SaveScreenshot(const std::string& path) {
    if (!video.window) return;
    SDL_RWops* stream = OsOpenStream(path, "wb");
    if (!stream) return;
    SDL_SaveBMP_RW(video.window, stream, 1);
}

bool ToggleFullScreen() {
    if (!video.window) return false;
    // The target may be the window surface, which the switch can replace, so it is dropped first
    // and rebuilt at the end.
    FreeOffscreen();
    const Uint32 windowed = ComputeVideoFlags(video.settings.blitMode, false);
    const Uint32 previous = windowed | (video.fullScreen ? SDL_FULLSCREEN : 0);
    const Uint32 wanted = windowed | (video.fullScreen ? 0 : SDL_FULLSCREEN);
    // Tries SDL's own toggle first, then sets the mode anew with the wanted flags. The fullScreen
    // flag flips only if one of them worked.
    bool switched = SDL_WM_ToggleFullScreen(video.window) != 0;
    if (switched) video.window = SDL_GetVideoSurface();
    if (!switched) switched = SetMode(wanted) != nullptr;
    if (!switched) SetMode(previous);  // keep the old mode rather than no window at all
    if (switched) video.fullScreen = !video.fullScreen;
    SDL_ShowCursor(video.fullScreen ? SDL_DISABLE : SDL_ENABLE);
    SDL_Delay(1000);
    // True means there is a target to draw into, even if the mode did not change. Without a
    // window, BuildTarget returns false.
    return BuildTarget();
}

void ShutdownVideo() {
    FreeOffscreen();
    // Also drops a target that is not one of this module's own surfaces, which FreeOffscreen
    // leaves alone.
    SetTargetSurface(nullptr);
    video = VideoGlobals{};
}

int GetScreenWidth() { return video.layout.screenWidth; }

int GetScreenHeight() { return video.layout.screenHeight; }

const VideoLayout& GetVideoLayout() { return video.layout; }

bool IsFullScreen() { return video.fullScreen; }

SDL_Surface* GetWindowSurface() { return video.window; }
