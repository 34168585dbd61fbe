// InputState.cpp -- composite directions and the per-frame edges of one player's input.
#include "engine/platform/input/InputState.h"

uint32_t CompositeDirectionBit(uint32_t raw) {
    // Indexed by up | down << 1 | left << 2 | right << 3; 0 where no single direction fits.
    static constexpr uint32_t kByDirections[16] = {
        0,          kInputDirU,  kInputDirD,  0,  // none, up, down, up+down
        kInputDirB, kInputDirUB, kInputDirDB, 0,  // left, +up, +down, +up+down
        kInputDirF, kInputDirUF, kInputDirDF, 0,  // right, +up, +down, +up+down
        0,          0,           0,           0,  // left+right with anything
    };
    return kByDirections[raw & 0xF];
}

uint32_t InputState::Update(uint32_t raw) {
    previous = current;
    current = raw | CompositeDirectionBit(raw);
    changed = previous ^ current;
    pressed = current & ~previous;
    released = previous & ~current;
    current |= kInputStored;
    previous |= kInputStored;
    changed |= kInputStored;
    pressed |= kInputStored;
    released |= kInputStored;
    return current;
}
