// MainLoop.cpp -- the main loop: scenes built by id, run frame by frame.
#include "engine/platform/system/MainLoop.h"

#include "engine/platform/system/EngineSettings.h"
#include "engine/platform/system/FramePacing.h"
#include "engine/platform/input/InputManager.h"
#include "engine/platform/render/Renderer.h"
#include "engine/platform/system/SceneFactory.h"
#include "engine/platform/system/Screenshots.h"
#include "engine/platform/render/Video.h"

#include <SDL.h>

#include <memory>

namespace {

int nextSceneId = 0;
int sceneParam = 0;
unsigned sceneRequests = 0;  // SetNextScene calls so far, to tell whether Init asked
Scene* currentScene = nullptr;
FrameObserver frameObserver = nullptr;
bool observerEndedRun = false;

// Runs a built scene from Init to Finish; returns its last result.
int RunScene(Scene& scene, unsigned requestsBeforeBuild) {
    int result = scene.Init(sceneParam);
    if (result == 0) {
        while ((result = RunFrame(scene)) == 0) {
            if (frameObserver && !frameObserver(scene)) {
                observerEndedRun = true;
                break;
            }
        }
    } else if (result > 0 && sceneRequests == requestsBeforeBuild) {
        result = -1;  // nothing requested: the same scene would be rebuilt for ever
    }
    scene.Finish();
    return result;
}

}  // namespace

int RunFrame(Scene& scene) {
    SDL_PumpEvents();  // events are pumped, not read
    GetInputManager().Poll();
    int result = scene.Update(1);
    if (result != 0) return result;
    ClearSourceSprite();
    scene.Draw(GetTargetSurface());
    RunScreenshotStep();
    EmptyHook();
    scene.PostFrame(1);
    PresentFrame();
    if (!GetEngineSettings().speedup) PaceFrame();
    return 0;
}

int RunMainLoop() {
    int result = 0;
    observerEndedRun = false;
    while (result >= 0 && !observerEndedRun) {
        if (!IsSceneId(nextSceneId)) break;
        SceneMaker maker = GetSceneMaker(nextSceneId);
        if (!maker) return -1;  // that scene is not part of this build: it cannot start
        unsigned requestsBeforeBuild = sceneRequests;
        std::unique_ptr<Scene> scene = maker();
        if (!scene) break;
        currentScene = scene.get();
        result = RunScene(*scene, requestsBeforeBuild);
        scene.reset();
        currentScene = nullptr;
    }
    return result;
}

void SetNextScene(int id, int param) {
    nextSceneId = id;
    sceneParam = param;
    ++sceneRequests;
}

int GetSceneParam() { return sceneParam; }

int GetNextSceneId() { return nextSceneId; }

Scene* GetCurrentScene() { return currentScene; }

void EmptyHook() {}

void SetFrameObserver(FrameObserver observer) { frameObserver = observer; }

void ResetMainLoop() {
    frameObserver = nullptr;
    observerEndedRun = false;
    nextSceneId = 0;
    sceneParam = 0;
    sceneRequests = 0;
    ResetFramePacing();
    ResetScreenshots();
}
