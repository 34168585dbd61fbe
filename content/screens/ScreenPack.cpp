// ScreenPack.cpp -- the list of generated screen-pack files.
#include "content/screens/ScreenPack.h"

// Runs each generator of the screen pack and returns its bytes paired with a path under data/. The
// glyphs go only to the font and to the sprite archives that carry lettering.
std::vector<std::pair<std::string, std::string>> BuildScreenPackFiles(const std::vector<Glyph>& glyphs) {
    return {
        {"system.sff", BuildSystemSprites(glyphs)},
        {"system.snd", BuildSystemSounds()},
        {"fight.sff", BuildFightSprites(glyphs)},
        {"fight.snd", BuildFightSounds()},
        {"common.snd", BuildCommonSounds()},
        {"fightfx.sff", BuildFightEffectSprites()},
        {"fightfx.air", BuildFightEffectAnimations()},
        {"story.sff", BuildStorySprites(glyphs)},
        {"font/huge.fnt", BuildFont(glyphs, 3)},
        {"sound/menu.wav", BuildMenuMusic()},
    };
}
