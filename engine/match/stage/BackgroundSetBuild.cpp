// BackgroundSetBuild.cpp -- turning the values read into elements, shadow and clear colour.
#include "engine/match/stage/BackgroundSet.h"

#include "compat/ShiftJis.h"
#include "engine/match/stage/BackgroundSet_local.h"
#include "engine/platform/render/Camera.h"
#include "engine/platform/render/Renderer.h"
#include "engine/platform/render/Video.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

namespace {

// Turns the values the parser stored into elements, shadow settings and a clear colour. Build
// makes a caseless index of the entries and reads each section through a SectionReader;
// MakeElement fills one element from it with the Read functions, which supply a default for every
// absent key. Sprites and animations must be in place beforehand, because elements look theirs up
// while being made.
const char kNoSpriteFileMessage[] =
    "BGdefセクションにspr定義がありません。sprを定義してください。\n定義例)\n[BGdef]\n"
    "spr = ステージで使用するスプライトファイル名\n";

// Caseless index of the stored values: the first entry in byte order wins, as in
// TextParser::Find, without a scan of every entry per lookup.
class ValueIndex {
public:
    // The index points into parser.entries, so the entries must not change while it is in use.
    // emplace keeps the first of two keys that differ only in case.
    explicit ValueIndex(const TextParser& parser) {
        for (const auto& entry : parser.entries) index_.emplace(bgtext::Lower(entry.first), &entry.second);
    }
    const TextParser::Values* Find(const std::string& section, const std::string& key) const {
        auto it = index_.find(bgtext::Lower(StoreKey(section, key)));
        return it == index_.end() ? nullptr : it->second;
    }

private:
    std::unordered_map<std::string, const TextParser::Values*> index_;
};

// The keys of one section.
class SectionReader {
public:
    SectionReader(const ValueIndex& index, std::string section)
        : index_(index), section_(std::move(section)) {}

    bool Has(const char* key) const { return index_.Find(section_, key) != nullptr; }
    const std::string* Value(const char* key, size_t i) const {
        const TextParser::Values* values = index_.Find(section_, key);
        // Each position is checked by itself, so "start = 5" gives x = 5 while y takes its
        // fallback.
        return values && i < values->size() ? &(*values)[i] : nullptr;
    }
    int Int(const char* key, size_t i, int fallback) const {
        const std::string* v = Value(key, i);
        // The fallback stands in for a missing value only; text that atoi cannot read gives 0.
        return v ? std::atoi(v->c_str()) : fallback;
    }
    float Float(const char* key, size_t i, float fallback) const {
        const std::string* v = Value(key, i);
        return v ? static_cast<float>(std::atof(v->c_str())) : fallback;
    }
    const char* Text(const char* key, size_t i, const char* fallback) const {
        const std::string* v = Value(key, i);
        return v ? v->c_str() : fallback;
    }
    int Colour(const char* key) const {
        // Each part keeps its low 8 bits: "255, 128, 0" gives 0xFF8000, and a part of 256 becomes
        // 0.
        return ((Int(key, 0, 0) & 0xFF) << 16) | ((Int(key, 1, 0) & 0xFF) << 8) | (Int(key, 2, 0) & 0xFF);
    }

private:
    // Held by reference, so the index must outlive the reader.
    const ValueIndex& index_;
    std::string section_;
};

// Blend of the element key "trans": true for a kind that blends.
bool ReadTrans(const SectionReader& keys, BgElement& e) {
    const std::string trans = bgtext::Lower(keys.Text("trans", 0, "none"));
    if (trans == "add") {
        e.blendMode = kBlendAdd, e.srcWeight = 255, e.destWeight = 255;
    } else if (trans == "add1") {
        e.blendMode = kBlendAdd, e.srcWeight = 255, e.destWeight = 128;
    } else if (trans == "addalpha") {
        e.blendMode = kBlendAdd;
        // Without an alpha key both weights are 128; with one value only the source weight
        // changes.
        e.srcWeight = keys.Int("alpha", 0, 128);
        e.destWeight = keys.Int("alpha", 1, 128);
    } else if (trans == "sub") {
        e.blendMode = kBlendSub, e.srcWeight = 255, e.destWeight = 255;
    } else {
        e.blendMode = kBlendCopy, e.srcWeight = 0, e.destWeight = 0;
        // This result also sets the default of the mask key in MakeElement.
        return false;
    }
    return true;
}

// Reads amplitude, period and phase. Whether the sine is active depends on the key being present,
// not on its amplitude. base is the element's start position, so ReadPlacement must set e.x and
// e.y before calling this.
void ReadSine(const SectionReader& keys, const char* key, BgSine& sine, float base) {
    sine.active = keys.Has(key);
    sine.amplitude = keys.Float(key, 0, 0.0f);
    sine.period = keys.Float(key, 1, 0.0f);
    sine.phase = keys.Float(key, 2, 0.0f);
    sine.base = base;
}

void ReadPlacement(const SectionReader& keys, BgElement& e) {
    e.id = keys.Int("id", 0, 0);
    // Any layerno other than 0 puts the element in the front pass.
    e.layerPass = keys.Int("layerno", 0, 0) == 0 ? 1 : 3;
    // The start is read as whole numbers, so "12.7" becomes 12, while delta and velocity keep
    // their fractions.
    e.startX = static_cast<float>(keys.Int("start", 0, 0));
    e.startY = static_cast<float>(keys.Int("start", 1, 0));
    e.deltaX = keys.Float("delta", 0, 1.0f);
    e.deltaY = keys.Float("delta", 1, 1.0f);
    e.velocityX = keys.Float("velocity", 0, 0.0f);
    e.velocityY = keys.Float("velocity", 1, 0.0f);
    e.positionLink = keys.Int("positionlink", 0, 0) != 0;
    e.x = e.startX;
    e.y = e.startY;
    ReadSine(keys, "sin.x", e.sinX, e.x);
    ReadSine(keys, "sin.y", e.sinY, e.y);
}

// Needs e.type to be set. "tilespacing = 10" gives an anim element 10 across and 1 down, but gives
// the other types 10 both ways; without the key the spacing is 1 for anim and 0 for the rest.
void ReadTiling(const SectionReader& keys, BgElement& e) {
    e.tileX = keys.Int("tile", 0, 0);
    e.tileY = keys.Int("tile", 1, 0);
    if (e.type == kBgAnim) {
        e.tileSpacingX = keys.Float("tilespacing", 0, 1.0f);
        e.tileSpacingY = keys.Float("tilespacing", 1, 1.0f);
    } else {
        e.tileSpacingX = e.tileSpacingY = keys.Float("tilespacing", 0, 0.0f);
    }
    e.windowX1 = keys.Int("window", 0, 0);
    e.windowY1 = keys.Int("window", 1, 0);
    // The window is given as two corners, not as a corner and a size; by default it covers the
    // screen.
    e.windowX2 = keys.Int("window", 2, GetScreenWidth());
    e.windowY2 = keys.Int("window", 3, GetScreenHeight());
}

void ReadParallax(const SectionReader& keys, BgElement& e) {
    e.xscaleTop = keys.Float("xscale", 0, 1.0f);
    e.xscaleBottom = keys.Float("xscale", 1, 1.0f);
    e.yscaleStart = keys.Float("yscalestart", 0, 100.0f);
    e.yscaleDelta = keys.Float("yscaledelta", 0, 0.0f);
    // Tells a width that was given from the default of 0.
    e.hasWidth = keys.Has("width");
    e.widthTop = keys.Float("width", 0, 0.0f);
    e.widthBottom = keys.Float("width", 1, 0.0f);
}

BgElement MakeElement(const SectionReader& keys, SpriteArchive* sprites, AnimationSet* animations) {
    BgElement e;
    // The type comes first, since the sprite, player, mask and tiling steps below depend on it.
    e.type = BgElementTypeOf(keys.Text("type", 0, "normal"));
    e.spriteGroup = keys.Int("spriteno", 0, 0);
    e.spriteImage = keys.Int("spriteno", 1, 0);
    if (sprites && (e.type == kBgNormal || e.type == kBgParallax)) {
        e.sprite = sprites->Find(e.spriteGroup, e.spriteImage);
    }
    e.actionNumber = keys.Int("actionno", 0, 0);
    if (e.type == kBgAnim && animations) {
        e.player = std::make_unique<AnimPlayer>();
        e.player->SetAction(animations->FindAction(e.actionNumber));
    }
    ReadPlacement(keys, e);
    const bool blends = ReadTrans(keys, e);
    // An anim element is masked whatever its mask key says. For the others the key decides, and
    // without it a blending element is masked and a plain one is not.
    e.mask = e.type == kBgAnim || keys.Int("mask", 0, blends ? 1 : 0) != 0;
    ReadTiling(keys, e);
    ReadParallax(keys, e);
    return e;
}

}  // namespace

int BackgroundSet::Build() {
    const ValueIndex index(*this);
    const SectionReader def(index, defSection);
    // A "spr" key is enough here even if its file did not load; sprites may then still be null,
    // which MakeElement allows for.
    if (!def.Has("spr") && !sprites) {
        std::fputs(Utf8ToShiftJis(kNoSpriteFileMessage).c_str(), stdout);
        return -1;
    }
    elements.clear();
    // Sections past the limit were counted while parsing but get no element.
    const int count = elementSectionCount < kBgMaxElements ? elementSectionCount : kBgMaxElements;
    elements.reserve(static_cast<size_t>(count));
    for (int n = 0; n < count; ++n) {
        char name[32];
        // Must match the number format of ParseSection: "BG " and "005" find the section stored as
        // "BG 005".
        std::snprintf(name, sizeof name, "%03d", n);
        elements.push_back(MakeElement(SectionReader(index, elementPrefix + name), sprites, animations));
    }
    // The controllers themselves come from parsing; only their clocks restart, so a repeated Build
    // begins at tick 0.
    for (BgCtrlDef& d : ctrlDefs) {
        d.tick = 0;
        for (BgCtrl& c : d.ctrls) c.tick = 0;
    }
    // This happens for any background built, not only for a stage.
    GetCamera().x = 0.0f;
    GetCamera().y = 0.0f;
    const SectionReader shadow(index, "Shadow");
    shadowHasFadeRange = shadow.Has("fade.range");
    shadowFadeRange[0] = shadow.Int("fade.range", 0, 100);
    shadowFadeRange[1] = shadow.Int("fade.range", 1, 200);
    shadowColor = shadow.Colour("color");
    shadowIntensity = shadow.Int("intensity", 0, 128);
    shadowYScale = shadow.Float("yscale", 0, 0.4f);
    // Build only ever turns clearEnabled on; Clear turns it off.
    if (def.Has("bgclearcolor")) {
        clearEnabled = true;
        clearColor = def.Colour("bgclearcolor");
    }
    // Comes after bgclearcolor, so the debug colour wins when both are given.
    if (def.Int("debugbg", 0, 0) != 0) {
        clearEnabled = true;
        clearColor = 0xFF00FF;
    }
    return 0;
}
