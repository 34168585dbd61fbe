// ParamMap.h -- the evaluated parameters of the statedef or controller run last.
//
// Parameter id (768.. statedef, 1024.. controller) to the values its line left, in
// ascending id order. The map is reused: emptying it keeps every list's storage, so a
// controller run allocates nothing once the ids it uses have been seen. The ids of the
// statedef and controller parameters are found through a table indexed by id; any
// other id (only a broken image has one) by a search.
#pragma once

#include "engine/script/Value.h"

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <vector>

// The values of one parameter line. For a controller element 0 is the line's first
// value; a statedef stores them last value first.
class ParamValueList {
public:
    size_t Size() const { return values_.size(); }
    bool Empty() const { return values_.empty(); }
    // Element k; the caller checks Size() first.
    const Value& At(size_t k) const { assert(k < values_.size()); return values_[k]; }
    Value& At(size_t k) { assert(k < values_.size()); return values_[k]; }
    void Append(Value&& value) { values_.emplace_back(std::move(value)); }
    void Clear() { values_.clear(); }

private:
    std::vector<Value> values_;
};

class ParamMap {
    struct Entry {
        int32_t id;
        bool present;
        ParamValueList list;
    };

public:
    // Walks the present entries in ascending id order.
    class Iterator {
    public:
        Iterator& operator++();
        bool operator!=(const Iterator& other) const { return index_ != other.index_; }
        bool operator==(const Iterator& other) const { return index_ == other.index_; }

    private:
        friend class ParamMap;
        Iterator(const ParamMap* map, size_t index) : map_(map), index_(index) {}
        const ParamMap* map_;
        size_t index_;
    };

    struct Node {
        int32_t id;
        const ParamValueList& list;
    };

    // The entry of `id`, or End() when the evaluated lines have none with that id.
    Iterator Find(int32_t id) const;
    Iterator Begin() const;
    Iterator End() const { return Iterator(this, entries_.size()); }
    static bool IteratorDiffers(const Iterator& a, const Iterator& b) { return a != b; }
    // The id and list of an entry other than End().
    Node NodeValue(const Iterator& it) const;
    // The list of `id` if present, else null.
    const ParamValueList* FindList(int32_t id) const {
        const Entry* entry = FindEntry(id);
        return entry && entry->present ? &entry->list : nullptr;
    }

    // Makes `id` present with an empty list (dropping an earlier line's values) and
    // returns the list to fill.
    ParamValueList& Replace(int32_t id) {
        Entry* entry = const_cast<Entry*>(FindEntry(id));
        if (!entry) entry = &Insert(id);
        if (!entry->present) {
            entry->present = true;
            ++present_;
        }
        entry->list.Clear();
        return entry->list;
    }
    // Removes every entry, keeping their storage for the next run.
    void Clear() {
        if (present_ != 0) ClearPresent();
    }
    size_t Count() const { return present_; }

private:
    // Ids kIndexedFirst and the kIndexedCount after it: the statedef and controller ones.
    static constexpr int32_t kIndexedFirst = 768;
    static constexpr uint32_t kIndexedCount = 512;

    // The entry of `id`, present or not; null when it has none.
    const Entry* FindEntry(int32_t id) const {
        const uint32_t k = static_cast<uint32_t>(id) - static_cast<uint32_t>(kIndexedFirst);
        if (k >= kIndexedCount) return FindUnindexed(id);
        const uint32_t slot = slotOf_[k];
        return slot ? &entries_[slot - 1] : nullptr;
    }
    const Entry* FindUnindexed(int32_t id) const;
    size_t LowerBound(int32_t id) const;
    // A new absent entry for `id`, in its place by id.
    Entry& Insert(int32_t id);
    void ClearPresent();
    // Writes slotOf_ for the entries from `first` on (their positions moved).
    void IndexFrom(size_t first);

    std::vector<Entry> entries_;  // sorted by id; absent entries keep their storage
    size_t present_ = 0;          // entries present
    uint32_t slotOf_[kIndexedCount] = {};  // position + 1 in entries_ of each indexed id; 0 none
};
