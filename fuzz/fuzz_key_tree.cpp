// Fuzz target: screen-definition key lines from arbitrary bytes, then every node's
// lookups, getters, text conversions and a resource-less draw.
#include "engine/match/elements/ElementDrawContext.h"
#include "engine/match/elements/KeyTreeNode.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Builds one key tree from the input and then queries it. All lines go in under the same root
// before the walk starts, and they are kept so that each can be looked up again as a path.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    KeyTreeNode root;
    std::vector<std::string> lines;
    size_t start = 0;
    // The <= lets a final empty piece through: "a\n" gives "a" and "", and empty input gives one
    // empty line.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        KeyTreeNode::InsertLine(&root, lines.back());
        start = end + 1;
    }
    ElementDrawContext context;
    // An explicit stack replaces recursion, so a deep tree cannot exhaust the call stack here.
    std::vector<KeyTreeNode*> pending{&root};
    while (!pending.empty()) {
        KeyTreeNode* node = pending.back();
        pending.pop_back();
        (void)FormatElementText(node);
        (void)KeyTreeNode::GetInt(node, "pos", 1, 0);
        (void)KeyTreeNode::GetFloat(node, "scale", 0, 1.0f);
        (void)KeyTreeNode::FindInherited(node, "text");
        for (int pass = 2; pass <= 3; ++pass) (void)context.DrawElement(node, pass, nullptr, 0.0f, 0.0f);
        context.PlaySound(node);
        for (const auto& child : node->children) pending.push_back(child.get());
    }
    // c_str() ends a path at the first zero byte in its line.
    for (const std::string& line : lines) (void)KeyTreeNode::FindPath(&root, line.c_str());
    KeyTreeNode::ResetAnimations(&root);
    return 0;
}
