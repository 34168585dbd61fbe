// Roster.cpp -- the list of bundled fighters.
#include "content/chars/Roster.h"

std::vector<CharacterModel> Roster() { return {HarrierModel(), KestrelModel()}; }
