// Storyboard.h -- a scripted sequence of scenes read from a storyboard definition file:
// logo, intro, arcade intros and endings, game over and credits.
//
// File grammar (sections and keys compared without regard to case):
//   [SceneDef]        spr (sprite file), startscene (number of the first scene)
//   [Scene n]         one scene, in file order: end.time, bgm, bgm.loop, fadein.col,
//                     fadein.time, fadeout.col, fadeout.time, bg.name, clearcolor,
//                     layerall.pos, window, layerN.anim / .offset / .starttime (N 0-9)
//   [Begin Action n]  the animations the layers play (read with the sprite file)
// A scene with bg.name draws the background set of the same file under that prefix.
//
// The storyboard plays its scenes in order and, after the last one or when player 1
// newly presses a button, start, Escape or a direction, returns its result code from
// Update. A storyboard without scenes returns its result code on its first update.
#pragma once

#include "engine/match/stage/BackgroundSet.h"
#include "engine/platform/sprites/AnimPlayer.h"
#include "engine/platform/sprites/AnimationSet.h"
#include "engine/platform/render/Fader.h"
#include "engine/platform/system/GameObject.h"
#include "engine/platform/sprites/SpriteArchive.h"

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

constexpr int kStoryboardLayerCount = 10;
// Scenes one file can make; a real storyboard has a few dozen. Later headers are ignored.
constexpr int kStoryboardMaxScenes = 1024;
// The fade-out start of a scene without a fade-out.
constexpr int kStoryboardNoFadeOut = 999999;
// Player 1's inputs that skip the storyboard: buttons, start, Escape and the composite
// directions (not the raw direction bits, not the capture key).
constexpr uint32_t kStoryboardSkipMask = 0xFF5FF0;

struct StoryboardLayer {
    bool used = false;  // set by layerN.anim
    int action = 0;
    float offsetX = 0.0f, offsetY = 0.0f;  // pixels
    int startTime = 0;                     // scene tick from which the layer shows and plays
    std::unique_ptr<AnimPlayer> player;
};

struct StoryboardRect {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // inclusive
};

struct StoryboardScene {
    int number = 0;
    int endTime = 0;  // frames
    std::string music;
    int musicLoop = 0;
    uint32_t fadeInColour = 0;  // 0xRRGGBB
    int fadeInTime = 0;         // frames
    uint32_t fadeOutColour = 0;
    int fadeOutTime = 0;
    std::string backgroundName;
    // Scenes naming the same background (ASCII case aside) share one set, which starts
    // afresh whenever a later one of them is entered.
    std::shared_ptr<BackgroundSet> background;
    bool hasClearColour = false;
    uint32_t clearColour = 0;
    bool hasLayerOrigin = false;
    float originX = 0.0f, originY = 0.0f;
    StoryboardLayer layers[kStoryboardLayerCount];
    bool hasWindow = false;
    StoryboardRect window;
};

class Storyboard : public GameObject {
public:
    Storyboard();  // kind 0, layer 0, priority 256
    // Stops the music at once and frees everything the storyboard made.
    ~Storyboard() override;

    // Reads the file at `path` (from the file system) and enters the first scene.
    // Returns 0, or -1 when the file cannot be opened or read whole.
    int Load(const std::string& path);

    // One frame. 0 while running, else the result code.
    int Update(int arg) override;
    // Pass 0 the clear colour, each pass the scene background, pass 2 the layers, then
    // the fader (pass 3). Returns 0.
    int Draw(SDL_Surface* target, int pass) override;
    // One line of the file (no line end, comment or outer blanks). Returns 0.
    virtual int ParseLine(const std::string& line);

    int resultCode = -1;  // set by the creator

    std::string path;
    std::unique_ptr<SpriteArchive> sprites;
    std::unique_ptr<AnimationSet> animations;
    int startScene = 0;
    std::vector<std::unique_ptr<StoryboardScene>> scenes;  // in file order

    // The running scene; null before Load, without scenes and after the last scene.
    StoryboardScene* CurrentScene() const { return current_; }
    int SceneTick() const { return sceneTick_; }  // frames since the scene started
    const StoryboardRect& Window() const { return window_; }
    bool ClearEnabled() const { return clearEnabled_; }
    uint32_t ClearColour() const { return clearColour_; }
    float OriginX() const { return originX_; }
    float OriginY() const { return originY_; }
    int SceneEnd() const { return sceneEnd_; }
    int FadeOutStart() const { return fadeOutStart_; }
    const Fader& GetFader() const { return fader_; }

private:
    enum ParseMode { kModeNone = 0, kModeSceneDef = 1, kModeScene = 2, kModeAnimation = 3 };

    void SplitLines(const std::string& data);
    void ParseSection(const std::string& name, const std::string& line);
    void ParseSceneDefKey(const std::string& key, const std::vector<std::string>& values);
    void ParseSceneKey(StoryboardScene& scene, const std::string& key,
                       const std::vector<std::string>& values);
    void ParseLayerKey(StoryboardLayer& layer, const std::string& field,
                       const std::vector<std::string>& values);
    void CreateSceneBackgrounds(const std::string& data);
    AnimationSet* BackgroundAnimations(const BgSource& source);
    void StartFirstScene();
    void EnterScene(StoryboardScene* scene);
    void RestartBackground(BackgroundSet* background);
    void EnsurePlayer(StoryboardLayer& layer);
    void TickScene();
    void DrawScene(SDL_Surface* target, int pass);
    void DrawLayer(StoryboardLayer& layer);

    // Each shared background set, and whether it was built and has been shown since.
    struct SharedBackground {
        bool built = false;
        bool shown = false;
    };
    std::unordered_map<const BackgroundSet*, SharedBackground> backgroundState_;
    // The actions the backgrounds play when the storyboard's own set was never made
    // (its actions came before its sprite file): read once for all of them.
    std::unique_ptr<AnimationSet> backgroundAnimations_;

    int mode_ = kModeNone;
    StoryboardScene* parsing_ = nullptr;  // the scene whose keys are being read
    StoryboardScene* current_ = nullptr;
    size_t currentIndex_ = 0;
    int sceneTick_ = 0;
    StoryboardRect window_;
    bool clearEnabled_ = false;
    uint32_t clearColour_ = 0;
    float originX_ = 0.0f, originY_ = 0.0f;
    int sceneEnd_ = 0;
    int fadeOutStart_ = kStoryboardNoFadeOut;
    uint32_t fadeOutColour_ = 0;
    Fader fader_;
};
