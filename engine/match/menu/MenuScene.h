// MenuScene.h -- scene 1: every screen outside a match, one menu mode at a time.
//
// The program starts here on the logo (mode 15); a match ends by requesting this scene
// again with the mode to return to. Each mode builds its objects: a screen background
// (a BackgroundSet read from system.def under the screen's prefix) and the screen, or a
// storyboard. A screen's non-zero update result is the next mode: the scene deletes every
// object (Scene::Update) and enters that mode through OnEvent. The usual course is logo,
// intro, title, a select screen, the versus screen and the fight; an idle title starts
// the demo, and the intro plays again after enough demos in a row
// ([Demo Mode] intro.waitcycles, never when it is 1).
#pragma once

#include "engine/platform/system/Scene.h"

#include <cstdint>
#include <memory>
#include <string>

class BackgroundSet;
class Storyboard;
class SystemDef;

class MenuScene : public Scene {
public:
    // Enters `mode` (a MenuMode). Returns 1 when the menu must end (the exit, the fight,
    // and the versus screen when it is not shown), else 0.
    int OnEvent(int mode) override;
    // Loads the system definition and enters `mode`: the logo when [Files]
    // logo.storyboard is given, else the intro when intro.storyboard is given, else the
    // title. Then both players read their keyboard key sets undelayed, facing right.
    // Returns 0; -1 without a system definition; 1 when the mode entered has already
    // requested the next scene (so the main loop goes on without a frame).
    int Init(int mode) override;
    void Finish() override;

    SystemDef* systemDef = nullptr;  // the global one; not owned
    uint8_t showVersusScreen = 1;    // mode 13 shows the versus screen

private:
    int EnterSelectScreen(int gameType);
    int EnterOptions();
    int EnterTitle();
    int EnterVersusScreen();
    int EnterLogo();
    int EnterIntro();
    int EnterArcadeIntro();
    int EnterDemo();
    bool HasStoryboardKey(const char* key) const;
    // Appends the background of system.def under `prefix`; returns it.
    BackgroundSet* AddScreenBackground(const char* prefix);
};

// A storyboard read from `name` found against `reference` (FindDataFile), ending with
// `resultCode`; null when it cannot be loaded.
std::unique_ptr<Storyboard> LoadMenuStoryboard(const std::string& reference, const std::string& name,
                                               int resultCode);

// The arcade intro of the character whose select.def path is `characterPath`: the
// character's definition is loaded (found against "chars\") only to read [Arcade]
// intro.storyboard, which is found against the definition's folder; the storyboard ends
// with 13 (the versus screen). Null for an empty path, a character that fails to load,
// a definition without the key, or a storyboard that fails to load.
std::unique_ptr<Storyboard> LoadArcadeIntro(const std::string& characterPath);
