// StageMusic.h -- the music loops of the bundled stages, as WAV images that loop seamlessly.
#pragma once

#include <string>

// The desert: a plucked line over a drone and hand drums, in a Phrygian mode on D.
std::string BuildDuneMusic();
// The harbour: a slow three-beat figure of bells over a soft pad and brushed beats.
std::string BuildQuayMusic();
