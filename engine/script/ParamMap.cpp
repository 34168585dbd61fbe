// ParamMap.cpp -- the reusable parameter map.
#include "engine/script/ParamMap.h"

ParamMap::Iterator& ParamMap::Iterator::operator++() {
    ++index_;
    while (index_ < map_->entries_.size() && !map_->entries_[index_].present) ++index_;
    return *this;
}

size_t ParamMap::LowerBound(int32_t id) const {
    size_t lo = 0, hi = entries_.size();
    while (lo < hi) {
        const size_t mid = (lo + hi) / 2;
        if (entries_[mid].id < id) lo = mid + 1;
        else hi = mid;
    }
    return lo;
}

ParamMap::Iterator ParamMap::Find(int32_t id) const {
    const size_t i = LowerBound(id);
    if (i < entries_.size() && entries_[i].id == id && entries_[i].present) return Iterator(this, i);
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

const ParamValueList* ParamMap::FindList(int32_t id) const {
    const Iterator it = Find(id);
    return it == End() ? nullptr : &entries_[it.index_].list;
}

ParamValueList& ParamMap::Replace(int32_t id) {
    size_t i = LowerBound(id);
    if (i == entries_.size() || entries_[i].id != id) entries_.insert(entries_.begin() + i, Entry{id, false, {}});
    Entry& entry = entries_[i];
    entry.present = true;
    entry.list.Clear();
    return entry.list;
}

void ParamMap::Clear() {
    for (Entry& entry : entries_) {
        if (!entry.present) continue;
        entry.present = false;
        entry.list.Clear();
    }
}

size_t ParamMap::Count() const {
    size_t n = 0;
    for (const Entry& entry : entries_) n += entry.present ? 1 : 0;
    return n;
}
