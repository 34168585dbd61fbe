// FightSceneDebug.cpp -- the debug overlay of the match and the "PAUSE" text.
//
// Every line is built into a std::string and drawn as data with the fight screen's
// font 4: names and clipboard texts come from scripts and may hold anything, of any
// length.
#include "engine/match/fight/FightScene.h"

#include "engine/actors/characters/Character.h"
#include "engine/actors/effects/Explod.h"
#include "engine/match/screen/FightScreen.h"
#include "engine/platform/render/Video.h"
#include "engine/platform/sprites/AnimPlayer.h"
#include "engine/platform/sprites/AnimationSet.h"
#include "engine/platform/sprites/Font.h"
#include "engine/platform/system/ConfigFile.h"
#include "engine/platform/system/EngineControls.h"
#include "engine/platform/system/EngineSettings.h"
#include "engine/platform/system/FramePacing.h"
#include "engine/platform/system/GameType.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace {

// Bit tested against assertFlags in ObjectDetails; when it is set, the S in a character's line
// turns blank.
constexpr int32_t kAssertNoShadow = 0x4000;
// Indexed directly by an object's kind, so the kind filter in DrawDebugInfo must stay within these
// five letters; a new kind needs a letter here before that range is widened.
constexpr char kKindLetters[] = " CHPE";  // kinds 0 to 4

// printf-style text into a string of any length; the format is always one of ours.
__attribute__((format(printf, 1, 2))) std::string Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    // The measuring pass uses up args, so the writing pass needs its own copy, taken before the
    // first vsnprintf runs.
    va_list again;
    va_copy(again, args);
    const int needed = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string out;
    // Zero means empty text and a negative result means a formatting error; both return an empty
    // string.
    if (needed > 0) {
        // The extra character holds the terminator vsnprintf writes, and the second resize drops
        // it again. "PAUSE:%5d" with 12 needs 11 characters: the buffer grows to 12, then shrinks
        // to 11.
        out.resize(static_cast<size_t>(needed) + 1);
        std::vsnprintf(&out[0], out.size(), format, again);
        out.resize(static_cast<size_t>(needed));
    }
    va_end(again);
    return out;
}

char Letter(int32_t code) { return static_cast<char>(code); }

// Without an animation player the action and sprite numbers read -1 and the elements 0/0. TIME is
// the state's time, the same value StateLine prints, not an animation time.
std::string AnimationLine(const Character& p1, const FightSceneCore& scene) {
    const AnimPlayer* anim = p1.GetAnimPlayer();
    const int action = anim ? anim->ActionNumber() : -1;
    const int group = anim ? anim->GroupNumber() : -1;
    const int image = anim ? anim->ImageNumber() : -1;
    const int element = anim ? anim->ElementAtTime(0) : 0;
    // A player can exist with no action set, so both pointers are checked before the elements are
    // counted.
    const int count = anim && anim->action ? static_cast<int>(anim->action->elements.size()) : 0;
    std::string line = Format("ACTIONNO:%4d SPR:%3d,%2d ELEMNO:%2d/%2d TIME:%3d L:%4d P:%4d", action, group, image,
                              element, count, p1.stateTime, p1.life, p1.power);
    const int targets = scene.NumTarget(p1, -1);
    if (targets > 0) line += Format(" NumTarget:%d", targets);
    return line;
}

std::string StateLine(const Character& p1) {
    return Format("STATE NO:%4d CTRL:%d ST:%c MT:%c PY:%c F:%2d TIME:%4d", p1.stateNo, p1.ctrl, Letter(p1.stateType),
                  Letter(p1.moveType), Letter(p1.physics), p1.facing, p1.stateTime);
}

// The per-object tail of a line of the object list; empty for kinds without one.
std::string ObjectDetails(const GameObject& object) {
    const uint8_t kind = object.GetKind();
    if (kind == kKindPlayer || kind == kKindHelper) {
        // The kind is only a tag; the cast confirms the real type, and a mismatch gives an empty
        // tail.
        const Character* c = dynamic_cast<const Character*>(&object);
        if (!c) return std::string();
        // The flags are inverted for display: V and S appear while the matching assert flag is
        // clear.
        const char visible = (c->assertFlags & kAssertInvisible) ? ' ' : 'V';
        const char shadow = (c->assertFlags & kAssertNoShadow) ? ' ' : 'S';
        const char custom = !c->customStateOwner.IsEmpty() ? '*' : ' ';
        // The name is appended outside Format, so a percent sign in it stays plain text.
        return Format("%6d %c%c%c:%c%c:%c%5d:%2d %f %f:", c->id, Letter(c->stateType), Letter(c->moveType),
                      Letter(c->physics), visible, shadow, custom, c->stateNo, c->facing, static_cast<double>(c->pos.x),
                      static_cast<double>(c->pos.y)) +
               c->name + Format(" %d", c->stateTime);
    }
    if (kind == kKindExplod) {
        const Explod* e = dynamic_cast<const Explod*>(&object);
        if (!e) return std::string();
        const AnimPlayer* anim = e->GetAnimPlayer();
        return Format("%6d %6d %f %f %2d %2d %f %f", e->explodId, anim ? anim->ActionNumber() : -1,
                      static_cast<double>(e->pos.x), static_cast<double>(e->pos.y), e->facing, e->vFacing,
                      static_cast<double>(e->scaleX), static_cast<double>(e->scaleY));
    }
    if (kind == kKindProjectile) {
        const Actor* a = dynamic_cast<const Actor*>(&object);
        return a ? Format("%6d", a->id) : std::string();
    }
    return std::string();
}

}  // namespace

void FightScene::DrawDebugInfo(SDL_Surface*) {
    if (!GetEngineSettings().debugDisplay) return;
    // A demo match needs the config's debuginfo key as well as the debug switch.
    if (GetGameType() == kGameDemo && GetConfig().GetInt("Demo Mode", "debuginfo", 0, 0) == 0) return;
    Font* font = fightScreen_ ? fightScreen_->FontNumber(4) : nullptr;
    if (!font) return;
    // The player block is anchored to the bottom edge: at a height of 240 its lines start at y
    // 204, 212, 219, 226 and 233.
    const int h = GetScreenHeight();
    font->DrawLeft(10, h - 36,
                   Format("Frames: %d (%.1f FPS)", GetGameTime(), static_cast<double>(GetMeasuredFrameRate())).c_str());
    if (const Character* p1 = GetPlayer(0)) {
        font->DrawLeft(10, h - 28, (p1->name + Format(" %d", p1->id)).c_str());
        font->DrawLeft(10, h - 21, AnimationLine(*p1, *this).c_str());
        font->DrawLeft(10, h - 14, StateLine(*p1).c_str());
        font->DrawLeft(10, h - 7, p1->clipboardText.c_str());
    }
    int y = 10;
    for (const auto& object : Objects()) {
        const uint8_t kind = object->GetKind();
        // Keeps the kKindLetters index in range; skipped objects take no row, since y advances
        // only after a line is drawn.
        if (kind < kKindPlayer || kind > kKindExplod) continue;
        // Only the low 32 bits of the serial are shown, to fit %08X: 0x1A prints as 0000001A.
        const std::string identity =
            Format("%08X %c", static_cast<unsigned>(object->GetSerial() & 0xFFFFFFFFu), kKindLetters[kind]);
        font->DrawLeft(8, y, (identity + ObjectDetails(*object)).c_str());
        y += 6;
    }
    if (pauseType == kPausePause) font->DrawLeft(50, 6, Format("PAUSE:%5d", pauseTicks).c_str());
    else if (pauseType == kPauseSuperPause) font->DrawLeft(50, 7, Format("SUPERPAUSE:%5d", superPauseTicks).c_str());
}

// Sits 7 pixels above the "Frames" line of DrawDebugInfo, so both can show together; it does not
// depend on the debug switch.
void FightScene::DrawPauseText() {
    Font* font = fightScreen_ ? fightScreen_->FontNumber(4) : nullptr;
    if (font) font->DrawLeft(10, GetScreenHeight() - 43, "PAUSE");
}
