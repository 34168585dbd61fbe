// SoundArchiveWriter.h -- writes sound archive (.snd) images, for the bundled content and for test fixtures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SoundArchiveItem {
    uint32_t group = 0;
    uint32_t number = 0;
    std::string data;  // usually a whole WAV image (see WavWriter.h)
};

// An archive holding `items` in order, each subheader naming the next one. The header's
// count is the number of items unless `claimedCount` is given (not -1).
std::string WriteSoundArchive(const std::vector<SoundArchiveItem>& items, int64_t claimedCount = -1);
