// ScreenPack.h -- the generated files of the bundled screen pack: the menus' sprites and
// sounds, the fight screen's sprites, sounds and hit sparks, the storyboards' sprites and
// the menu music. The text files that use them (data/system.def, fight.def, select.def
// and the storyboards) are committed; the numbers below are what they name.
//
// system.sff (menus), axis given as x,y:
//   1,0 title sky 320x240 (0,0)     1,1 far hills 320x70 (0,0)   1,2 near hills 320x44 (0,0)
//   1,3 moth emblem (centre)        2,0 title lettering (centre)  3,0 title menu panel (70,0)
//   100,0 select backdrop 320x240   101,0 select header strip 320x22 (0,0)
//   150,0 grid cell 27x27 (0,0)     151,0 random cell 27x27 (0,0)
//   160,0 / 160,1 side 1 cursor chosen / choosing; 161,0 / 161,1 side 2 (1,1)
//   170,0 team menu panel (0,0)     171,0 team count icon, 171,1 empty count icon (0,0)
//   180,0 network choice plate (60,12)  181,0 network wait plate (102,14)
//   190,0 stage label plate (80,12)     192,0 portrait frame 124x144 (2,2)
//   200,0 versus backdrop 320x240   201,0 "VS" lettering (centre)
//   300,0 win banner 320x40 (0,0)   310,0 continue panel 200x90 (100,0)
//   400,0 options backdrop 320x240  401,0 "OPTIONS" lettering (centre)
// fight.sff (fight screen), all with axis 0,0:
//   10,0 life frame 116x10  10,1 empty life track 112x6  11,0 life 112x6  12,0 life lost 112x6
//   13,0 power frame 84x8   13,1 empty power track 80x4  14,0 power 80x4  15,0 power gain 80x4
//   20,0 face frame and backing 27x27                    30,0 timer plate 32x24
//   40,0 "FIGHT!" lettering  41,0 "K.O." lettering  42,0 "DOUBLE K.O."  43,0 "TIME OVER" (centre)
// fightfx.sff / fightfx.air: action 0 hit spark, action 1 guard spark (groups 0 and 1).
// story.sff (storyboards): 1,0 logo lettering, 1,1 moth emblem, 1,2 "PRESENTS"; 10,0 dusk
//   sky, 10,1 dunes, 10,2 quay skyline, 10,3..10,5 and 10,7 intro captions, 10,6 night
//   sky; 20,0 "GAME OVER";
//   30,0..30,7 credit lines; 40,0 ending sunrise, 41,0..41,2 Harrier's ending lines and
//   41,3..41,4 Harrier's arcade intro, 42,0..42,4 the same for Kestrel.
// system.snd: 1,0 title move, 1,1 title choose, 1,2 title cancel; 2,0 cursor move,
//   2,1 cursor done, 2,2 cancel, 2,3 team value, 2,4 stage move, 2,5 stage done;
//   3,0 continue move, 3,1 continue done, 3,2 win jingle.
// fight.snd: 10,0 round bell, 11,0 fight chord, 12,0 KO crash, 13,0 win fanfare.
// common.snd: 1,0 light hit, 1,1 heavy hit, 2,0 guard, 5,0 body falls.
#pragma once

#include "content/font/GlyphFont.h"

#include <string>
#include <utility>
#include <vector>

// Every generated screen-pack file: its path under data/ and its bytes.
std::vector<std::pair<std::string, std::string>> BuildScreenPackFiles(const std::vector<Glyph>& glyphs);

std::string BuildSystemSprites(const std::vector<Glyph>& glyphs);
std::string BuildFightSprites(const std::vector<Glyph>& glyphs);
std::string BuildFightEffectSprites();
std::string BuildFightEffectAnimations();
std::string BuildStorySprites(const std::vector<Glyph>& glyphs);
std::string BuildSystemSounds();
std::string BuildFightSounds();
std::string BuildCommonSounds();
// A calm loop for the menus and the storyboards.
std::string BuildMenuMusic();
