// The fight scene's object core: queries, handles, redirections and the pending merge.
#include "converter/ScriptSelectors.h"
#include "engine/actors/characters/Character.h"
#include "engine/actors/effects/Explod.h"
#include "engine/actors/scene/FightSceneCore.h"
#include "engine/match/fight/FightScene.h"
#include "engine/script/ScriptContext.h"
#include "tests/support/StubProjectile.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A scene object that runs a callback on every update and counts them.
class ScriptedObject : public GameObject {
public:
    // The kind is chosen by each test because the pending merge treats objects differently by
    // kind. The callback may be left empty for an object that only needs to exist.
    explicit ScriptedObject(uint8_t kind, std::function<void(ScriptedObject&)> onUpdate = {})
        : onUpdate_(std::move(onUpdate)) {
        SetKind(kind);
    }
    int Update(int) override {
        // Counted before the callback runs, so a callback already sees its own update in the
        // number.
        ++updates;
        // Calling an empty std::function throws std::bad_function_call, so objects made without a
        // callback must skip the call.
        if (onUpdate_) onUpdate_(*this);
        return 0;
    }
    int Draw(SDL_Surface*, int) override { return 0; }
    int updates = 0;

private:
    std::function<void(ScriptedObject&)> onUpdate_;
};

// GoogleTest builds a new fixture for each test, so ids, list order and pending objects never
// carry over. The scene is made current first because enemy lookups and script redirections work
// through the current scene, not through a parameter.
class FightSceneTest : public ::testing::Test {
protected:
    void SetUp() override { scene_.MakeCurrent(); }
    void TearDown() override { scene_.Finish(); }

    // The scene owns the character once it is added. The returned pointer is only a borrowed one,
    // usable until the object is killed and DeleteDeadObjects has run.
    Character* Player(int id, int teamSide, float x, int life, bool pending = false) {
        auto c = std::make_unique<Character>();
        c->id = id;
        c->teamSide = teamSide;
        c->pos.x = x;
        c->life = life;
        return Add(std::move(c), pending);
    }
    // MakeHelper ties the new character to its creator; only the id is set here. The helper's side
    // therefore follows the creator, which the side 2 cases rely on.
    Character* Helper(Character& creator, int id, bool pending = false) {
        std::unique_ptr<Character> h = creator.MakeHelper();
        h->id = id;
        return Add(std::move(h), pending);
    }
    template <class T>
    T* Add(std::unique_ptr<T> object, bool pending) {
        // Taken before the move, since the unique_ptr is null afterwards. The template keeps the
        // concrete type, so callers need no cast.
        T* raw = object.get();
        if (pending) scene_.AddPendingObject(std::move(object));
        else scene_.AddObject(std::move(object));
        return raw;
    }
    // The parent is the direct maker, while the root is copied from it, so a projectile made by a
    // helper would still lead back to the helper's root player.
    StubProjectile* Projectile(Character& owner, int id) {
        auto p = std::make_unique<StubProjectile>();
        p->id = id;
        p->parent = ObjectHandle(&owner);
        p->root = owner.root;
        return Add(std::move(p), false);
    }
    // The id goes into explodId, the number NumExplod is asked for. The palette owner is copied
    // from the maker as well, which is what makes the explod show up among the palette sharers.
    Explod* MakeExplod(Character& owner, int id) {
        auto e = std::make_unique<Explod>();
        e->explodId = id;
        e->parent = ObjectHandle(&owner);
        e->root = owner.root;
        e->paletteOwner = owner.paletteOwner;
        return Add(std::move(e), false);
    }

    FightScene scene_;
};

// Builds one crowded scene and puts every query to it. Each object is there to be counted by some
// queries and passed over by others: p2 has no life but was not killed, one helper was killed but
// not yet deleted, one is still pending, and the stage script shares side 1 with p1.
TEST_F(FightSceneTest, QueriesOverListAndPendingSkipTheDeadAndTheStageScript) {
    Character* p1 = Player(32, 1, 0.0f, 1000);
    Character* p2 = Player(33, 2, 100.0f, 0);
    Character* p3 = Player(34, 2, -50.0f, 500);
    Character* stageScript = Player(-128, 1, 0.0f, 1000);
    stageScript->playerType = kPlayerStageScript;
    Character* h1 = Helper(*p1, 5);
    Character* typed = Helper(*p1, 7);
    // A helper of the player type still counts as a helper: it is one of the three in NumHelper,
    // yet it is neither a partner of p1 nor one of the side players.
    typed->playerType = kPlayerTypeHelper;
    Character* pendingHelper = Helper(*p1, 6, true);
    Character* killed = Helper(*p1, 5);
    killed->Kill();
    Character* enemyHelper = Helper(*p2, 5);
    StubProjectile* proj0 = Projectile(*p1, 0);
    StubProjectile* proj3 = Projectile(*p1, 3);
    Projectile(*p2, 0);
    MakeExplod(*p1, 10);
    MakeExplod(*p1, kHitSparkExplodId);
    MakeExplod(*h1, 10);
    // The killed helper shares target id 1 with p2. NumTarget must skip it, giving 2 instead of 3
    // for any id and 1 instead of 2 for id 1.
    p1->combat.targets = {{1, Handle<Character>(p2), 0}, {2, Handle<Character>(p3), 0},
                          {1, Handle<Character>(killed), 0}};

    // Counts, truth values and pointers all fit in long long, so a single table can hold every
    // query. A null pointer is written as 0.
    struct Case {
        const char* what;
        long long got, expected;
    };
    auto P = [](const void* p) { return reinterpret_cast<long long>(p); };
    // Enemy goes by list order, giving p2 and then p3. EnemyNear goes outwards from p1 at x 0,
    // giving p3 at distance 50 and then p2 at 100. Helper ids of 0 and below mean any helper,
    // while for projectiles 0 is a real id and -1 means any.
    const Case cases[] = {
        {"NumEnemy", scene_.NumEnemy(*p1), 2},
        {"FindP2 prefers life", P(scene_.FindP2(*p1)), P(p3)},
        {"Enemy 0", P(scene_.Enemy(*p1, 0)), P(p2)},
        {"Enemy 1", P(scene_.Enemy(*p1, 1)), P(p3)},
        {"Enemy 2", P(scene_.Enemy(*p1, 2)), 0},
        {"Enemy -1", P(scene_.Enemy(*p1, -1)), 0},
        {"EnemyNear 0", P(scene_.EnemyNear(*p1, 0)), P(p3)},
        {"EnemyNear 1", P(scene_.EnemyNear(*p1, 1)), P(p2)},
        {"NearestEnemy", P(scene_.NearestEnemy(*p1)), P(p3)},
        {"enemy of side 2", P(scene_.FindP2(*p2)), P(p1)},
        {"NumPartner alone", scene_.NumPartner(*p1), 0},
        {"NumPartner pair", scene_.NumPartner(*p3), 1},
        {"FindPartner", P(scene_.FindPartner(*p2)), P(p3)},
        {"FindPartner alone", P(scene_.FindPartner(*p1)), 0},
        {"NumHelper any (0)", scene_.NumHelper(*p1, 0), 3},
        {"NumHelper any (-5)", scene_.NumHelper(*p1, -5), 3},
        {"NumHelper 5", scene_.NumHelper(*p1, 5), 1},
        {"NumHelper from a helper", scene_.NumHelper(*h1, 0), 3},
        {"FindHelper pending", P(scene_.FindHelper(*p1, 6)), P(pendingHelper)},
        {"FindHelper any", P(scene_.FindHelper(*p1, 0)), P(h1)},
        {"FindHelper of side 2", P(scene_.FindHelper(*p2, 0)), P(enemyHelper)},
        {"NumProj 0", scene_.NumProj(*p1, 0), 1},
        {"NumProj -1", scene_.NumProj(*p1, -1), 2},
        {"NumExplod own only", scene_.NumExplod(*p1, -1), 1},
        {"NumExplod helper's", scene_.NumExplod(*h1, 10), 1},
        {"NumExplod spark id", scene_.NumExplod(*p1, kHitSparkExplodId), 0},
        {"NumTarget any", scene_.NumTarget(*p1, -1), 2},
        {"NumTarget 1", scene_.NumTarget(*p1, 1), 1},
        {"FindTarget 2", P(scene_.FindTarget(*p1, 2)), P(p3)},
        {"FindPlayerId", P(scene_.FindPlayerId(*p1, 33)), P(p2)},
        {"FindPlayerId helper id", P(scene_.FindPlayerId(*p1, 5)), 0},
        {"FindPlayerId stage script", P(scene_.FindPlayerId(*p1, -128)), 0},
        {"PlayerIdExists", scene_.PlayerIdExists(*p1, 34), 1},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;

    std::vector<Actor*> fighters;
    scene_.CollectFighters(fighters);
    // List objects come first in the order they were added, then the pending ones. p2 is missing
    // because its life is 0, although its helper and projectile remain; the killed helper and the
    // stage script are missing too.
    EXPECT_EQ(fighters, (std::vector<Actor*>{p1, p3, h1, typed, enemyHelper, proj0, proj3,
                                             fighters[7], pendingHelper}));
    std::vector<Character*> sides;
    scene_.CollectSidePlayers(sides);
    // Unlike the fighters, the side players include p2 with no life. Helpers are left out, even
    // the one of the player type.
    EXPECT_EQ(sides, (std::vector<Character*>{p1, p2, p3}));
    std::vector<Character*> enemyActors;
    scene_.CollectEnemyActors(*p2, enemyActors);
    // Seen from side 2: p1 and its living helpers, the pending one included. The stage script is
    // on side 1 as well but is not an enemy actor.
    EXPECT_EQ(enemyActors, (std::vector<Character*>{p1, h1, typed, pendingHelper}));
    std::vector<Actor*> enemyProjectiles;
    scene_.CollectEnemyProjectiles(*p2, enemyProjectiles);
    EXPECT_EQ(enemyProjectiles, (std::vector<Actor*>{proj0, proj3}));
    std::vector<GameObject*> sharers;
    scene_.CollectPaletteSharers(*p1, sharers);
    // An assertion, because the next line reads the first entry. The explod made by the helper is
    // not among the three.
    ASSERT_EQ(sharers.size(), 3u) << "the player, its own explod and its spark";
    EXPECT_EQ(sharers[0], p1);
}

// Players 32, 34 and 36 form side 1, so the step from 34 gives 36 and the step from 36 wraps to
// 32. Player 33 on the other side is never returned. A player alone on its side gets null, not
// itself.
TEST_F(FightSceneTest, NextTeammateWrapsRoundFromTheRoot) {
    Character* a = Player(32, 1, 0, 1000);
    Character* b = Player(34, 1, 0, 1000);
    Character* c = Player(36, 1, 0, 1000);
    Player(33, 2, 0, 1000);
    EXPECT_EQ(scene_.NextTeammate(*b), c);
    EXPECT_EQ(scene_.NextTeammate(*c), a);
    Character* hb = Helper(*b, 1);
    EXPECT_EQ(scene_.NextTeammate(*hb), c) << "a helper asks for its root";
    Character* lone = Player(35, 2, 0, 1000);
    lone->Kill();
    Character* other = Player(37, 3, 0, 1000);
    EXPECT_EQ(scene_.NextTeammate(*other), nullptr);
}

// The exclude id names the targets to keep, and keepOne reduces those to the first. With ids 7, 8,
// 7 and exclude 7, entries 0 and 2 stay, or only entry 0 with keepOne. Exclude -1 or an id nobody
// has, such as 9, drops all three.
TEST_F(FightSceneTest, TargetDropKeepsOrDropsAndReleasesBinds) {
    Character* p1 = Player(32, 1, 0, 1000);
    Character* t[3] = {Player(33, 2, 0, 1000), Player(35, 2, 0, 1000), Player(37, 2, 0, 1000)};
    struct Case {
        int exclude;
        bool keepOne;
        std::vector<int> kept;  // indexes into t
    };
    const Case cases[] = {
        {-1, true, {}}, {-1, false, {}}, {7, false, {0, 2}}, {7, true, {0}}, {9, false, {}},
    };
    for (const Case& k : cases) {
        // Targets and bind times are set afresh for each case, since the previous drop has
        // shortened the list and cleared binds.
        p1->combat.targets = {{7, Handle<Character>(t[0]), 0}, {8, Handle<Character>(t[1]), 0},
                              {7, Handle<Character>(t[2]), 0}};
        for (Character* c : t) c->bindTime = 5;
        scene_.TargetDrop(*p1, k.exclude, k.keepOne);
        ASSERT_EQ(p1->combat.targets.size(), k.kept.size()) << k.exclude << k.keepOne;
        for (int i = 0; i < 3; ++i) {
            bool kept = false;
            for (size_t j = 0; j < k.kept.size(); ++j) {
                // Here i is the place in the original list and j the place after the drop. For {0,
                // 2}, the third target must have moved up to entry 1, so the order of the kept
                // targets is checked too.
                if (k.kept[j] == i) {
                    kept = true;
                    EXPECT_TRUE(p1->combat.targets[j].target.Names(t[i]));
                }
            }
            // A dropped target is released by setting its bind time to 0; a kept one must still
            // have the 5 it was given.
            EXPECT_EQ(t[i]->bindTime, kept ? 5 : 0) << "target " << i << " exclude " << k.exclude;
        }
    }
}

TEST_F(FightSceneTest, HandlesOfDeletedObjectsResolveToNothing) {
    Character* p1 = Player(32, 1, 0, 1000);
    const ObjectHandle alive(p1);
    std::vector<ObjectHandle> gone;
    // Make and delete explods until an address comes back (it may not under ASan,
    // whose quarantine holds freed memory; the handles must fail either way).
    bool reused = false;
    for (int i = 0; i < 64 && !reused; ++i) {
        Explod* e = MakeExplod(*p1, i);
        // Compared before the new handle is added, as otherwise each explod would match its own
        // address and the loop would end at once.
        for (const ObjectHandle& h : gone) reused = reused || h.Address() == e;
        gone.emplace_back(e);
        EXPECT_TRUE(scene_.IsObjectAlive(gone.back()));
        e->Kill();
        EXPECT_FALSE(scene_.IsObjectAlive(gone.back())) << "dead before it is deleted";
        // Kill only marks the object. From then on IsObjectAlive says no, but Resolve still finds
        // it until DeleteDeadObjects frees it.
        EXPECT_EQ(scene_.Resolve(gone.back()), e) << "still held until the end of the tick";
        scene_.DeleteDeadObjects();
    }
    // By now every explod has been deleted, so each handle must fail in both queries, whether or
    // not its address was given out again.
    for (const ObjectHandle& h : gone) {
        EXPECT_EQ(scene_.Resolve(h), nullptr);
        EXPECT_FALSE(scene_.IsObjectAlive(h));
    }
    EXPECT_TRUE(scene_.IsObjectAlive(alive));
    EXPECT_EQ(scene_.ResolveCharacter(alive), p1);
    // A handle made from the base class pointer must name the same character as one made from the
    // Character pointer.
    EXPECT_EQ(scene_.ResolveCharacter(ObjectHandle(scene_.Objects()[0].get())), p1);
    EXPECT_FALSE(scene_.IsObjectAlive(ObjectHandle()));
    // A character outside the scene resolves to nothing.
    Character outside;
    EXPECT_FALSE(scene_.IsObjectAlive(ObjectHandle(&outside)));
}

TEST_F(FightSceneTest, PlayerTableIsBoundedAndResolvesThroughHandles) {
    Character* p1 = Player(32, 1, 0, 1000);
    scene_.SetPlayer(0, p1);
    EXPECT_EQ(scene_.GetPlayer(0), p1);
    // The enemy is looked up when asked for: null while entry 1 is empty, and p2 as soon as the
    // entry is set, with no change to p1.
    EXPECT_EQ(p1->GetEnemy(), nullptr);
    Character* p2 = Player(33, 2, 0, 1000);
    scene_.SetPlayer(1, p2);
    EXPECT_EQ(p1->GetEnemy(), p2);
    EXPECT_EQ(scene_.GetPlayer(-1), nullptr);
    EXPECT_EQ(scene_.GetPlayer(kMaxPlayers), nullptr);
    p2->Kill();
    scene_.DeleteDeadObjects();
    // Nothing clears entry 1 by hand. The table finds its players through handles, so a deleted
    // one reads as null instead of a stale pointer.
    EXPECT_EQ(scene_.GetPlayer(1), nullptr) << "a deleted player leaves an empty entry";
}

TEST_F(FightSceneTest, RedirectionsResolveInsideTheRunningScene) {
    Character* p1 = Player(32, 1, 0, 1000);
    Character* p2 = Player(33, 2, 50, 1000);
    Character* h = Helper(*p1, 4);
    Value stack[8];
    // Does by hand what a running script would have set up: lends the context a value stack,
    // pushes the argument only for kinds that take one, and then resolves. The stack pointer is
    // cleared again because the array belongs to this test, while the characters live on in the
    // fixture's scene.
    auto resolve = [&](Character& self, uint32_t kind, int arg = 0) {
        ScriptContext& c = self.context;
        c.stack = stack;
        c.stackCapacity = 8;
        c.top = 0;
        if (RedirectTakesArgument(kind)) c.Push(Value::MakeInt(arg));
        c.redirectKind = kind;
        Character* found = c.ResolveRedirect();
        c.stack = nullptr;
        return found;
    };
    EXPECT_EQ(resolve(*p1, kRedirectSelf), p1);
    EXPECT_EQ(resolve(*p1, kRedirectEnemy), p2);
    EXPECT_EQ(resolve(*p1, kRedirectEnemyNear), p2);
    EXPECT_EQ(resolve(*h, kRedirectParent), p1);
    EXPECT_EQ(resolve(*h, kRedirectRoot), p1);
    EXPECT_EQ(resolve(*p1, kRedirectHelper), h);
    EXPECT_EQ(resolve(*p1, kRedirectHelperId, 4), h);
    EXPECT_EQ(resolve(*p1, kRedirectPlayerId, 33), p2);
    EXPECT_EQ(resolve(*p1, kRedirectParent), nullptr) << "a root has no parent";
    p2->Kill();
    // p2 is killed but not yet deleted, and that is already enough for the redirection to fail.
    EXPECT_EQ(resolve(*p1, kRedirectPlayerId, 33), nullptr);
    scene_.StopBeingCurrent();
    EXPECT_EQ(resolve(*p1, kRedirectSelf), nullptr) << "outside a match nothing resolves";
    // Puts back what SetUp established before TearDown finishes the scene.
    scene_.MakeCurrent();
}

TEST_F(FightSceneTest, MergeAppendsInOrderAndUpdatesAllButProjectilesAndExplods) {
    std::vector<std::string> log;
    // Makes an object that logs its name at each update and then runs an optional extra step. The
    // log is held by reference, so these objects must not be updated after the test body returns.
    auto logged = [&](uint8_t kind, const char* name, std::function<void()> more = {}) {
        return std::make_unique<ScriptedObject>(kind, [&log, name, more](ScriptedObject&) {
            log.push_back(name);
            if (more) more();
        });
    };
    ScriptedObject* explodOfHelper = nullptr;
    ScriptedObject* helper = static_cast<ScriptedObject*>(scene_.AddPendingObject(
        logged(kKindHelper, "helper", [&] {
            // The null check makes only the first update create an explod, so the chain ends after
            // one extra round.
            if (!explodOfHelper)
                explodOfHelper = static_cast<ScriptedObject*>(scene_.AddPendingObject(logged(kKindExplod, "explod")));
        })));
    ScriptedObject* projectile = static_cast<ScriptedObject*>(scene_.AddPendingObject(logged(kKindProjectile, "projectile")));
    ScriptedObject* other = static_cast<ScriptedObject*>(scene_.AddPendingObject(logged(kKindOther, "other")));
    scene_.MergePendingObjects();
    // The first round appends helper, projectile and other, and updates the first and last of
    // them. The helper's explod arrives during that round, is appended fourth in the next one and
    // gets no update.
    EXPECT_EQ(log, (std::vector<std::string>{"helper", "other"}));
    ASSERT_EQ(scene_.Objects().size(), 4u) << "the helper's explod is merged in the same call";
    EXPECT_EQ(scene_.Objects()[0].get(), helper);
    EXPECT_EQ(scene_.Objects()[1].get(), projectile);
    EXPECT_EQ(scene_.Objects()[2].get(), other);
    EXPECT_EQ(scene_.Objects()[3].get(), explodOfHelper);
    EXPECT_EQ(explodOfHelper->updates, 0);
    EXPECT_TRUE(scene_.PendingObjects().empty());
}

TEST_F(FightSceneTest, ChainsOfObjectsMakingObjectsStopAtTheRoundBound) {
    // The stored copies refer back to this local function, so each new helper makes another when
    // updated. One object is merged per round, which leaves kMaxMergeRounds in the list and the
    // last one made still pending.
    std::function<void(ScriptedObject&)> spawn = [&](ScriptedObject&) {
        scene_.AddPendingObject(std::make_unique<ScriptedObject>(kKindHelper, spawn));
    };
    scene_.AddPendingObject(std::make_unique<ScriptedObject>(kKindHelper, spawn));
    scene_.MergePendingObjects();
    EXPECT_EQ(scene_.Objects().size(), static_cast<size_t>(kMaxMergeRounds));
    EXPECT_EQ(scene_.PendingObjects().size(), 1u) << "the rest waits for the next merge";
}

TEST_F(FightSceneTest, DeadPendingObjectsAreKeptUntilMergedAndDeletedAfterwards) {
    auto owned = std::make_unique<ScriptedObject>(kKindExplod);
    // The handle is made before the move empties the unique_ptr.
    const ObjectHandle handle(owned.get());
    scene_.AddPendingObject(std::move(owned))->Kill();
    // Only the main list is cleared of dead objects, so the handle still resolves. After the merge
    // the object is in that list, and the same call removes it.
    scene_.DeleteDeadObjects();
    EXPECT_NE(scene_.Resolve(handle), nullptr) << "pending objects are not examined";
    scene_.MergePendingObjects();
    scene_.DeleteDeadObjects();
    EXPECT_EQ(scene_.Resolve(handle), nullptr);
}

TEST_F(FightSceneTest, TheSceneIsCurrentOnlyBetweenInitAndFinish) {
    scene_.Finish();
    EXPECT_EQ(GetFightScene(), nullptr);
    scene_.Init(0);
    EXPECT_EQ(GetFightScene(), &scene_);
    {
        // The inner scene is destroyed at the end of the block without ever having been current;
        // its destructor must leave the current scene alone.
        FightScene other;
        EXPECT_EQ(GetFightScene(), &scene_) << "a scene that never ran does not stop another";
    }
    EXPECT_EQ(GetFightScene(), &scene_);
}

}  // namespace
