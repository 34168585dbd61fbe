// MenuSceneStoryboards.cpp -- the logo, intro and arcade intro modes.
#include "engine/match/menu/MenuScene.h"

#include "engine/actors/characters/Character.h"
#include "engine/match/menu/MenuModes.h"
#include "engine/match/menu/MenuSelection.h"
#include "engine/match/menu/SystemDef.h"
#include "engine/match/storyboard/Storyboard.h"
#include "engine/platform/files/DataFiles.h"

std::unique_ptr<Storyboard> LoadMenuStoryboard(const std::string& reference, const std::string& name,
                                               int resultCode) {
    std::string found;
    FindDataFile(found, reference, name);  // an unfound name fails in Load
    auto board = std::make_unique<Storyboard>();
    if (board->Load(found) != 0) return nullptr;
    board->resultCode = resultCode;
    return board;
}

std::unique_ptr<Storyboard> LoadArcadeIntro(const std::string& characterPath) {
    if (characterPath.empty()) return nullptr;
    std::string found;
    FindDataFile(found, "chars\\", characterPath);
    // The character serves only to read its definition; it goes with this scope.
    auto character = std::make_unique<Character>();
    if (character->Load(found, 0) != 0) return nullptr;
    const char* intro = character->GetString("Arcade", "intro.storyboard", 0, nullptr);
    if (!intro) return nullptr;
    return LoadMenuStoryboard(ReplaceExtension(found, ".def"), intro, kMenuVersusScreen);
}

int MenuScene::EnterLogo() {
    const int next = HasStoryboardKey("intro.storyboard") ? kMenuIntro : kMenuTitle;
    const char* logo = systemDef->GetString("Files", "logo.storyboard", 0, nullptr);
    // Without the key there is nothing to run: go on as after a logo that fails to load.
    std::unique_ptr<Storyboard> board = logo ? LoadMenuStoryboard("", logo, next) : nullptr;
    if (!board) return OnEvent(next);
    AddObject(std::move(board));
    return 0;
}

int MenuScene::EnterIntro() {
    const char* intro = systemDef->GetString("Files", "intro.storyboard", 0, nullptr);
    std::unique_ptr<Storyboard> board = intro ? LoadMenuStoryboard("", intro, kMenuTitle) : nullptr;
    if (!board) return OnEvent(kMenuTitle);
    AddObject(std::move(board));
    return 0;
}

int MenuScene::EnterArcadeIntro() {
    std::unique_ptr<Storyboard> board = LoadArcadeIntro(SelectedCharacterPath(0));
    if (!board) return OnEvent(kMenuVersusScreen);
    AddObject(std::move(board));
    return 0;
}
