// StoryboardRun.cpp -- the scene machine of a storyboard: entering scenes, timing,
// fades, music, skipping by key, and drawing.
#include "engine/match/storyboard/Storyboard.h"

#include "engine/platform/render/Camera.h"
#include "engine/platform/files/DataFiles.h"
#include "engine/platform/input/InputManager.h"
#include "engine/platform/render/Matrix3.h"
#include "engine/platform/sound/Music.h"
#include "engine/platform/render/Rasterizer.h"
#include "engine/platform/render/Renderer.h"
#include "engine/platform/render/Vec3.h"
#include "engine/platform/render/Video.h"

#include <algorithm>
#include <climits>

namespace {

// Plays a storyboard scene by scene: StartFirstScene picks the opening scene, Update moves the
// clock one tick per call and enters the next scene when the current one ends, and Draw paints the
// state that Update left. EnterScene takes over only the settings a scene defines, so the window,
// clear colour and layer origin carry over from earlier scenes. While current_ is null no scene
// runs, and Update answers with resultCode.
int ClampToInt(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

void DrawWithoutBlending() {
    SetMaskMode(true);
    SetBlendMode(kBlendCopy, 0, 0);
}

}  // namespace

void Storyboard::StartFirstScene() {
    window_ = {0, 0, GetScreenWidth() - 1, GetScreenHeight() - 1};
    clearColour_ = 0;
    originX_ = originY_ = 0.0f;
    current_ = nullptr;
    if (scenes.empty()) return;
    // Scene 0 opens when no scene carries the number startScene; among duplicates the first match
    // wins.
    currentIndex_ = 0;
    for (size_t i = 0; i < scenes.size(); ++i) {
        if (scenes[i]->number == startScene) {
            currentIndex_ = i;
            break;
        }
    }
    EnterScene(scenes[currentIndex_].get());
}

void Storyboard::EnterScene(StoryboardScene* scene) {
    current_ = scene;
    sceneTick_ = 0;
    RestartBackground(scene->background.get());
    for (StoryboardLayer& layer : scene->layers) {
        if (layer.used && !layer.player) EnsurePlayer(layer);
    }
    if (scene->hasWindow) window_ = scene->window;
    if (scene->hasClearColour) {
        clearColour_ = scene->clearColour;
        clearEnabled_ = true;
    }
    if (scene->hasLayerOrigin) {
        originX_ = scene->originX;
        originY_ = scene->originY;
    }
    if (!scene->music.empty()) {
        std::string found;
        // Music that cannot be found leaves whatever is playing untouched.
        if (FindDataFile(found, path, scene->music)) PlayMusic(found, scene->musicLoop != 0 ? -1 : 1, 0);
    }
    sceneEnd_ = scene->endTime;
    // Reset first, so a scene without a fade-out does not inherit the start tick of the scene
    // before it.
    fadeOutStart_ = kStoryboardNoFadeOut;
    if (scene->fadeInTime > 0) fader_.Set(scene->fadeInColour, 255, 0, scene->fadeInTime);
    if (scene->fadeOutTime > 0) {
        // An end time of 300 with a fade-out time of 60 starts the fade at tick 240. The
        // subtraction is done in 64 bits because extreme values could overflow an int.
        fadeOutStart_ = ClampToInt(static_cast<long long>(scene->endTime) - scene->fadeOutTime);
        fadeOutColour_ = scene->fadeOutColour;
    }
}

void Storyboard::RestartBackground(BackgroundSet* background) {
    if (!background) return;
    // The state belongs to the set, not the scene, so scenes sharing a background see here that it
    // was already shown.
    SharedBackground& state = backgroundState_[background];
    // A set an earlier scene showed is built again, as a scene of its own would start.
    if (state.shown && state.built) background->Build();
    state.shown = true;
}

void Storyboard::EnsurePlayer(StoryboardLayer& layer) {
    // Without a sprite file there is no animation set and nothing to play.
    if (!animations) return;
    layer.player = std::make_unique<AnimPlayer>();
    layer.player->SetAction(animations->FindAction(layer.action));
}

int Storyboard::Update(int) {
    fader_.Update(0);
    // Without scenes, or once the last one has ended, the storyboard is over.
    if (!current_) return resultCode;
    // Ticked before the counter moves, so a layer with start time 0 already plays in the scene's
    // first Update.
    TickScene();
    ++sceneTick_;
    // Equality starts the fade just once per scene; with an end of 300 and a start of 240 it lasts
    // 60 ticks.
    if (sceneTick_ == fadeOutStart_) {
        fader_.Set(fadeOutColour_, 0, 255, ClampToInt(static_cast<long long>(sceneEnd_) - fadeOutStart_));
    }
    // A scene whose end time is 0 or less still lasts one Update.
    if (sceneTick_ >= sceneEnd_) {
        ++currentIndex_;
        if (currentIndex_ < scenes.size()) {
            EnterScene(scenes[currentIndex_].get());
        } else {
            // This call can still return 0; the next Update sees the null scene and returns
            // resultCode.
            current_ = nullptr;
        }
    }
    if (GetInputManager().Pressed(0, 0) & kStoryboardSkipMask) return resultCode;
    return 0;
}

void Storyboard::TickScene() {
    if (current_->background) current_->background->Update(0);
    for (StoryboardLayer& layer : current_->layers) {
        if (!layer.used || !layer.player || sceneTick_ < layer.startTime) continue;
        layer.player->Tick();
        layer.player->SyncDisplayedElement();
    }
}

int Storyboard::Draw(SDL_Surface* target, int pass) {
    GetCamera().x = 0.0f;
    GetCamera().y = 0.0f;
    if (pass == 0 && clearEnabled_) {
        SetBlendMode(kBlendFill, 0, clearColour_);
        SetClipRect(0, 0, GetScreenWidth(), GetScreenHeight());
        FillRect(0, 0, GetScreenWidth(), GetScreenHeight());
        // The fill changed the blend mode, so plain copying is restored before the scene draws.
        DrawWithoutBlending();
    }
    if (current_) DrawScene(target, pass);
    // Drawn after the scene so that the fade covers it, and drawn even when no scene is left.
    fader_.Draw(target, pass);
    return 0;
}

void Storyboard::DrawScene(SDL_Surface* target, int pass) {
    Matrix3 view;
    if (current_->background) {
        Vec3 offset;
        // Moves the background down by half the height beyond 240 lines: 0 at 240, 120 at 480.
        offset.Set(0.0f, static_cast<float>(GetScreenHeight() / 2 - 120), 1.0f);
        view.SetTranslation(offset);
        SetViewMatrix(view);
        current_->background->Draw(target, pass);
    }
    // The layers stand on the screen itself. A storyboard that ends a match follows the
    // match's camera, which leaves its view behind when the match is cleared.
    view.SetIdentity();
    SetViewMatrix(view);
    // The background gets every pass, the layers only pass 2.
    if (pass != 2) return;
    const StoryboardRect& w = window_;
    for (StoryboardLayer& layer : current_->layers) {
        // The window's corners are inclusive, hence the + 1: 0 to 319 is 320 pixels wide.
        SetClipRect(w.x1, w.y1, ClampToInt(static_cast<long long>(w.x2) - w.x1 + 1),
                    ClampToInt(static_cast<long long>(w.y2) - w.y1 + 1));
        DrawWithoutBlending();
        DrawLayer(layer);
    }
}

void Storyboard::DrawLayer(StoryboardLayer& layer) {
    if (!layer.used || !animations || sceneTick_ < layer.startTime) return;
    // With animations present, EnsurePlayer is certain to create the player dereferenced next.
    if (!layer.player) EnsurePlayer(layer);
    const AnimPlayer& player = *layer.player;
    const AnimAction* action = player.action;
    if (!action || player.displayedElement < 0 ||
        player.displayedElement >= static_cast<int>(action->elements.size())) {
        return;
    }
    const AnimElement& element = *action->elements[player.displayedElement];
    Vec3 scale, position;
    scale.Set(element.flipH ? -1.0f : 1.0f, element.flipV ? -1.0f : 1.0f, 1.0f);
    // A flip mirrors the element's offset too: around x 160, an offset of 10 lands at 170, or at
    // 150 when flipped.
    position.Set(originX_ + layer.offsetX + scale.x * static_cast<float>(element.offsetX),
                 originY_ + layer.offsetY + scale.y * static_cast<float>(element.offsetY), 1.0f);
    Matrix3 matrix;
    matrix.SetRotateScaleTranslate(0.0f, scale, position);
    element.ApplyBlend();
    player.DrawTransformed(matrix);
}
