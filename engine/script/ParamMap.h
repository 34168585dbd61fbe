// ParamMap.h -- the evaluated parameters of the statedef or controller run last.
//
// Parameter id (768.. statedef, 1024.. controller) to the values its line left, in
// ascending id order. The map is reused: emptying it keeps every list's storage, so a
// controller run allocates nothing once the ids it uses have been seen.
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
    void Append(Value&& value) { values_.push_back(std::move(value)); }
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
    const ParamValueList* FindList(int32_t id) const;

    // Makes `id` present with an empty list (dropping an earlier line's values) and
    // returns the list to fill.
    ParamValueList& Replace(int32_t id);
    // Removes every entry, keeping their storage for the next run.
    void Clear();
    size_t Count() const;

private:
    size_t LowerBound(int32_t id) const;
    std::vector<Entry> entries_;  // sorted by id; absent entries keep their storage
};
