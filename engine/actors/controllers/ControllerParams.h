// ControllerParams.h -- how a state controller's handler reads its parameters.
//
// A parameter is found by id (1024 plus its index); element k of a present line is read
// only when the line gives at least k + 1 values, otherwise the element's default holds.
// Integers: an int as is, a float truncated toward zero (saturating), a string by its
// leading decimal digits; none and omitted read as 0. Floats likewise (a string by the
// C library's conversion). Nothing here allocates.
#pragma once

#include "engine/script/ParamMap.h"
#include "engine/script/ScriptContext.h"

#include <cstddef>
#include <cstdint>

class ControllerParams {
public:
    explicit ControllerParams(const ScriptContext& context) : params_(context.params) {}

    // The parameter has a line (even one that left no value).
    bool Has(int32_t id) const { return params_.FindList(id) != nullptr; }
    // The number of values the line gave; 0 when absent.
    size_t Count(int32_t id) const {
        const ParamValueList* list = params_.FindList(id);
        return list ? list->Size() : 0;
    }
    // Element k of the line, or null when the line does not give it.
    const Value* Element(int32_t id, size_t k) const {
        const ParamValueList* list = params_.FindList(id);
        return list && k < list->Size() ? &list->At(k) : nullptr;
    }
    int32_t Int(int32_t id, size_t k, int32_t fallback) const {
        const Value* v = Element(id, k);
        return v ? v->ToInt() : fallback;
    }
    float Float(int32_t id, size_t k, float fallback) const {
        const Value* v = Element(id, k);
        return v ? v->ToFloat() : fallback;
    }
    bool Flag(int32_t id, size_t k, bool fallback) const {
        const Value* v = Element(id, k);
        return v ? v->ToInt() != 0 : fallback;
    }
    // Calls f(id, list) for every present line in ascending id order (the walking
    // handlers apply their parameters in that order, whatever the source order).
    template <class F>
    void Walk(F f) const {
        for (auto it = params_.Begin(); it != params_.End(); ++it) {
            const ParamMap::Node node = params_.NodeValue(it);
            f(node.id, node.list);
        }
    }

private:
    const ParamMap& params_;
};
