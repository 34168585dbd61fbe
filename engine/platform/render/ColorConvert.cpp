// ColorConvert.cpp -- RGB and HSV conversion, in single precision.
#include "engine/platform/render/ColorConvert.h"

#include "engine/platform/render/Math2D.h"

#include <cmath>

// Converts colours between RGB and HSV so that saturation can be scaled while the largest channel
// is kept. ScaleSaturation runs RgbToHsv, multiplies the saturation, runs HsvToRgb and truncates
// the channels.
Vec3& RgbToHsv(Vec3& out, const Vec3& rgb) {
    const float r = rgb.x, g = rgb.y, b = rgb.z;
    const float max = rgb.MaxComponent();
    const float delta = max - rgb.MinComponent();
    const float s = delta != 0.0f ? delta * 255.0f / max : 0.0f;
    // Greys, black included, have no hue; leaving here also keeps delta = 0 out of the divisions
    // below.
    if (s == 0.0f) return out.Set(0.0f, 0.0f, max);
    const float rc = (max - r) * 60.0f / delta;
    const float gc = (max - g) * 60.0f / delta;
    const float bc = (max - b) * 60.0f / delta;
    float h;
    // For (255, 128, 0), gc is about 29.9 and bc is 60, so the hue is about 30.1, an orange.
    if (r == max) h = bc - gc;
    else if (g == max) h = rc + 120.0f - bc;
    else h = gc + 240.0f - rc;
    if (h < 0.0f) h += 360.0f;
    return out.Set(h, s, max);
}

Vec3& HsvToRgb(Vec3& out, const Vec3& hsv) {
    const float s = hsv.y, v = hsv.z;
    if (s == 0.0f) return out.Set(v, v, v);
    float h = std::fmod(hsv.x, 360.0f);  // a NaN hue gives NaN channels, never a crash
    if (h < 0.0f) h += 360.0f;
    // A tiny negative hue plus 360 can round to exactly 360, which would fall into the default
    // case as magenta.
    if (h >= 360.0f) h = 0.0f;
    const float h6 = h * 6.0f;
    const int sector = SaturatingTrunc(h6 / 360.0f);
    const float c = std::fmod(h6, 360.0f);
    // Hue 90 at full s and v gives sector 1, c = 180 and q = 127.5, hence (127.5, 255, 0).
    const float p = v * (255.0f - s) / 255.0f;
    const float q = (255.0f - c * s / 360.0f) * v / 255.0f;
    const float t = v * (255.0f - s * (360.0f - c) / 360.0f) / 255.0f;
    switch (sector) {
    case 0: return out.Set(v, t, p);
    case 1: return out.Set(q, v, p);
    case 2: return out.Set(p, v, t);
    case 3: return out.Set(p, q, v);
    case 4: return out.Set(t, p, v);
    default: return out.Set(v, p, q);
    }
}

void ScaleSaturation(float rgb[3], int amount) {
    Vec3 in, hsv, out;
    in.Set(rgb[0], rgb[1], rgb[2]);
    RgbToHsv(hsv, in);
    hsv.y = hsv.y * static_cast<float>(amount) / 256.0f;
    HsvToRgb(out, hsv);
    rgb[0] = static_cast<float>(SaturatingTrunc(out.x));
    rgb[1] = static_cast<float>(SaturatingTrunc(out.y));
    rgb[2] = static_cast<float>(SaturatingTrunc(out.z));
}
