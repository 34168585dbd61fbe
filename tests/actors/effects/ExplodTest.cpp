// An explod's life: removal by time and by the end of its animation, binding to its
// base point, the pause and hit-pause rules, its transform and its drawing.
#include "engine/actors/effects/Explod.h"
#include "engine/actors/effects/ExplodFactory.h"
#include "engine/platform/render/Rasterizer.h"
#include "engine/platform/render/Renderer.h"
#include "engine/platform/render/Renderer_local.h"
#include "engine/platform/sprites/SpriteArchive.h"
#include "engine/platform/system/EngineSettings.h"
#include "tests/actors/controllers/EffectsFixture.h"
#include "tests/support/PcxWriter.h"
#include "tests/support/SpriteArchiveWriter.h"
#include "tests/support/Surfaces.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ExplodLife = EffectsTest;

// Makes one explod of `self` from the EXPLOD lines and merges it into the object list.
Explod* MakeMerged(EffectScene& scene, ConvertedStates& states, Character& self, int state) {
    // Runs the state for one tick of the controller, and a failure is reported without stopping
    // the test. The result is null if no explod was made.
    EXPECT_TRUE(states.Run(self, state));
    Explod* e = nullptr;
    // Searched before the merge, while the new object is still in the pending list. If several
    // explods are pending, the last one is returned. The scene keeps ownership; the caller only
    // borrows the pointer.
    for (const auto& object : scene.PendingObjects())
        if (object->GetKind() == kKindExplod) e = static_cast<Explod*>(object.get());
    scene.MergePendingObjects();
    return e;
}

// The count includes the update that removes the explod. A remove time of 3 is counted down to 0
// by three updates and the fourth removes it, while 0 removes it on the first. With -1 the end of
// the animation does not remove it, but having no player at all does.
TEST_F(ExplodLife, RemovedByItsTimeOrAtTheEndOfItsAnimation) {
    const struct {
        const char* lines;
        int updatesToDie;  // 0: still alive after 200 updates
    } rows[] = {
        {"anim = 10", 7},  // two 3-tick elements: the player goes after the 6th, the explod next
        {"anim = 12", 5},  // a looping action ends its first round too
        {"anim = 10\nremovetime = 3", 4},
        {"anim = 10\nremovetime = 0", 1},
        {"anim = 11\nremovetime = -1", 0},
        {"anim = 12\nremovetime = -1", 0},
        {"anim = 99\nremovetime = -1", 1},  // no such action: no player
    };
    std::vector<std::string> lines;
    for (const auto& r : rows) lines.push_back(std::string("type = Explod\n") + r.lines);
    // Each string becomes a state numbered by its position, so row i is run as state i.
    ConvertedStates states(lines);
    ASSERT_TRUE(states.Ok());
    Character& self = AddPlayer(1, 0, 0, 1);
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].lines);
        Explod* e = MakeMerged(scene_, states, self, static_cast<int>(i));
        ASSERT_NE(e, nullptr);
        int updates = 0;
        // The limit ends the loop for explods that are not meant to die; those are reported as 0
        // below.
        while (!e->IsDead() && updates < 200) {
            e->Update(0);
            ++updates;
        }
        EXPECT_EQ(e->IsDead() ? updates : 0, rows[i].updatesToDie);
    }
}

TEST_F(ExplodLife, EndOfAnimationFreesThePlayerATickBeforeRemoval) {
    ConvertedStates states({"type = Explod\nanim = 10"});
    ASSERT_TRUE(states.Ok());
    Character& self = AddPlayer(1, 0, 0, 1);
    Explod* e = MakeMerged(scene_, states, self, 0);
    std::vector<int> shown;
    for (int i = 0; i < 6; ++i) {
        e->Update(0);
        shown.push_back(e->GetAnimPlayer() ? e->GetAnimPlayer()->ImageNumber() : -1);
    }
    // The explod is created on tick 0 of the first element, so only two more updates show image 0.
    // Image 1 then lasts its full three ticks, and the sixth update frees the player.
    EXPECT_EQ(shown, (std::vector<int>{0, 0, 1, 1, 1, -1})) << "the displayed element follows the player";
    // The end of the animation only sets the remove time to 0. The next update acts on it, which
    // makes seven in all, as in the table of the test above.
    EXPECT_FALSE(e->IsDead());
    EXPECT_EQ(e->removeTime, 0);
}

TEST_F(ExplodLife, WithoutAStageAnExplodRemovesItself) {
    ConvertedStates states({"type = Explod\nanim = 11\nremovetime = -1"});
    ASSERT_TRUE(states.Ok());
    scene_.hasStage = false;
    Character& self = AddPlayer(1, 0, 0, 1);
    ASSERT_TRUE(states.Run(self, 0));
    // Looked up in the pending list without a merge or an update: it must already be dead when the
    // controller has finished.
    ASSERT_NE(LastPendingExplod(), nullptr);
    EXPECT_TRUE(LastPendingExplod()->IsDead());
}

// The base moves 10 per tick and the explod's own velocity is 2. While bound, its position is the
// base plus 5 and the velocity does not move it. With bindtime 2 it follows to 15 and 25, then
// goes on alone to 27 and 29; with 0 it starts from 5 and moves freely at once.
TEST_F(ExplodLife, BoundExplodsFollowTheirBaseThenMoveFreely) {
    const struct {
        const char* bind;
        std::vector<float> xs;
    } rows[] = {
        {"bindtime = 0", {7, 9, 11, 13}},
        {"bindtime = 2", {15, 25, 27, 29}},
        {"bindtime = -1", {15, 25, 35, 45}},
    };
    std::vector<std::string> lines;
    for (const auto& r : rows)
        lines.push_back(std::string("type = Explod\nanim = 11\nremovetime = -1\npos = 5, 0\nvel = 2, 0\n") + r.bind);
    ConvertedStates states(lines);
    ASSERT_TRUE(states.Ok());
    Character& self = AddPlayer(1, 0, 0, 1);
    for (size_t i = 0; i < std::size(rows); ++i) {
        // The previous row left the player at 40, so it is put back to give each row the same
        // start.
        self.pos.x = 0.0f;
        Explod* e = MakeMerged(scene_, states, self, static_cast<int>(i));
        std::vector<float> xs;
        for (int tick = 0; tick < 4; ++tick) {
            // The player moves first, so a bound explod must already show the new position in the
            // same tick.
            self.pos.x += 10.0f;
            e->Update(0);
            xs.push_back(e->pos.x);
        }
        EXPECT_EQ(xs, rows[i].xs) << rows[i].bind;
    }
}

TEST_F(ExplodLife, BoundScreenExplodsFollowTheCamera) {
    ConvertedStates states({
        "type = Explod\nanim = 11\nremovetime = -1\nbindtime = -1\npostype = left\npos = 7.5, 3.5",
        "type = Explod\nanim = 11\nremovetime = -1\nbindtime = -1\npostype = right\npos = 7.5, 3.5",
        "type = Explod\nanim = 11\nremovetime = -1\nbindtime = -1\npostype = front\npos = 7.5, 3.5",
        "type = Explod\nanim = 11\nremovetime = -1\nbindtime = -1\npostype = back\npos = 7.5, 3.5",
    });
    ASSERT_TRUE(states.Ok());
    scene_.zOffset = 200.5f;
    // Facing left makes the left screen edge the front and the right edge the back.
    Character& self = AddPlayer(1, 0, 0, -1);
    std::vector<Explod*> explods;
    for (int i = 0; i < 4; ++i) explods.push_back(MakeMerged(scene_, states, self, i));
    // The camera moves only after the explods are made, so the positions below can come only from
    // the update.
    GetCamera().x = 30.75f;
    GetCamera().y = 20.25f;
    for (Explod* e : explods) e->Update(0);
    // LEFT and RIGHT drop the fractions of the camera and the offset; all use the whole z.
    EXPECT_EQ(explods[0]->pos.x, 30.0f + 7.0f - 160.0f);
    EXPECT_EQ(explods[0]->pos.y, 20.0f + 3.0f - 200.0f);
    EXPECT_EQ(explods[1]->pos.x, 30.0f + 7.0f + 160.0f);
    // Front is the left edge here, and 7.5 counts inwards from it: -160 + 7.5 + 30.75 = -121.75.
    EXPECT_EQ(explods[2]->pos.x, -160.0f + 7.5f + 30.75f);
    EXPECT_EQ(explods[2]->pos.y, 20.25f + 3.5f - 200.0f);
    // Back mirrors the whole sum, which puts it at the right edge, with 7.5 again counting
    // inwards: 152.5 + 30.75 = 183.25.
    EXPECT_EQ(explods[3]->pos.x, (7.5f - 160.0f) * -1.0f + 30.75f);
}

TEST_F(ExplodLife, BoundToAGoneCharacterItStaysWhereItWas) {
    ConvertedStates states({"type = Explod\nanim = 11\nremovetime = -1\nbindtime = -1\npos = 5, 0"});
    ASSERT_TRUE(states.Ok());
    Character& self = AddPlayer(1, 40, 0, 1);
    Explod* e = MakeMerged(scene_, states, self, 0);
    self.Kill();
    // Moved after its death, so an explod still following it would end up at 505 instead of
    // staying at 45.
    self.pos.x = 500.0f;
    e->Update(0);
    EXPECT_EQ(e->pos.x, 45.0f);
    EXPECT_FALSE(e->IsDead());
}

// One combination of pause, explod settings and owner state, with the answer expected from
// ShouldAnimate.
struct AnimateRow {
    const char* what;
    PauseType pause;
    int pauseMoveTime, superMoveTime, superMove, ignoreHitPause, ownerHitPause;
    bool ownerGone;
    bool animates;
};

// The scene's pause and the owner's hit pause are checked one after the other, and an explod must
// pass both. Each kind of pause accepts its own move time or superMove, but not the other kind's
// time. Passing the superpause does not excuse an explod from the hit pause, as the last row
// shows. Once the owner is gone, its superpause and hit pause no longer hold the explod.
TEST_F(ExplodLife, PausesAndTheOwnersHitPauseHoldAnExplod) {
    const AnimateRow rows[] = {
        {"free", kPauseNone, 0, 0, 0, 0, 0, false, true},
        {"owner in hit pause", kPauseNone, 0, 0, 0, 0, 5, false, false},
        {"ignoring hit pause", kPauseNone, 0, 0, 0, 1, 5, false, true},
        {"pause", kPausePause, 0, 0, 0, 1, 0, false, false},
        {"pause with move time", kPausePause, 2, 0, 0, 1, 0, false, true},
        {"pause with superMove", kPausePause, 0, 0, 1, 1, 0, false, true},
        {"pause, superpause time only", kPausePause, 0, 4, 0, 1, 0, false, false},
        {"superpause", kPauseSuperPause, 0, 0, 0, 1, 0, false, false},
        {"superpause with move time", kPauseSuperPause, 0, 3, 0, 1, 0, false, true},
        {"superpause, pause time only", kPauseSuperPause, 3, 0, 0, 1, 0, false, false},
        {"superpause, owner gone", kPauseSuperPause, 0, 0, 0, 0, 5, true, true},
        {"superMove through the superpause, then hit pause", kPauseSuperPause, 0, 0, 1, 0, 5, false, false},
    };
    for (const AnimateRow& r : rows) {
        // A new owner for each row, as some rows kill theirs.
        Character& owner = AddPlayer(1, 0, 0, 1);
        owner.hitPause = r.ownerHitPause;
        Explod e(&owner);
        e.pauseMoveTime = r.pauseMoveTime;
        e.superMoveTime = r.superMoveTime;
        e.superMove = static_cast<uint8_t>(r.superMove);
        e.ignoreHitPause = static_cast<uint8_t>(r.ignoreHitPause);
        // Killed only after the explod has been built on it, so the explod has an owner to lose.
        if (r.ownerGone) owner.Kill();
        scene_.pauseType = r.pause;
        EXPECT_EQ(e.ShouldAnimate(), r.animates) << r.what;
        // Put back before the next row adds its player.
        scene_.pauseType = kPauseNone;
        owner.Kill();
    }
}

TEST_F(ExplodLife, AHeldExplodNeitherAnimatesNorMovesNorCountsDown) {
    ConvertedStates states({"type = Explod\nanim = 12\nvel = 3, 0\naccel = 1, 0\nremovetime = 5\nignorehitpause = 0"});
    ASSERT_TRUE(states.Ok());
    Character& self = AddPlayer(1, 0, 0, 1);
    Explod* e = MakeMerged(scene_, states, self, 0);
    // The explod does not ignore the hit pause, so it is held while its owner is.
    self.hitPause = 3;
    e->Update(0);
    EXPECT_EQ(e->pos.x, 0.0f);
    EXPECT_EQ(e->vel.x, 4.0f) << "the acceleration still applies";
    EXPECT_EQ(e->removeTime, 5);
    EXPECT_EQ(e->GetAnimPlayer()->actionTick, 0);
    self.hitPause = 0;
    e->Update(0);
    // It moves by the velocity of 4 that built up while it was held. Were the acceleration added
    // before the move, the position would be 5.
    EXPECT_EQ(e->pos.x, 4.0f);
    EXPECT_EQ(e->removeTime, 4);
    EXPECT_EQ(e->GetAnimPlayer()->actionTick, 1);
}

TEST_F(ExplodLife, MoveTimesCountDownOnlyInTheirPause) {
    Character& owner = AddPlayer(1, 0, 0, 1);
    Explod e(&owner);
    // The animations must be set before StartAction, which looks the action up in them.
    e.animations = own_.get();
    e.StartAction(11);
    // Removal is switched off so that the explod lasts through all the updates of the test.
    e.removeTime = kExplodRemoveNever;
    // With superMove set it would pass through both pauses without using its move times, and the
    // check for being frozen would fail.
    e.superMove = 0;
    e.superMoveTime = 2;
    e.pauseMoveTime = 2;
    scene_.pauseType = kPauseSuperPause;
    // Two updates use up the superpause time; the pause time stays at 2 because it belongs to the
    // other kind of pause.
    e.Update(0);
    e.Update(0);
    EXPECT_EQ(e.superMoveTime, 0);
    EXPECT_EQ(e.pauseMoveTime, 2);
    EXPECT_FALSE(e.ShouldAnimate()) << "frozen once its superpause time is used up";
    scene_.pauseType = kPausePause;
    e.Update(0);
    EXPECT_EQ(e.pauseMoveTime, 1);
    scene_.pauseType = kPauseNone;
}

TEST_F(ExplodLife, TransformFromPositionFacingScaleAndOwnerOffsets) {
    ConvertedStates states({"type = Explod\nanim = 11\nremovetime = -1\nfacing = -1\nvfacing = -1\nscale = 2, 3"});
    ASSERT_TRUE(states.Ok());
    scene_.zOffset = 180.75f;
    Character& self = AddPlayer(1, 10, -4, 1);
    // Set before the explod is made, as its transform takes in the owner's draw offsets.
    self.drawOffsetX = 5.0f;
    self.drawOffsetY = 6.0f;
    // The element offset is scaled and mirrored in x, 2 x -2, but added as it stands in y: 3, not
    // 9. The ground offset of 180.75 counts as 180.
    own_->actions[1]->elements[0]->offsetX = 2;
    own_->actions[1]->elements[0]->offsetY = 3;
    own_->actions[1]->elements[0]->flipV = 1;
    Explod* e = MakeMerged(scene_, states, self, 0);
    // Scale (-2, -3), flipped vertically to 3; x = 10 - 5 + 2 x -2, y = -4 + 6 + 180 + 3.
    const float* m = e->drawMatrix.m;
    EXPECT_EQ(m[0], -2.0f);
    EXPECT_EQ(m[4], 3.0f);
    EXPECT_EQ(m[2], 1.0f);
    EXPECT_EQ(m[5], 185.0f);
}

// ---- Drawing

class ExplodDraw : public EffectsTest {
protected:
    void SetUp() override {
        EffectsTest::SetUp();
        target_ = MakeTarget565(64, 48);
        SetTargetSurface(target_.get());
        ResetRenderer();
        CreateRasterizer();
        SffArchive file;
        // Two solid 3x2 pictures, red for image 0 and green for image 1. The pixel indices start
        // at 1, which keeps index 0 out of the pictures.
        for (int image = 0; image < 2; ++image) {
            PcxPicture picture;
            picture.width = 3;
            picture.height = 2;
            picture.pixels.assign(6, static_cast<uint8_t>(1 + image));
            picture.palette.resize(256);
            picture.palette[1] = {248, 0, 0};
            picture.palette[2] = {0, 252, 0};
            SffSprite sprite;
            sprite.group = 0;
            sprite.image = image;
            sprite.pcx = WritePcx(picture);
            file.sprites.push_back(sprite);
        }
        bytes_ = WriteSpriteArchive(file);
        // SDL does not copy this memory; the bytes are a member of the fixture so that they
        // outlast the stream.
        SDL_RWops* rw = SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size()));
        ASSERT_GT(archive_.Read(rw, true), 0);
        SDL_RWclose(rw);
        // Attached only once the archive has been read, so the actions find their sprites.
        own_->SetSpriteArchive(&archive_);
    }
    void TearDown() override {
        // The drawing setup is undone before the base fixture, the reverse of SetUp.
        FreeRasterizer();
        SetTargetSurface(nullptr);
        EffectsTest::TearDown();
    }
    // An explod of `owner` showing action 11 at (x, y).
    std::unique_ptr<Explod> At(Character& owner, float x, float y) {
        // Built by hand and owned by the caller; it is not put into the scene's object list, so
        // tests draw it directly.
        auto e = std::make_unique<Explod>(&owner);
        e->sprites = &archive_;
        e->animations = own_.get();
        e->StartAction(11);
        e->pos.Set(x, y, 0.0f);
        // Cleared so that the picture depends on x and y alone.
        e->ownerDrawOffsetX = e->ownerDrawOffsetY = 0.0f;
        // Comes last because it works from the fields set above. A test that changes the facing or
        // position afterwards has to call it again.
        e->UpdateTransform();
        return e;
    }
    uint16_t PixelAt(int x, int y) const { return Pixel565(target_.get(), x, y); }
    // "x,y" of every pixel drawn in reading order.
    std::string Drawn() const {
        // Any pixel that is not 0 counts as drawn, so the list is only useful on a black target.
        std::string out;
        for (int y = 0; y < target_->h; ++y)
            for (int x = 0; x < target_->w; ++x)
                if (PixelAt(x, y)) out += std::to_string(x) + "," + std::to_string(y) + " ";
        return out;
    }

    SurfacePtr target_;
    SpriteArchive archive_;
    std::string bytes_;
};

TEST_F(ExplodDraw, DrawsInItsLayersPassAndPutsTheBlendBack) {
    Character& owner = AddPlayer(1, 0, 0, 1);
    auto e = At(owner, 10, 5);
    e->transType = 2;  // ADD
    e->transBlend = kBlendAdd;
    e->transSrc = e->transDst = 255;
    // Passes on either side of the explod's own must leave the target untouched.
    e->Draw(target_.get(), 1);
    e->Draw(target_.get(), 3);
    EXPECT_EQ(Drawn(), "") << "layer 2 only";
    e->Draw(target_.get(), 2);
    EXPECT_EQ(Drawn(), "10,5 11,5 12,5 10,6 11,6 12,6 ");
    // 248 x 255 / 256 = 247, one 565 step below the 248 that a plain copy would give, so the pixel
    // shows that the blend was used.
    EXPECT_EQ(PixelAt(10, 5), Pack565(248 * 255 / 256, 0, 0)) << "added onto black";
    EXPECT_EQ(Renderer().state.blendMode, kBlendCopy) << "no blend leaks into the next object";

    // Cleared because Drawn would otherwise list the pixels of the first picture too.
    Fill565(target_.get(), 0);
    // Mirrored about x = 10, the three columns 10..12 become 7..9.
    e->facing = -1;
    e->UpdateTransform();
    e->Draw(target_.get(), 2);
    EXPECT_EQ(Drawn(), "7,5 8,5 9,5 7,6 8,6 9,6 ") << "mirrored about its position";
}

TEST_F(ExplodDraw, SuperpauseDarkensAllButTheOwnersAndTheSparks) {
    Character& owner = AddPlayer(1, 0, 0, 1);
    Character& other = AddPlayer(2, 0, 0, 1);
    scene_.SetPause(&owner, kPauseSuperPause, 10, false);
    auto mine = At(owner, 0, 0);
    auto theirs = At(other, 0, 10);
    auto spark = At(other, 0, 20);
    // The spark has the same owner as the darkened explod, so its id is the only thing that spares
    // it.
    spark->explodId = kHitSparkExplodId;
    mine->Draw(target_.get(), 2);
    theirs->Draw(target_.get(), 2);
    // Drawn after the tinted explod, so full colour here means the tint was lifted for this draw.
    // The weight of 128 checked below shows that it was put back afterwards.
    spark->Draw(target_.get(), 2);
    EXPECT_EQ(PixelAt(0, 0), Pack565(248, 0, 0));
    EXPECT_EQ(PixelAt(0, 10), Pack565(248 * 128 / 256, 0, 0)) << "the tint keeps half of the colour";
    EXPECT_EQ(PixelAt(0, 20), Pack565(248, 0, 0));
    EXPECT_EQ(Renderer().keepWeight, 128) << "the superpause tint stays for what is drawn next";
    // The pause refers to a player of this test, so it is ended here.
    scene_.SetPause(nullptr, kPauseNone, 0, false);
}

TEST_F(ExplodDraw, ShadowUnderTheGroundLineWithTheStageSettings) {
    Character& owner = AddPlayer(1, 0, 0, 1);
    // The height is relative to this line: -4 + 20 puts the top of the sprite at row 16.
    scene_.zOffset = 20.0f;
    auto e = At(owner, 10, -4);  // stands 4 above the ground line at y 20
    // The shadow colour must not be 0, which would mean no shadow, as the check further down
    // shows.
    e->shadowSettings.color = 0x000001;
    e->shadowSettings.yScale = 1.0f;
    e->shadowSettings.intensity = 256;
    // A light background is needed, as darkening would not show on black.
    Fill565(target_.get(), Pack565(200, 200, 200));
    e->Draw(target_.get(), 2);
    // The sprite covers y 16..17; its mirror about y 20 covers 22..23, darkened.
    EXPECT_EQ(PixelAt(10, 16), Pack565(248, 0, 0));
    EXPECT_NE(PixelAt(10, 22), Pack565(200, 200, 200));
    EXPECT_NE(PixelAt(10, 23), Pack565(200, 200, 200));
    // The rows just below and just above the shadow stay untouched, which fixes both its height
    // and its distance from the ground line.
    EXPECT_EQ(PixelAt(10, 24), Pack565(200, 200, 200));
    EXPECT_EQ(PixelAt(10, 21), Pack565(200, 200, 200));

    // No shadow without a colour, with shadows off, or while a fighter asserts NOSHADOW.
    const uint16_t background = Pack565(200, 200, 200);
    // Refills the target before each draw, so a shadow from an earlier check cannot be mistaken
    // for a new one.
    auto shadowAt22 = [&]() {
        Fill565(target_.get(), background);
        e->Draw(target_.get(), 2);
        return PixelAt(10, 22) != background;
    };
    // Each cause is switched off and then back on before the next, so every empty result has a
    // single reason.
    e->shadowSettings.color = 0;
    EXPECT_FALSE(shadowAt22());
    e->shadowSettings.color = 1;
    GetEngineSettings().drawShadows = false;
    EXPECT_FALSE(shadowAt22());
    GetEngineSettings().drawShadows = true;
    // The flag is set on a player and not on the explod, yet it has to suppress the explod's
    // shadow.
    owner.assertFlags = 0x4000;
    EXPECT_FALSE(shadowAt22());
    owner.assertFlags = 0;
    // With everything restored the shadow returns, so the empty results above did not come from a
    // setting left off.
    EXPECT_TRUE(shadowAt22());
    ResetEngineSettings();
}

}  // namespace
