// KeyTreeNode.cpp -- key trees: inserting key lines, path lookups and typed getters.
#include "engine/match/elements/KeyTreeNode.h"

#include "compat/ShiftJis.h"

#include <climits>
#include <cstdlib>
#include <string_view>
#include <utility>

namespace {

// Builds a tree of named nodes from lines such as "p1.font = 3, 0, 1" and answers lookups in it.
// InsertLine splits the dotted key with KeyPartScanner, walks down with ChildOrNew and stores the
// values as strings on the last node; the getters find a node with FindPath and convert its string
// on each read. Inserting and looking up share the same part limit and ASCII case folding, and
// must go on doing so for names to be found again. Parents own their children, and the parent and
// index pointers are plain references.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool EndsKeyPart(char c) { return c == '.' || c == '=' || IsBlank(c); }

char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The longest start of `text` of at most `limit` bytes that does not split a Shift-JIS
// pair.
std::string_view CutToLimit(std::string_view text, size_t limit) {
    if (text.size() <= limit) return text;
    size_t i = 0;
    while (i < text.size()) {
        // A lead byte at the very end has no partner and counts as a single byte.
        const size_t step = (IsShiftJisLead(static_cast<unsigned char>(text[i])) && i + 1 < text.size()) ? 2 : 1;
        // With a limit of 3 and two pairs, the second would end at byte 4, so 2 bytes are kept.
        if (i + step > limit) break;
        i += step;
    }
    return text.substr(0, i);
}

// Splits a dotted key into parts: blanks before a part are skipped, a part ends at '.',
// a blank, '=' or the end, and the character that ended it is skipped too.
class KeyPartScanner {
public:
    KeyPartScanner(const char* begin, const char* end) : p_(begin), end_(end) {}
    // The next part (possibly empty); false once the text is used up.
    bool Next(std::string_view& part, bool& endedByEquals) {
        while (p_ < end_ && IsBlank(*p_)) ++p_;
        // Nothing is reported after a final separator: "a." gives one part, while "a..b" gives a,
        // an empty part and b.
        if (p_ == end_) return false;
        const char* start = p_;
        while (p_ < end_ && !EndsKeyPart(*p_)) ++p_;
        part = std::string_view(start, static_cast<size_t>(p_ - start));
        // Must be read before the next line steps past the character.
        endedByEquals = p_ < end_ && *p_ == '=';
        if (p_ < end_) ++p_;
        return true;
    }

private:
    const char* p_;
    const char* end_;
};

bool NameEquals(const std::string& a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // Bytes outside A to Z are compared as they are. FoldedName has to fold in the same way,
        // or the scan and the index would disagree about which names are equal.
        if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
    }
    return true;
}

// The index key of a name: every byte folded as NameEquals folds it.
std::string FoldedName(std::string_view name) {
    std::string folded(name);
    for (char& c : folded) c = FoldAscii(c);
    return folded;
}

// A comma-separated value list with every blank removed; an empty last value is dropped.
void SplitValues(std::string_view text, std::vector<std::string>& out) {
    std::string value;
    // The loop runs one step past the end so that the last value, which has no comma after it, is
    // stored as well.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == ',') {
            // An empty value before a comma is kept so that later values hold their positions:
            // "1,,3," gives 1, an empty value and 3. Blanks inside a value go too, so "a b"
            // becomes ab.
            if (i < text.size() || !value.empty()) {
                out.emplace_back(CutToLimit(value, KeyTreeNode::kMaxKeyPartLength));
            }
            value.clear();
        } else if (!IsBlank(text[i])) {
            value += text[i];
        }
    }
}

const std::string* ValueAt(KeyTreeNode* node, const char* path, int index) {
    // A null path means the node's own values. The result points into the node's value list and
    // lasts until that list changes.
    KeyTreeNode* target = path ? KeyTreeNode::FindPath(node, path) : node;
    if (!target || index < 0 || static_cast<size_t>(index) >= target->values.size()) return nullptr;
    return &target->values[static_cast<size_t>(index)];
}

}  // namespace

bool KeyNameEquals(const std::string& a, const char* b) { return b && NameEquals(a, b); }

KeyTreeNode* KeyTreeNode::ChildNamed(std::string_view childName) const {
    // The index stays empty while there are few children, and a plain scan is used then. Once
    // filled it must list every child, because a name missing from it is reported as not found.
    if (childIndex_.empty()) {
        for (const auto& child : children) {
            if (NameEquals(child->name, childName)) return child.get();
        }
        return nullptr;
    }
    const auto it = childIndex_.find(FoldedName(childName));
    return it == childIndex_.end() ? nullptr : it->second;
}

KeyTreeNode* KeyTreeNode::ChildOrNew(std::string_view childName) {
    if (KeyTreeNode* child = ChildNamed(childName)) return child;
    // The name is copied because childName is a view, into the inserted line when called from
    // InsertLine. Nodes are held by pointer, so a growing vector does not move them.
    children.push_back(std::make_unique<KeyTreeNode>(std::string(childName), this));
    KeyTreeNode* added = children.back().get();
    if (children.size() > kScannedChildren) {
        if (childIndex_.empty()) {
            // The first time the count passes kScannedChildren, the children already there go into
            // the index along with the new one; after that just the new child is added.
            for (const auto& child : children) childIndex_.emplace(FoldedName(child->name), child.get());
        } else {
            childIndex_.emplace(FoldedName(added->name), added);
        }
    }
    return added;
}

KeyTreeNode::KeyTreeNode(std::string nodeName, KeyTreeNode* parentNode)
    : parent(parentNode), name(std::move(nodeName)) {}

KeyTreeNode::~KeyTreeNode() { Clear(); }

void KeyTreeNode::Clear() {
    // Children are taken apart level by level, so a deep tree cannot exhaust the stack.
    std::vector<std::unique_ptr<KeyTreeNode>> pending = std::move(children);
    children.clear();
    childIndex_.clear();
    while (!pending.empty()) {
        std::unique_ptr<KeyTreeNode> node = std::move(pending.back());
        pending.pop_back();
        // The children are moved out before the node is destroyed, so the Clear in its destructor
        // finds none and does not recurse.
        for (auto& child : node->children) pending.push_back(std::move(child));
        node->children.clear();
        node->childIndex_.clear();
    }
    values.clear();
    animPlayer.reset();
    // The cursor may point at a node that has just been destroyed. The node's name, parent and
    // active flag are left as they were.
    insertCursor = nullptr;
}

void KeyTreeNode::InsertLine(KeyTreeNode* root, const std::string& line) {
    if (!root) return;
    // The cursor stays null when the line is rejected and otherwise ends at the node that received
    // the values.
    root->insertCursor = nullptr;
    const size_t equals = line.find('=');
    if (equals == std::string::npos) return;
    size_t valueStart = equals + 1;
    while (valueStart < line.size() && IsBlank(line[valueStart])) ++valueStart;
    // A line with nothing but blanks after '=' is ignored, so values from an earlier line for the
    // same key remain.
    if (valueStart == line.size()) return;

    root->insertCursor = root;
    // The scanned range stops before the '=', so the flag for it stays false here.
    KeyPartScanner scanner(line.data(), line.data() + equals);
    std::string_view part;
    bool endedByEquals = false;
    while (scanner.Next(part, endedByEquals)) {
        // Empty parts are passed over, so "a..b" inserts as a.b. With no key name before the '=',
        // the values go to the root itself.
        if (part.empty()) continue;
        root->insertCursor = root->insertCursor->ChildOrNew(CutToLimit(part, kMaxKeyPartLength));
    }
    KeyTreeNode* node = root->insertCursor;
    // A repeated key replaces the earlier values instead of adding to them.
    node->values.clear();
    const std::string_view valueText(line.data() + valueStart, line.size() - valueStart);
    if (KeyNameEquals(node->name, "text")) {
        // A text value is kept as one string with its commas and inner blanks, which SplitValues
        // would take out.
        node->values.emplace_back(valueText);
    } else {
        SplitValues(valueText, node->values);
    }
}

KeyTreeNode* KeyTreeNode::FindPath(KeyTreeNode* node, const char* path) {
    if (!node || !path) return node;
    std::string_view whole(path);
    KeyPartScanner scanner(whole.data(), whole.data() + whole.size());
    std::string_view part;
    bool endedByEquals = false;
    while (scanner.Next(part, endedByEquals)) {
        // Unlike InsertLine, a lookup stops at an empty part and returns the node reached so far:
        // "a..b" yields a. An empty path yields the starting node.
        if (part.empty()) return node;
        node = node->ChildNamed(CutToLimit(part, kMaxKeyPartLength));
        if (!node || endedByEquals) return node;
    }
    return node;
}

KeyTreeNode* KeyTreeNode::FindChild(KeyTreeNode* node, const char* childName) {
    return node && childName ? node->ChildNamed(childName) : nullptr;
}

KeyTreeNode* KeyTreeNode::FindInherited(KeyTreeNode* node, const char* childName) {
    // The search begins with the node's own children, so a key on the node hides the same key on
    // an ancestor.
    for (; node; node = node->parent) {
        if (KeyTreeNode* child = FindChild(node, childName)) return child;
    }
    return nullptr;
}

int KeyTreeNode::GetInt(KeyTreeNode* node, const char* path, int index, int fallback) {
    const std::string* value = ValueAt(node, path, index);
    if (!value) return fallback;
    // The fallback is for a missing value. A value that is present but not a number reads as 0,
    // and one outside the int range is held to its nearest end.
    const long long n = std::strtoll(value->c_str(), nullptr, 10);
    return n > INT_MAX ? INT_MAX : n < INT_MIN ? INT_MIN : static_cast<int>(n);
}

float KeyTreeNode::GetFloat(KeyTreeNode* node, const char* path, int index, float fallback) {
    const std::string* value = ValueAt(node, path, index);
    return value ? std::strtof(value->c_str(), nullptr) : fallback;
}

const char* KeyTreeNode::GetString(KeyTreeNode* node, const char* path, int index, const char* fallback) {
    const std::string* value = ValueAt(node, path, index);
    // The pointer refers to the string stored in the node, so it must not be kept once the node's
    // values are replaced or cleared.
    return value ? value->c_str() : fallback;
}

void KeyTreeNode::ResetAnimations(KeyTreeNode* node) {
    // An explicit list replaces recursion here as well, so the depth of the tree does not use up
    // the call stack.
    std::vector<KeyTreeNode*> pending;
    if (node) pending.push_back(node);
    while (!pending.empty()) {
        KeyTreeNode* current = pending.back();
        pending.pop_back();
        current->animPlayer.reset();
        // This brings back nodes that DrawAnimation hid after playing once. It applies to the
        // whole subtree, whatever the reason a node was inactive.
        current->active = true;
        for (const auto& child : current->children) pending.push_back(child.get());
    }
}
