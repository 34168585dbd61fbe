// StageSprites.h -- the sprite archives of the bundled stages, and the pieces they share.
//
// Sprite numbers (group, image) of each archive are those its stage definition names;
// every picture carries its own palette.
#pragma once

#include "content/formats/SpriteArchiveWriter.h"
#include "content/stages/StagePicture.h"

// The desert at dusk (data/stages/dune.def).
SffArchive BuildDuneSprites();
// The harbour at night (data/stages/quay.def).
SffArchive BuildQuaySprites();

// A sprite of `picture` with its axis at (axisX, axisY).
SffSprite StageSprite(int group, int image, const StagePicture& picture, int axisX, int axisY);

// A vertical sky gradient `width` wide through `stops`, top to bottom, below `above`
// rows of its top colour (the sky over the 320x240 layout on a taller screen).
StagePicture SkyStrip(int width, int height, int above, std::initializer_list<ColourStop> stops);
// Sparse stars over a transparent picture, thinning towards the bottom; `count` of them.
StagePicture StarField(int width, int height, int count, uint32_t seed, Rgb tint);
// A soft round glow for additive drawing: `colour` at the centre fading to black.
StagePicture Glow(int width, int height, float radius, Rgb colour);
