// KeyTreeNode.h -- one section of a screen definition held as a tree of dotted keys.
//
// The line "p1.bg0.displaytime = -1" reaches (creating where missing) the node p1, its
// child bg0 and that node's child displaytime, and sets the values of the last one.
// Rules:
// - Names are compared without regard to ASCII case; Shift-JIS bytes are never folded.
// - Key parts and single values hold at most kMaxKeyPartLength bytes; longer ones are cut
//   (never inside a Shift-JIS pair). A `text` value has no limit.
// - A tree may be as deep as a line has dots: no operation recurses over the tree.
// - Every static function accepts a null node and then gives its default.
#pragma once

#include "engine/platform/sprites/AnimPlayer.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class KeyTreeNode {
public:
    static constexpr size_t kMaxKeyPartLength = 255;  // bytes

    KeyTreeNode() = default;
    KeyTreeNode(std::string nodeName, KeyTreeNode* parentNode);
    ~KeyTreeNode();
    KeyTreeNode(const KeyTreeNode&) = delete;
    KeyTreeNode& operator=(const KeyTreeNode&) = delete;

    // Adds one "key = values" line to the tree of `root`. A line without '=', or with
    // nothing but blanks after it, changes nothing. A repeated key replaces its values.
    static void InsertLine(KeyTreeNode* root, const std::string& line);

    // The node reached by the dotted `path` (blanks separate parts like dots; an empty
    // part or an '=' ends the path): the node itself for an empty or null path, null
    // when a part is missing.
    static KeyTreeNode* FindPath(KeyTreeNode* node, const char* path);
    // The direct child `name`, or null.
    static KeyTreeNode* FindChild(KeyTreeNode* node, const char* name);
    // The child `name` of the node, else of its parent, and so on up to the root; null
    // when no node on the way has one.
    static KeyTreeNode* FindInherited(KeyTreeNode* node, const char* name);

    // Value `index` of the node at `path` (the node itself for a null path), read as
    // atoi / atof would (leading number, else 0; out-of-range integers saturate), or
    // `fallback` when the node is missing or has no such value.
    static int GetInt(KeyTreeNode* node, const char* path, int index, int fallback);
    static float GetFloat(KeyTreeNode* node, const char* path, int index, float fallback);
    // The same as text, valid while the tree lives, or `fallback`.
    static const char* GetString(KeyTreeNode* node, const char* path, int index, const char* fallback);

    // Destroys the cached player of the node and of every node below it and makes them
    // all active again.
    static void ResetAnimations(KeyTreeNode* node);
    // Frees the children, the values and the cached player; the name stays.
    void Clear();

    // The direct child whose name equals `name` without regard to ASCII case, or null.
    KeyTreeNode* ChildNamed(std::string_view childName) const;
    // The child `name`, appended when there is none yet.
    KeyTreeNode* ChildOrNew(std::string_view childName);

    KeyTreeNode* parent = nullptr;  // not owned; null for the root
    // In order of first appearance. Read it freely; children are added only through
    // ChildOrNew (InsertLine), which keeps the name index beside it.
    std::vector<std::unique_ptr<KeyTreeNode>> children;
    std::string name;  // empty for the root
    std::vector<std::string> values;  // the values of the key that ends here
    std::unique_ptr<AnimPlayer> animPlayer;  // made when first drawn as an animation
    bool active = true;  // cleared when a one-shot animation has played to its end
    KeyTreeNode* insertCursor = nullptr;  // root only: the node the line reached so far

private:
    // Up to this many children are found by a scan; beyond it, through the index.
    static constexpr size_t kScannedChildren = 8;
    // Each child under its name with ASCII letters folded to lower case (once there are
    // more than kScannedChildren), so finding or adding a child costs the same however
    // many siblings it has.
    std::unordered_map<std::string, KeyTreeNode*> childIndex_;
};

// True when `a` and `b` are equal without regard to ASCII case.
bool KeyNameEquals(const std::string& a, const char* b);
