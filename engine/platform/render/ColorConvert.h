// ColorConvert.h -- RGB and HSV conversion of float colours.
//
// RGB is (r, g, b), channels 0 to 255; HSV is (h, s, v): hue in degrees 0 to 360,
// saturation and value 0 to 255.
#pragma once

#include "engine/platform/render/Vec3.h"

// Returns out.
Vec3& RgbToHsv(Vec3& out, const Vec3& rgb);

// Hues outside 0..360 are taken modulo 360 (360 is red again). Returns out.
Vec3& HsvToRgb(Vec3& out, const Vec3& hsv);

// Scales the saturation of the RGB colour `rgb` by amount / 256 through HSV; every
// channel of the result is truncated toward zero (saturating at the int range).
void ScaleSaturation(float rgb[3], int amount);
