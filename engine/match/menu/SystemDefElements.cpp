// SystemDefElements.cpp -- element drawing over the system definition's resources.
#include "engine/match/elements/ElementDrawContext.h"
#include "engine/match/elements/ScreenNodeDraw.h"
#include "engine/match/menu/SystemDef.h"

// Hands over raw pointers, so `systemDef` has to outlive this context; before a successful load
// the sprite and sound pointers can be null.
void ElementDrawContext::InitFromScreenDef(SystemDef& systemDef) {
    Init(systemDef.sprites.get(), &systemDef.animations, systemDef.FontList(), systemDef.sounds.get());
}

void DrawNodeSprite(KeyTreeNode* node, SystemDef& systemDef, int x, int y) {
    DrawNodeSprite(node, systemDef.sprites.get(), x, y);
}
