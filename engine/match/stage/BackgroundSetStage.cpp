// BackgroundSetStage.cpp -- the stage services of a background set: camera follow and
// start, the z offset of the fighters, and the stage music.
#include "engine/match/stage/BackgroundSet.h"

#include "engine/platform/render/Camera.h"
#include "engine/platform/files/DataFiles.h"
#include "engine/platform/sound/Music.h"
#include "engine/platform/render/Video.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The horizontal follow's inputs gathered over the participants.
struct FollowX {
    bool any = false;
    // Inverted start values, so the first participant replaces both.
    float minX = 10000.0f, maxX = -10000.0f;
    float leftLimit = 0.0f, rightLimit = 0.0f;
};

// The camera sees cameraX - w to cameraX + w. Back and front edge widths swap sides with facing,
// so they are turned into left and right widths first.
void AddHorizontal(FollowX& f, const CameraSubject& p, float cameraX, float w) {
    const bool right = p.facing > 0;
    const float leftWidth = right ? p.backEdgeWidth : p.frontEdgeWidth;
    const float rightWidth = right ? p.frontEdgeWidth : p.backEdgeWidth;
    // Upper bound first, then the lower one, as the screen clamp of the fighters does.
    float x = std::min(p.x, cameraX + w - rightWidth);
    // The lower bound is applied last and wins if the widths leave no room between the two.
    x = std::max(x, cameraX - w + leftWidth);
    f.any = true;
    f.minX = std::min(f.minX, x);
    f.maxX = std::max(f.maxX, x);
    // Needs minX and maxX already updated: the limits then enclose every position gathered so far.
    f.leftLimit = std::min(x - leftWidth, f.minX);
    f.rightLimit = std::max(x + rightWidth, f.maxX);
}

}  // namespace

// Works from the camera's old x and writes both coordinates only at the end, so every participant
// is measured against the same view.
void BackgroundSet::UpdateCamera() {
    Camera& cam = GetCamera();
    const float w = static_cast<float>(GetScreenWidth() / 2);
    std::vector<CameraSubject> players;
    if (match) match->CollectSidePlayers(players);
    FollowX f;
    // Starting at 0 means only participants with a negative y, which is upwards, can raise the
    // camera.
    float minY = 0.0f;
    for (const CameraSubject& p : players) {
        if (p.followX) AddHorizontal(f, p, cam.x, w);
        if (p.followY) minY = std::min(minY, p.y);
    }
    const float tension = GetFloat("Camera", "tension", 0, 50.0f);
    float x = cam.x;
    if (f.any) {
        // With the camera at 0, w 160 and tension 50 the lines are -110 and 110; a maxX of 130
        // moves the camera to 20.
        const float leftLine = cam.x - w + tension, rightLine = cam.x + w - tension;
        if (f.minX <= leftLine && f.maxX >= rightLine) {
            const float middle = (f.minX + f.maxX) / 2.0f;
            // With both lines reached the camera centres, but an offset under one pixel leaves it
            // still.
            if (std::fabs(middle - cam.x) >= 1.0f) x = middle;
        } else if (f.minX < leftLine) {
            x = cam.x - (leftLine - f.minX);
        } else if (f.maxX > rightLine) {
            x = cam.x + (f.maxX - rightLine);
        }
        if (x + w < f.rightLimit) x = f.rightLimit - w;
        // Checked second, so the left limit wins when both cannot fit in the view.
        if (x - w > f.leftLimit) x = f.leftLimit + w;
    }
    const float boundRight = GetFloat("Camera", "boundright", 0, 200.0f);
    const float boundLeft = GetFloat("Camera", "boundleft", 0, -200.0f);
    // The stage bounds come after the follow and override it.
    if (x >= boundRight) x = boundRight;
    if (x <= boundLeft) x = boundLeft;
    const float boundLow = GetFloat("Camera", "boundlow", 0, 0.0f);
    const float boundHigh = GetFloat("Camera", "boundhigh", 0, -25.0f);
    const float floorTension = GetFloat("Camera", "floortension", 0, 50.0f);
    const float follow = GetFloat("Camera", "verticalfollow", 0, 0.2f);
    if (boundLow <= minY) minY = boundLow;
    float y = 0.0f;
    if (minY < -floorTension) {
        // With the defaults, minY -100 gives 0.2 * -50 = -10, while -200 gives -30, which is held
        // at -25. Within the floor tension y stays 0.
        y = follow * (minY + floorTension);
        if (boundHigh >= y) y = boundHigh;
    }
    cam.x = x;
    cam.y = y;
}

void BackgroundSet::ResetCamera() {
    GetCamera().x = GetFloat("Camera", "startx", 0, 0.0f);
    GetCamera().y = GetFloat("Camera", "starty", 0, 0.0f);
}

float BackgroundSet::GetZOffset() const {
    float z = GetFloat("StageInfo", "zoffset", 0, 200.0f);
    // Presence is tested first because a missing link would read as 0 and could match an element
    // with that id.
    if (Has("StageInfo", "zoffsetlink", 0)) {
        const int link = GetInt("StageInfo", "zoffsetlink", 0, 0);
        for (const BgElement& e : elements) {
            if (e.id == link) {
                // Takes the current y of the first match, so the offset moves with that element;
                // without a match zoffset stands alone.
                z += e.y;
                break;
            }
        }
    }
    return z + static_cast<float>((GetScreenHeight() - 240) / 2);
}

void BackgroundSet::PlayStageMusic() const {
    const char* music = GetString("Music", "bgmusic", 0, nullptr);
    if (!music) return;
    if (fromPeer && !IsSafePeerName(music)) return;
    std::string found;
    // A set from a peer passes BaseDirectory to the search, other sets an empty string; a file
    // that is not found starts nothing.
    if (FindDataFile(found, fromPeer ? BaseDirectory() : std::string(), music)) PlayMusic(found, -1, 0);
}
