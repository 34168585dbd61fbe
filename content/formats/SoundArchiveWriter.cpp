// SoundArchiveWriter.cpp -- sound archive images.
#include "content/formats/SoundArchiveWriter.h"

#include "content/formats/WavWriter.h"

// Writes a 512-byte header, then a 16-byte subheader and the data for each item in turn.
std::string WriteSoundArchive(const std::vector<SoundArchiveItem>& items, int64_t claimedCount) {
    const uint32_t count = claimedCount >= 0 ? static_cast<uint32_t>(claimedCount)
                                             : static_cast<uint32_t>(items.size());
    std::string out = "QMSoundArchive";
    out.resize(16, '\0');
    out += Le32(count) + Le32(512);
    out.resize(512, '\0');
    for (const SoundArchiveItem& item : items) {
        // Measured before the subheader is appended: a first item with 100 bytes stores 512 + 16 +
        // 100 = 628. The last item stores the end of the file.
        const uint32_t next = static_cast<uint32_t>(out.size() + 16 + item.data.size());
        out += Le32(next) + Le32(static_cast<uint32_t>(item.data.size())) + Le32(item.group) +
               Le32(item.number) + item.data;
    }
    return out;
}
