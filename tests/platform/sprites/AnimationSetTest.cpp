// Animation file lines to actions, elements, boxes, flips, blends and timing.
#include "engine/platform/sprites/AnimationSet.h"

#include "tests/support/AnimationFileWriter.h"
#include "tests/support/PcxWriter.h"
#include "tests/support/SpriteArchiveWriter.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <climits>
#include <sstream>

namespace {

// Splits at either LF or CR and skips blank lines, so a CR LF pair ends one line and not two. The
// added newline flushes a last line that has no end of its own.
void ParseText(AnimationSet& set, const std::string& text) {
    std::string line;
    for (char c : text + "\n") {
        if (c == '\n' || c == '\r') {
            if (!line.empty()) set.ParseLine(line);
            line.clear();
        } else {
            line += c;
        }
    }
}

std::string Boxes(const std::vector<ClsnBox>& boxes) {
    std::ostringstream out;
    for (const ClsnBox& b : boxes) {
        out << "(" << b.left << "," << b.top << "," << b.right << "," << b.bottom;
        if (b.id || b.g) out << " id" << b.id << " g" << b.g;
        out << ")";
    }
    return out.str();
}

// Four corners per box: (left, top), (right, top), (right, bottom), (left, bottom), z 1.
void ExpectCorners(const std::vector<ClsnBox>& boxes, const std::vector<Vec3>& corners) {
    ASSERT_EQ(corners.size(), boxes.size() * 4);
    for (size_t i = 0; i < boxes.size(); ++i) {
        const ClsnBox& b = boxes[i];
        const float expected[4][2] = {{float(b.left), float(b.top)}, {float(b.right), float(b.top)},
                                      {float(b.right), float(b.bottom)}, {float(b.left), float(b.bottom)}};
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(corners[4 * i + k].x, expected[k][0]);
            EXPECT_EQ(corners[4 * i + k].y, expected[k][1]);
            EXPECT_EQ(corners[4 * i + k].z, 1.0f);
        }
    }
}

// One line per action: "[n loop l]", then per element "g,i @x,y t<end> <flips> <blend>
// c1<boxes> c2<boxes>" with the empty parts left out.
std::string Describe(const AnimationSet& set) {
    std::ostringstream out;
    for (const auto& action : set.actions) {
        out << "[" << action->number << " loop " << action->loopStart << "]";
        for (const auto& e : action->elements) {
            out << " " << e->group << "," << e->image << " @" << e->offsetX << "," << e->offsetY
                << " t" << e->endTick;
            if (e->flipH) out << " H";
            if (e->flipV) out << " V";
            // Weights show up only with a nonzero blend type, so a blend that is not accepted
            // leaves no trace in the text.
            if (e->blendType) out << " b" << e->blendType << "/" << e->blendSrc << "/" << e->blendDest;
            if (!e->clsn1.empty()) out << " c1" << Boxes(e->clsn1.Items());
            if (!e->clsn2.empty()) out << " c2" << Boxes(e->clsn2.Items());
            // Checking counts and corners here makes every test that calls Describe check them
            // too. The fatal size check sits in ExpectCorners because gtest's ASSERT macros need a
            // void function, which this one is not.
            EXPECT_EQ(e->clsn1CornerCount, e->clsn1.size() * 4);
            EXPECT_EQ(e->clsn2CornerCount, e->clsn2.size() * 4);
            ExpectCorners(e->clsn1.Items(), e->clsn1Corners.Items());
            ExpectCorners(e->clsn2.Items(), e->clsn2Corners.Items());
        }
        out << "\n";
    }
    return out.str();
}

struct LineCase {
    const char* name;
    const char* text;
    const char* expected;
};

// A Clsn header opens a list of the given count, filled with zero boxes, and box lines go to the
// list of the latest header, whatever list number they carry. A plain list goes to the next
// element that parses and is then gone; a default one stays until a plain header of the same kind
// or a new action. A broken element line uses nothing up, so 0,0,0 leaves the list for the next
// good line.
TEST(AnimationSetTest, LinesToActions) {
    // endTick is a running total. In the durations row 0 counts as one tick (t1), 3 more give 4,
    // -1 adds 65535 for 65539, and 2 more give 65541. LoopStart records the index of the next
    // element, 3 after three elements. Blend weights are capped, so as300d300 becomes 255/255;
    // AS100 without a D is dropped, while ASd7 reads as 0 and 7. A negative action number closes
    // the open action, so the element after it goes nowhere.
    const LineCase cases[] = {
        {"plain element", "[Begin Action 0]\n1,2,3,4,5", "[0 loop 0] 1,2 @3,4 t5\n"},
        {"negative values", "[begin action 3]\n-1, -2, -3, -4, 6", "[3 loop 0] -1,-2 @-3,-4 t6\n"},
        {"box corners ordered", "[Begin Action 0]\nClsn2: 1\n Clsn2[0] = 10, -20, -10, 0\n0,0,0,0,1",
         "[0 loop 0] 0,0 @0,0 t1 c2(-10,-20,10,0)\n"},
        {"box goes to the latest header", "[Begin Action 0]\nClsn1: 1\nClsn2[0] = 1,2,3,4\n0,0,0,0,1",
         "[0 loop 0] 0,0 @0,0 t1 c1(1,2,3,4)\n"},
        {"bare Clsn follows the latest header",
         "[Begin Action 0]\nClsn2: 1\nClsn[0] = 1,2,3,4\n0,0,0,0,1\nClsn1: 1\nClsn[0] = 5,6,7,8\n0,0,0,0,1",
         "[0 loop 0] 0,0 @0,0 t1 c2(1,2,3,4) 0,0 @0,0 t2 c1(5,6,7,8)\n"},
        {"default boxes until a plain header",
         "[Begin Action 0]\nClsn2Default: 1\nClsn2[0] = 0,0,5,5\n0,0,0,0,1\n0,1,0,0,1\n"
         "Clsn2: 1\nClsn2[0] = 1,1,2,2\n0,2,0,0,1\n0,3,0,0,1",
         "[0 loop 0] 0,0 @0,0 t1 c2(0,0,5,5) 0,1 @0,0 t2 c2(0,0,5,5) 0,2 @0,0 t3 c2(1,1,2,2) 0,3 @0,0 t4\n"},
        {"new action empties the lists",
         "[Begin Action 0]\nClsn1Default: 1\nClsn1[0] = 0,0,1,1\n0,0,0,0,1\n[Begin Action 1]\n0,0,0,0,1",
         "[0 loop 0] 0,0 @0,0 t1 c1(0,0,1,1)\n[1 loop 0] 0,0 @0,0 t1\n"},
        {"durations", "[Begin Action 0]\n0,0,0,0,0\n0,1,0,0,3\n0,2,0,0,-1\n0,3,0,0,2",
         "[0 loop 0] 0,0 @0,0 t1 0,1 @0,0 t4 0,2 @0,0 t65539 0,3 @0,0 t65541\n"},
        {"empty flip and A1", "[Begin Action 0]\n0,0,0,0,1,,A1", "[0 loop 0] 0,0 @0,0 t1 b1/255/128\n"},
        {"flip H and AS64D192", "[Begin Action 0]\n0,0,0,0,1,H,AS64D192",
         "[0 loop 0] 0,0 @0,0 t1 H b1/64/192\n"},
        {"flips and S1", "[Begin Action 0]\n0,0,0,0,1,V\n0,0,0,0,1,vh,s1\n0,0,0,0,1,HV,a\n0,0,0,0,1,X,S",
         "[0 loop 0] 0,0 @0,0 t1 V 0,0 @0,0 t2 H V b2/255/128 0,0 @0,0 t3 H V b1/255/255 "
         "0,0 @0,0 t4 b2/255/255\n"},
        {"weights limited", "[Begin Action 0]\n0,0,0,0,1,,as300d300", "[0 loop 0] 0,0 @0,0 t1 b1/255/255\n"},
        {"AS without D", "[Begin Action 0]\n0,0,0,0,1,,AS100\n0,0,0,0,1,,A9\n0,0,0,0,1,,ASd7",
         "[0 loop 0] 0,0 @0,0 t1 0,0 @0,0 t2 0,0 @0,0 t3 b1/0/7\n"},
        {"number in the flip field", "[Begin Action 0]\n0,0,0,0,1,3,A", "[0 loop 0] 0,0 @0,0 t1\n"},
        {"header without bracket", "[Begin Action 7\n0,0,0,0,2", "[7 loop 0] 0,0 @0,0 t2\n"},
        {"negative header opens nothing",
         "[Begin Action 1]\n0,0,0,0,2\n[Begin Action -1]\n0,0,0,0,9\nloopstart", "[1 loop 0] 0,0 @0,0 t2\n"},
        {"other bracket lines ignored", "[Begin Action 1]\n[Remark]\n0,0,0,0,2", "[1 loop 0] 0,0 @0,0 t2\n"},
        {"loopstart after three", "[Begin Action 0]\n0,0,0,0,1\n0,0,0,0,1\n0,0,0,0,1\nLoopStart\n0,0,0,0,1",
         "[0 loop 3] 0,0 @0,0 t1 0,0 @0,0 t2 0,0 @0,0 t3 0,0 @0,0 t4\n"},
        {"id and g for one box", "[Begin Action 0]\nClsn1: 2\nID = 2\nG=4\nClsn1[0] = 0,0,1,1\nClsn1[1] = 0,0,2,2\n0,0,0,0,1",
         "[0 loop 0] 0,0 @0,0 t1 c1(0,0,1,1 id2 g4)(0,0,2,2)\n"},
        {"lines before any action", "0,0,0,0,5\nloopstart\nClsn1: 1\nClsn1[0] = 0,0,1,1\n[Begin Action 0]\n0,0,0,0,1",
         "[0 loop 0] 0,0 @0,0 t1\n"},
        {"broken element keeps the lists",
         "[Begin Action 0]\nClsn1: 1\nClsn1[0] = 0,0,1,1\n0,0,0\n0,0,0,,1\n0,0,0,0,1",
         "[0 loop 0] 0,0 @0,0 t1 c1(0,0,1,1)\n"},
        {"counted but unset boxes are zero", "[Begin Action 0]\nClsn1: 2\nClsn1[1] = 1,1,2,2\n0,0,0,0,1",
         "[0 loop 0] 0,0 @0,0 t1 c1(0,0,0,0)(1,1,2,2)\n"},
        {"box index past the header ignored", "[Begin Action 0]\nClsn1: 1\nClsn1[5] = 1,1,2,2\n0,0,0,0,1",
         "[0 loop 0] 0,0 @0,0 t1 c1(0,0,0,0)\n"},
        {"default header without a count", "[Begin Action 0]\nClsn1: 1\nClsn2Default\nClsn[0] = 1,1,2,2\n0,0,0,0,1",
         "[0 loop 0] 0,0 @0,0 t1 c1(0,0,0,0)\n"},
        {"other words ignored", "[Begin Action 0]\nInterpolate Offset\n0,0,0,0,1", "[0 loop 0] 0,0 @0,0 t1\n"},
    };
    for (const LineCase& c : cases) {
        // A fresh set per row keeps an open action or box list from reaching the next one.
        AnimationSet set;
        ParseText(set, c.text);
        EXPECT_EQ(Describe(set), c.expected) << c.name;
    }
}

TEST(AnimationSetTest, HostileLinesStayBounded) {
    AnimationSet set;
    // The count of 2000000000 is cut to 63 boxes, so index 62 is the last one stored and 63 is
    // ignored; four corners each give the 252 checked below.
    ParseText(set, "[Begin Action 0]\nClsn1: 2000000000\nClsn1[62] = 1,2,3,4\nClsn1[63] = 1,2,3,4");
    set.ParseLine("0," + std::string(10000, '9') + ",0,0,1");
    set.ParseLine(std::string(5000, 'x') + "=1");
    set.ParseLine("0,0,0,0," + std::string(40, '9'));
    // The explicit length keeps the zero byte inside the string; the line still yields the third
    // element.
    set.ParseLine(std::string("0,0,0,0,1\0,5", 11));
    ASSERT_EQ(set.actions.size(), 1u);
    const auto& elements = set.actions[0]->elements;
    ASSERT_EQ(elements.size(), 3u);
    EXPECT_EQ(elements[0]->clsn1.size(), 63u);
    EXPECT_EQ(elements[0]->clsn1CornerCount, 252);
    EXPECT_EQ(elements[0]->clsn1[62].right, 3);
    EXPECT_EQ(elements[0]->image, INT_MAX);
    EXPECT_EQ(elements[1]->endTick, INT_MAX);
    EXPECT_EQ(elements[2]->endTick, INT_MAX);  // running time saturates
}

// A default list applies to every element after it: the elements hold one list between
// them, so memory follows the file rather than elements times boxes.
TEST(AnimationSetTest, ElementsUnderADefaultListShareIt) {
    std::vector<AirBox> boxes;
    // 63 boxes fill a list to its cap. Every box already has left <= right and top <= bottom, so
    // ordering the corners changes nothing and box 62 keeps its left of -62.
    for (int i = 0; i < 63; ++i) boxes.push_back({-i, -2 * i, i, 0});
    AirWriter air;
    air.Action(0).Boxes(2, boxes, true);
    for (int i = 0; i < 2000; ++i) {
        // A plain Clsn1 list for one element in the middle must not disturb the Clsn2 default, so
        // element 1000 has both and its neighbours only the default.
        if (i == 1000) air.Boxes(1, {{1, 2, 3, 4}});
        air.Element(0, 0, 0, 0, 1);
    }
    air.Action(1).Boxes(2, boxes, true).Element(0, 0, 0, 0, 1);
    AnimationSet set;
    ParseText(set, air.Text());
    ASSERT_EQ(set.actions.size(), 2u);
    const auto& elements = set.actions[0]->elements;
    ASSERT_EQ(elements.size(), 2000u);
    const AnimElement& first = *elements[0];
    ASSERT_EQ(first.clsn2.size(), 63u);
    EXPECT_EQ(first.clsn2[62].left, -62);
    EXPECT_EQ(first.clsn2Corners.size(), 252u);
    size_t distinctBoxes = 0, distinctCorners = 0;
    for (const auto& e : elements) {
        // Compares addresses, not contents, since equal copies would look the same; each element
        // with storage of its own adds one.
        distinctBoxes += e->clsn2.data() != first.clsn2.data();
        distinctCorners += e->clsn2Corners.data() != first.clsn2Corners.data();
        EXPECT_EQ(e->clsn1.size(), e.get() == elements[1000].get() ? 1u : 0u);
    }
    EXPECT_EQ(distinctBoxes, 0u);
    EXPECT_EQ(distinctCorners, 0u);
    EXPECT_EQ(elements[1000]->clsn1[0].right, 3);
    // The same boxes read again elsewhere are the same list too.
    EXPECT_EQ(set.actions[1]->elements[0]->clsn2.data(), first.clsn2.data());
}

TEST(AnimationSetTest, LoadReadsAFileWithCommentsAndLineEnds) {
    TempDir dir;
    // Mixes CR LF, LF and a lone CR, and ends without a line break. The H behind the semicolon
    // belongs to the comment, so element 0,1 is not flipped; its time runs on to 7 + 7 = 14, while
    // action 5 counts from zero again.
    const std::string path = dir.Write(
        "kfm.air", "; standing\r\n[Begin Action 000] ; comment\r\nClsn2Default: 1\r\n"
                   "  Clsn2[0] = -10,-60, 10,0\n\n0,0, 0,0, 7\r0,1, 0,0, 7 ;, H\n[Begin Action 5]\n5,0,0,0,-1");
    AnimationSet set;
    EXPECT_EQ(set.Load(path), 0);
    EXPECT_EQ(Describe(set),
              "[0 loop 0] 0,0 @0,0 t7 c2(-10,-60,10,0) 0,1 @0,0 t14 c2(-10,-60,10,0)\n[5 loop 0] 5,0 @0,0 t65535\n");
    AnimationSet missing;
    // Load gives 0 for a missing file as well as for a good one, so only the actions tell them
    // apart.
    EXPECT_EQ(missing.Load(dir.Path() + "none.air"), 0);
    EXPECT_FALSE(missing.HasAction(0));
}

TEST(AnimationSetTest, FindActionTakesTheFirstOfANumber) {
    AnimationSet set;
    ParseText(set, AirWriter()
                       .Action(5).Element(1, 0, 0, 0, 1)
                       .Action(6).Element(2, 0, 0, 0, 1)
                       .Action(5).Element(3, 0, 0, 0, 1)
                       .Text());
    ASSERT_NE(set.FindAction(5), nullptr);
    // Two headers carry the number 5, so the address is compared to show which action is found.
    EXPECT_EQ(set.FindAction(5), set.actions[0].get());
    EXPECT_TRUE(set.HasAction(6));
    EXPECT_FALSE(set.HasAction(7));
    EXPECT_FALSE(set.HasAction(-1));
}

TEST(AnimationSetTest, ElementsFindTheirSprites) {
    SffArchive file;
    SffSprite s;
    s.group = 3;
    s.image = 1;
    s.pcx = WritePcx(MakeTestPicture(2, 2));
    file.sprites = {s};
    const std::string bytes = WriteSpriteArchive(file);
    SpriteArchive first, second;
    for (SpriteArchive* archive : {&first, &second}) {
        // The stream reads straight from this memory without copying it, so bytes must stay alive
        // until the stream is closed.
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        ASSERT_EQ(archive->Read(rw, true), 1);
        SDL_RWclose(rw);
    }
    AnimationSet set;
    // With the archive set before parsing, the elements have their sprites once parsed; a group
    // and image pair that the archive lacks gives a null sprite.
    set.SetSpriteArchive(&first);
    ParseText(set, AirWriter().Action(0).Element(3, 1, 0, 0, 1).Element(3, 2, 0, 0, 1).Element(-1, 0, 0, 0, 1).Text());
    const auto& elements = set.actions[0]->elements;
    EXPECT_EQ(elements[0]->sprite, first.Find(3, 1));
    EXPECT_EQ(elements[1]->sprite, nullptr);
    EXPECT_EQ(elements[2]->sprite, nullptr);
    // Replacing the archive also updates the sprites of elements already parsed.
    set.SetSpriteArchive(&second);
    EXPECT_EQ(elements[0]->sprite, second.Find(3, 1));
    // A null archive clears the set's pointer but not the elements' sprites, which still point to
    // those of the second archive. That archive must therefore outlive any use of them; here both
    // are declared before the set and so are destroyed after it.
    set.SetSpriteArchive(nullptr);
    EXPECT_EQ(set.sprites, nullptr);
    EXPECT_EQ(elements[0]->sprite, second.Find(3, 1));
}

}  // namespace
