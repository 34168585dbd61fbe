// ParamMap.cpp -- the reusable parameter map.
#include "engine/script/ParamMap.h"

// Keeps parameter lists sorted by id and reuses them between runs: clearing only marks entries
// absent. Lookups go through slotOf_ for indexed ids and a binary search for others, so each
// insertion must refresh the table. Iteration steps over absent entries and must not advance past
// End().
ParamMap::Iterator& ParamMap::Iterator::operator++() {
    ++index_;
    while (index_ < map_->entries_.size() && !map_->entries_[index_].present) ++index_;
    return *this;
}

// First position whose id is not below `id`, or the size if there is none; also the insertion
// point.
size_t ParamMap::LowerBound(int32_t id) const {
    size_t lo = 0, hi = entries_.size();
    while (lo < hi) {
        const size_t mid = (lo + hi) / 2;
        if (entries_[mid].id < id) lo = mid + 1;
        else hi = mid;
    }
    return lo;
}

const ParamMap::Entry* ParamMap::FindUnindexed(int32_t id) const {
    const size_t i = LowerBound(id);
    return i < entries_.size() && entries_[i].id == id ? &entries_[i] : nullptr;
}

void ParamMap::IndexFrom(size_t first) {
    for (size_t i = first; i < entries_.size(); ++i) {
        // Unsigned wrap-around lets one test reject both sides: id 767 becomes 4294967295.
        const uint32_t k = static_cast<uint32_t>(entries_[i].id) - static_cast<uint32_t>(kIndexedFirst);
        if (k < kIndexedCount) slotOf_[k] = static_cast<uint32_t>(i + 1);
    }
}

ParamMap::Iterator ParamMap::Find(int32_t id) const {
    const Entry* entry = FindEntry(id);
    if (entry && entry->present) return Iterator(this, static_cast<size_t>(entry - entries_.data()));
    return End();
}

ParamMap::Iterator ParamMap::Begin() const {
    size_t i = 0;
    while (i < entries_.size() && !entries_[i].present) ++i;
    return Iterator(this, i);
}

ParamMap::Node ParamMap::NodeValue(const Iterator& it) const {
    assert(it.index_ < entries_.size());
    const Entry& entry = entries_[it.index_];
    return Node{entry.id, entry.list};
}

// The caller has checked that `id` has no entry. Growing the vector can invalidate references to
// lists handed out earlier.
ParamMap::Entry& ParamMap::Insert(int32_t id) {
    const size_t i = LowerBound(id);
    entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(i), Entry{id, false, {}});
    IndexFrom(i);
    return entries_[i];
}

void ParamMap::ClearPresent() {
    for (Entry& entry : entries_) {
        if (!entry.present) continue;
        entry.present = false;
        entry.list.Clear();
        // Stops at the last present entry.
        if (--present_ == 0) return;
    }
}
