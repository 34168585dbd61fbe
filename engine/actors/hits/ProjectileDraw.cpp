// ProjectileDraw.cpp -- whether a projectile's shadow and reflection are drawn.
#include "converter/ScriptKeywordValues.h"
#include "engine/actors/hits/Projectile.h"
#include "engine/actors/scene/FightSceneCore.h"

bool Projectile::CanDrawShadow() const {
    const FightSceneCore* scene = GetFightScene();
    return !scene || (scene->CombinedAssertFlags() & scASSERT_GLOBALNOSHADOW) == 0;
}

bool Projectile::CanDrawReflection() const {
    const FightSceneCore* scene = GetFightScene();
    return scene && scene->GetStageSettings().reflectionIntensity != 0;
}
