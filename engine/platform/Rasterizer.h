// Rasterizer.h -- the quad rasterizer and drawing primitives.
#pragma once

// Deletes the rasterizer (shut-down); safe when it was never created.
void FreeRasterizer();
