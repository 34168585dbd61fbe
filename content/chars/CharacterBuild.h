// CharacterBuild.h -- turns a character model into its files: the sprite archive with
// portraits, the animation file with collision boxes, the sound archive and two palettes.
#pragma once

#include "content/chars/Actions.h"

#include <map>
#include <string>

// File name (inside the character's folder) to contents.
using FileSet = std::map<std::string, std::string>;

// Every generated file of the character: "<name>.sff", "<name>.air", "<name>.snd",
// "<name>1.act" and "<name>2.act".
FileSet BuildCharacterFiles(const CharacterModel& model);

// The animation text alone (tests compare its actions with what the states use).
std::string BuildAnimationText(const CharacterModel& model);
