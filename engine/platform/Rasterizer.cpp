// Rasterizer.cpp -- the quad rasterizer.
#include "engine/platform/Rasterizer.h"

void FreeRasterizer() {}
