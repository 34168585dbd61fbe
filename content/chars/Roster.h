// Roster.h -- the bundled fighters the content tool makes.
#pragma once

#include "content/chars/Actions.h"

#include <vector>

// Harrier: a tall, quick kicker who throws glowing darts.
CharacterModel HarrierModel();
// Kestrel: a broad brawler who calls a spirit hawk.
CharacterModel KestrelModel();

std::vector<CharacterModel> Roster();
