// Key trees: inserting key lines, path lookups, getters, size limits, deep trees, and
// the element text conversions.
#include "engine/match/elements/ElementDrawContext.h"
#include "engine/match/elements/KeyTreeNode.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

// Feeds key lines through KeyTreeNode::InsertLine into a root local to each test or case, then
// checks what the tree holds and what its readers make of it. The order of lines matters, since a
// later line for a known key replaces its values while the node keeps its first place among its
// siblings. Lookups return pointers into the tree, which owns its nodes, so those pointers end
// with a Clear or with the root. The later tests go on to FormatElementText and ElementPosition,
// which read their input from such nodes.
KeyTreeNode* Build(KeyTreeNode& root, const std::vector<std::string>& lines) {
    for (const std::string& line : lines) KeyTreeNode::InsertLine(&root, line);
    return &root;
}

// The values of the node at `path` joined by '|', or "<none>" without such a node.
std::string ValuesAt(KeyTreeNode& root, const char* path) {
    const KeyTreeNode* node = KeyTreeNode::FindPath(&root, path);
    // Keeps a node that is absent apart from one that exists without values, which gives an empty
    // string.
    if (!node) return "<none>";
    std::string out;
    // The separator goes before each value but the first, so an empty value still shows: "1,,2,"
    // reads back as "1||2".
    for (size_t i = 0; i < node->values.size(); ++i) out += (i ? "|" : "") + node->values[i];
    return out;
}

// A key named text, in either case, keeps its line whole after the leading blanks, while other
// values are split at commas and lose their spaces and tabs. A trailing comma adds no value. Key
// parts are split at dots and blanks, and empty parts are skipped. A line without '=' or with a
// blank value makes no nodes, not even the parents, and leaves an existing value alone. A node can
// hold a value and children at once.
TEST(KeyTreeNodeTest, InsertLineSplitsKeysAndValues) {
    const struct {
        std::vector<std::string> lines;
        const char* path;
        const char* values;
    } cases[] = {
        {{"p1.bg.spr = 1, 0", "p1.bg.spr = 2"}, "p1.bg.spr", "2"},
        {{"a.text = hello, world"}, "a.text", "hello, world"},
        {{"a.TEXT =  \t\"x\", y ;z "}, "a.text", "\"x\", y ;z "},
        {{"a.name = hello, world"}, "a.name", "hello|world"},
        {{"a.font = 1, 0, -1"}, "a.font", "1|0|-1"},
        {{"a.pos = 10 ,20"}, "a.pos", "10|20"},
        {{"a.v = 1 2 , 3\t4"}, "a.v", "12|34"},
        {{"a.v = 1,,2,"}, "a.v", "1||2"},
        {{"a.v = ,x"}, "a.v", "|x"},
        {{"a.v = , "}, "a.v", ""},
        {{"A.B = 1"}, "a.b", "1"},
        {{"a..b = 1"}, "a.b", "1"},
        {{"  a b\tc= 5"}, "a.b.c", "5"},
        {{"a.b 3"}, "a", "<none>"},
        {{"a.b =  \t"}, "a", "<none>"},
        {{"a.b = 1", "a.b = "}, "a.b", "1"},
        {{"a = 1", "a.b = 2"}, "a", "1"},
    };
    for (const auto& c : cases) {
        KeyTreeNode root;
        Build(root, c.lines);
        EXPECT_EQ(ValuesAt(root, c.path), c.values) << c.lines[0];
    }
}

// "B.y" joins the node made by "b.x", which keeps its first spelling, so four lines give three
// children.
TEST(KeyTreeNodeTest, ChildrenKeepTheOrderOfFirstAppearanceAndTheirParents) {
    KeyTreeNode root;
    Build(root, {"b.x = 1", "a = 2", "B.y = 3", "c.z.w = 4"});
    ASSERT_EQ(root.children.size(), 3u);
    EXPECT_EQ(root.children[0]->name, "b");
    EXPECT_EQ(root.children[1]->name, "a");
    EXPECT_EQ(root.children[2]->name, "c");
    ASSERT_EQ(root.children[0]->children.size(), 2u);
    KeyTreeNode* w = KeyTreeNode::FindPath(&root, "c.z.w");
    ASSERT_NE(w, nullptr);
    // Three steps up, through z and c, reach the root itself.
    EXPECT_EQ(w->parent->parent->parent, &root);
    EXPECT_EQ(root.insertCursor, w);  // the last line reached it
    EXPECT_TRUE(w->active);
}

// A section with thousands of siblings: each child is found through the name index,
// whatever its case, and repeats reach the node made first; order stays as written.
TEST(KeyTreeNodeTest, ManySiblingsKeepOrderAndCaselessLookups) {
    // Large enough that a separate lookup index has to stay in step with the ordered child list
    // over many additions.
    constexpr int kKeys = 5000;
    KeyTreeNode root;
    for (int i = 0; i < kKeys; ++i) KeyTreeNode::InsertLine(&root, "Key" + std::to_string(i) + ".v = " + std::to_string(i));
    // Rewrites the 2500 even keys in another case; the count checked next shows that no second
    // node was made for them.
    for (int i = 0; i < kKeys; i += 2) KeyTreeNode::InsertLine(&root, "KEY" + std::to_string(i) + ".V = again");
    ASSERT_EQ(root.children.size(), static_cast<size_t>(kKeys));
    for (int i = 0; i < kKeys; ++i) {
        const std::string name = "Key" + std::to_string(i);
        ASSERT_EQ(root.children[static_cast<size_t>(i)]->name, name);
        ASSERT_EQ(root.children[static_cast<size_t>(i)]->children.size(), 1u);
        // Compares pointers and not just names, so the lookup must reach the very node at that
        // place in the order.
        ASSERT_EQ(KeyTreeNode::FindChild(&root, ("kEy" + std::to_string(i)).c_str()), root.children[static_cast<size_t>(i)].get());
        ASSERT_EQ(ValuesAt(root, (name + ".v").c_str()), i % 2 ? std::to_string(i) : "again");
    }
    EXPECT_EQ(KeyTreeNode::FindChild(&root, "key5000"), nullptr);
    // Clearing drops the index with the children, so the names can be added anew.
    root.Clear();
    // An index entry left behind by Clear would still lead to a node that has been destroyed.
    EXPECT_EQ(KeyTreeNode::FindChild(&root, "key1"), nullptr);
    KeyTreeNode::InsertLine(&root, "key1 = 3");
    ASSERT_EQ(root.children.size(), 1u);
    EXPECT_EQ(KeyTreeNode::GetInt(&root, "KEY1", 0, 0), 3);
}

TEST(KeyTreeNodeTest, PathLookupsAndInheritance) {
    KeyTreeNode root;
    Build(root, {"x.pos = 5, 6", "x.y.z = 1", "x.y.spr = 0, 0"});
    KeyTreeNode* y = KeyTreeNode::FindPath(&root, "x.y");
    ASSERT_NE(y, nullptr);
    // With no path to follow, the lookup ends at the node it started from.
    EXPECT_EQ(KeyTreeNode::FindPath(&root, ""), &root);
    EXPECT_EQ(KeyTreeNode::FindPath(&root, nullptr), &root);
    EXPECT_EQ(KeyTreeNode::FindPath(&root, "X Y"), y);
    EXPECT_EQ(KeyTreeNode::FindPath(&root, "x.y=z"), y);   // '=' ends the path
    EXPECT_EQ(KeyTreeNode::FindPath(&root, "x..z"), root.children[0].get());  // empty part ends it
    EXPECT_EQ(KeyTreeNode::FindPath(&root, "x.q"), nullptr);
    EXPECT_EQ(KeyTreeNode::FindPath(nullptr, "x"), nullptr);
    EXPECT_EQ(KeyTreeNode::FindChild(&root, "X"), root.children[0].get());
    EXPECT_EQ(KeyTreeNode::FindChild(&root, "y"), nullptr);  // not a grandchild
    KeyTreeNode* z = KeyTreeNode::FindPath(y, "z");
    // The search goes up through the parents: pos is found two levels above z, at x, and spr one
    // level above, at y. A key found nowhere on the way gives null.
    EXPECT_EQ(KeyTreeNode::FindInherited(z, "pos"), KeyTreeNode::FindPath(&root, "x.pos"));
    EXPECT_EQ(KeyTreeNode::FindInherited(z, "spr"), KeyTreeNode::FindPath(y, "spr"));
    EXPECT_EQ(KeyTreeNode::FindInherited(z, "anim"), nullptr);
}

// The default stands in for a missing node or an index outside the values, not for a value that
// can't be read: "abc" gives 0, not 77. "12abc" gives its leading 12, "1.5" read as an int gives
// 1, and numbers too large are held at the int limits.
TEST(KeyTreeNodeTest, GettersReadLikeAtoiAndAtofWithDefaults) {
    KeyTreeNode root;
    Build(root, {"n = 12abc, abc, -7, 99999999999, -99999999999", "f = 1.5, x, 2e3", "s = word"});
    const struct {
        const char* path;
        int index;
        int expected;
    } ints[] = {{"n", 0, 12}, {"n", 1, 0}, {"n", 2, -7}, {"n", 3, INT_MAX}, {"n", 4, INT_MIN},
                {"n", 5, 77}, {"n", -1, 77}, {"missing", 0, 77}, {"f", 0, 1}};
    for (const auto& c : ints) {
        EXPECT_EQ(KeyTreeNode::GetInt(&root, c.path, c.index, 77), c.expected) << c.path << " " << c.index;
    }
    EXPECT_FLOAT_EQ(KeyTreeNode::GetFloat(&root, "f", 0, 9.0f), 1.5f);
    EXPECT_FLOAT_EQ(KeyTreeNode::GetFloat(&root, "f", 1, 9.0f), 0.0f);
    EXPECT_FLOAT_EQ(KeyTreeNode::GetFloat(&root, "f", 2, 9.0f), 2000.0f);
    EXPECT_FLOAT_EQ(KeyTreeNode::GetFloat(&root, "f", 3, 9.0f), 9.0f);
    EXPECT_STREQ(KeyTreeNode::GetString(&root, "s", 0, "d"), "word");
    EXPECT_STREQ(KeyTreeNode::GetString(&root, "s", 1, "d"), "d");
    EXPECT_STREQ(KeyTreeNode::GetString(nullptr, "s", 0, "d"), "d");
    KeyTreeNode* s = KeyTreeNode::FindPath(&root, "s");
    // A null path reads the values of the node passed in.
    EXPECT_STREQ(KeyTreeNode::GetString(s, nullptr, 0, "d"), "word");
}

// Key parts and ordinary values are held to 255 bytes, while a text value keeps all its 5000.
TEST(KeyTreeNodeTest, LongPartsAndValuesAreCutWithoutSplittingDoubleByteCharacters) {
    const std::string longPart(300, 'k');
    // 254 single bytes followed by a two-byte character put that character at bytes 255 and 256,
    // across the limit.
    const std::string sjisValue = std::string(254, 'v') + "\x82\xA0" + "tail";
    const std::string longText(5000, 't');
    KeyTreeNode root;
    Build(root, {longPart + ".v = " + std::string(300, '9') + ", " + sjisValue, "a.text = " + longText});
    ASSERT_EQ(root.children.size(), 2u);
    EXPECT_EQ(root.children[0]->name, std::string(255, 'k'));
    KeyTreeNode* v = KeyTreeNode::FindPath(&root, (longPart + ".v").c_str());  // found by its cut name
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->values.size(), 2u);
    EXPECT_EQ(v->values[0], std::string(255, '9'));
    EXPECT_EQ(v->values[1], std::string(254, 'v'));  // the pair would pass 255: left out whole
    EXPECT_EQ(ValuesAt(root, "a.text"), longText);
}

TEST(KeyTreeNodeTest, DeepTreesAreResetClearedAndDestroyedWithoutRecursion) {
    std::string key = "a";
    // Makes a chain of 200001 nodes, each the only child of the one above, so a function that
    // called itself once per level would need that many stack frames.
    for (int i = 0; i < 200000; ++i) key += ".a";
    auto root = std::make_unique<KeyTreeNode>();
    KeyTreeNode::InsertLine(root.get(), key + " = 1");
    // The insert cursor gives the last node reached without walking the chain again.
    KeyTreeNode* deepest = root->insertCursor;
    ASSERT_NE(deepest, nullptr);
    // Puts the deepest node in the state of a finished animation, so the reset has to reach the
    // very bottom to undo it.
    deepest->active = false;
    deepest->animPlayer = std::make_unique<AnimPlayer>();
    KeyTreeNode::ResetAnimations(root.get());
    EXPECT_TRUE(deepest->active);
    EXPECT_EQ(deepest->animPlayer, nullptr);
    KeyTreeNode::InsertLine(root.get(), key + ".b = 2");  // a second deep walk
    // Left to themselves, nested owning pointers would destroy one another recursively, a level at
    // a time.
    root.reset();  // must not exhaust the stack

    KeyTreeNode cleared;
    Build(cleared, {"x.y = 1", "z = 2"});
    // The root gets a player of its own because Clear must drop that as well as the children.
    cleared.animPlayer = std::make_unique<AnimPlayer>();
    cleared.Clear();
    EXPECT_TRUE(cleared.children.empty());
    EXPECT_EQ(cleared.animPlayer, nullptr);
    KeyTreeNode::InsertLine(&cleared, "x = 3");
    EXPECT_EQ(ValuesAt(cleared, "x"), "3");
}

// Each conversion takes the next value; when none is left, a number prints 0 and a string prints
// nothing. Values of the form sysvar(n), in either case, count as empty in the same way. In "7x,
// ab, , " the values are "7x", "ab" and an empty one, so the fourth conversion has none. A '%' at
// the end is dropped, and an unknown conversion prints just its letter.
TEST(FormatElementTextTest, ConversionsTakeTheValuesInOrder) {
    const struct {
        std::string text;
        std::string values;  // the value line, or empty for none
        std::string expected;
    } cases[] = {
        {"%d%%", "42", "42%"},
        {"%s", "SysVar(0)", ""},
        {"[%d]", "sysvar(1)", "[0]"},
        {"%i/%s/%d/%s", "7x, ab, , ", "7/ab/0/"},
        {"%d %d", "", "0 0"},
        {"%s and %s", "Kaede", "Kaede and "},
        {"end%", "", "end"},
        {"%q%", "", "q"},
        {"\x81%d", "5", "\x81%d"},        // the pair's second byte is no conversion
        {"ab\x81", "", "ab\x81"},          // a lead byte at the end is copied alone
        {"%d", "99999999999", "2147483647"},
    };
    for (const auto& c : cases) {
        KeyTreeNode root;
        KeyTreeNode::InsertLine(&root, "e.text = " + c.text);
        // Without this line the node has no value child, which is a different case from one with
        // empty values.
        if (!c.values.empty()) KeyTreeNode::InsertLine(&root, "e.value = " + c.values);
        EXPECT_EQ(FormatElementText(KeyTreeNode::FindPath(&root, "e")), c.expected) << c.text;
    }
}

// A node without a text child uses its own value as the text, and a null node gives an empty
// string.
TEST(FormatElementTextTest, SourceFallsBackToTheNodesOwnValueAndHasNoSizeLimit) {
    KeyTreeNode root;
    KeyTreeNode::InsertLine(&root, "e = plain");
    EXPECT_EQ(FormatElementText(KeyTreeNode::FindPath(&root, "e")), "plain");
    EXPECT_EQ(FormatElementText(nullptr), "");

    // Inserted text far beyond 4095 characters comes out whole.
    std::string text, values, expected;
    // Makes 40 * 200 = 8000 characters of output. Each value stays below the 255-byte cut, and
    // neighbouring values use different letters, so a lost or swapped one would show.
    for (int i = 0; i < 40; ++i) {
        const std::string value(200, static_cast<char>('a' + i % 26));
        text += "%s";
        values += (i ? "," : "") + value;
        expected += value;
    }
    KeyTreeNode::InsertLine(&root, "big.text = " + text);
    KeyTreeNode::InsertLine(&root, "big.value = " + values);
    EXPECT_EQ(FormatElementText(KeyTreeNode::FindPath(&root, "big")), expected);
}

// Positions and offsets come from files: their sum is held to the int range.
TEST(KeyTreeNodeTest, ElementPositionSaturates) {
    KeyTreeNode root;
    KeyTreeNode::InsertLine(&root, "p1.pos = 144444444440, -2147483648");
    KeyTreeNode::InsertLine(&root, "p1.bg0.offset = 2, -3");
    KeyTreeNode::InsertLine(&root, "p2.pos = 10, 20");
    KeyTreeNode::InsertLine(&root, "p2.bg0.offset = 2, -3");
    int x = 0, y = 0;
    // The position comes from the parent and the offset from bg0 itself. For p1, x is already read
    // as INT_MAX and y as INT_MIN, so adding 2 and -3 with plain int arithmetic would overflow.
    ElementPosition(KeyTreeNode::FindPath(&root, "p1.bg0"), x, y);
    EXPECT_EQ(x, INT_MAX);
    EXPECT_EQ(y, INT_MIN);
    // Away from the limits it is a plain sum: 10 + 2 = 12 and 20 - 3 = 17.
    ElementPosition(KeyTreeNode::FindPath(&root, "p2.bg0"), x, y);
    EXPECT_EQ(x, 12);
    EXPECT_EQ(y, 17);
}

}  // namespace
