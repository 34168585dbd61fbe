// Background sources: one split of a definition text builds the same background sets as
// reading the file for each prefix, from only the sections each prefix reads.
#include "engine/match/stage/BackgroundSet.h"
#include "engine/match/stage/BgSource.h"

#include "engine/platform/render/Camera.h"
#include "tests/match/stage/BackgroundTestSupport.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// What a built set holds, as text, for comparing two ways of building it.
std::string Describe(const BackgroundSet& set) {
    std::ostringstream out;
    out << "sections " << set.elementSectionCount << " clear " << set.clearEnabled << ' ' << set.clearColor
        << " sprites " << (set.sprites != nullptr) << '\n';
    for (const BgElement& e : set.elements) {
        out << "element " << e.type << ' ' << e.spriteGroup << ',' << e.spriteImage << " sprite "
            << (e.sprite != nullptr) << " action " << e.actionNumber << " player " << (e.player != nullptr)
            << " id " << e.id << " layer " << e.layerPass << " start " << e.startX << ',' << e.startY
            << " velocity " << e.velocityX << ',' << e.velocityY << " tile " << e.tileX << ',' << e.tileY
            << " blend " << e.blendMode << " mask " << e.mask << '\n';
    }
    for (const BgCtrlDef& d : set.ctrlDefs) {
        out << "def " << d.loopTime << " ids " << d.ids[0] << ',' << d.ids[1] << '\n';
        for (const BgCtrl& c : d.ctrls) {
            out << "  ctrl " << c.type << " time " << c.startTime << ',' << c.endTime << ',' << c.loopTime
                << " value " << c.value << " x " << c.x << " y " << c.y << " ids " << c.ids[0] << ','
                << c.ids[1] << '\n';
        }
    }
    return out.str();
}

class BgSourceTest : public testing::Test {
protected:
    void SetUp() override {
        ::ResetCamera();
        dir_.Write("s.sff", SolidSpriteArchive({{0, 0, 4, 4, 0, 0, 1}, {1, 0, 2, 2, 0, 0, 2}}));
    }
    TempDir dir_;
};

// Sections of several prefixes interleaved with other sections and action sections:
// element numbering, def sections in any case, controllers whose def comes earlier, and
// key lines of an action section right after a controller (which reach that controller).
const char kMixedText[] =
    "top = 1\n"
    "[Info]\nname = x\n"
    "[oneDef]\nspr = s.sff\nbgclearcolor = 1, 2, 3\n"
    "[one a]\nspriteno = 1, 0\nid = 4\nvelocity = 1, 0\n"
    "[TWODEF]\nspr = s.sff\n"
    "[two]\ntype = anim\nactionno = 2\n"
    "[one CtrlDef]\n"  // an element section of one: the prefix and a blank come first
    "id = 9\n"
    "[oneCtrlDef 1]\nlooptime = 50\nctrlid = 4\n"
    "[Begin Action 1]\n0, 0, 0, 0, -1\n"
    "[oneCtrl a]\ntype = VelSet\ntime = 3, 6\n"
    "[Begin Action 2]\nx = 5\n0, 0, 0, 0, -1\n"
    "[Begin Action 3]\ny = 7\n"
    "[Other]\nvalue = 1\n"
    "[oneCtrl b]\ntype = Visible\n"
    "[Shadow]\nvalue = 1\n"
    "[Begin Action 4]\nvalue = 3\n"
    "[one]\nspriteno = 0, 0\ntile = 2, 1\n"
    "[ONE z]\ntrans = add\n"
    "[twoctrl 1]\ntype = Visible\n";  // no def of two before it: ignored

TEST_F(BgSourceTest, EachPrefixBuildsAsWhenItsFileIsRead) {
    const std::string path = dir_.Write("sb.def", kMixedText);
    BgSource source;
    source.Read(path, kMixedText);
    for (const char* prefix : {"one", "ONE", "two", "three"}) {
        ::ResetCamera();
        BackgroundSet read, built;
        const int readResult = read.Load(path, prefix, nullptr, nullptr, kBgBuildAll & ~kBgReadAnimations);
        const int builtResult = built.LoadFromSource(source, prefix, nullptr, nullptr, kBgBuildAll);
        EXPECT_EQ(builtResult, readResult) << prefix;
        EXPECT_EQ(Describe(built), Describe(read)) << prefix;
    }
    // The controller after "[oneCtrl a]" took the key lines of the action sections that
    // follow it, up to the next other section.
    BackgroundSet one;
    one.LoadFromSource(source, "one", nullptr, nullptr, kBgBuildAll);
    ASSERT_EQ(one.ctrlDefs.size(), 1u);
    ASSERT_EQ(one.ctrlDefs[0].ctrls.size(), 2u);
    EXPECT_EQ(one.ctrlDefs[0].ctrls[0].x, 5.0f);
    EXPECT_EQ(one.ctrlDefs[0].ctrls[0].y, 7.0f);
    EXPECT_EQ(one.ctrlDefs[0].ctrls[1].value, 0);
    EXPECT_EQ(one.elements.size(), 4u);
}

TEST_F(BgSourceTest, SectionsForAPrefixAreFoundWithoutRegardToCase) {
    BgSource source;
    source.Read("", kMixedText);
    std::vector<std::string> names;
    for (size_t i : source.SectionsFor("One")) names.push_back(source.Sections()[i].name);
    EXPECT_EQ(names, (std::vector<std::string>{"oneDef", "one a", "one CtrlDef", "oneCtrlDef 1", "oneCtrl a",
                                               "oneCtrl b", "one", "ONE z"}));
    EXPECT_TRUE(source.SectionsFor("on").empty());
    EXPECT_TRUE(source.IsActionSection(7));   // [Begin Action 1]
    EXPECT_FALSE(source.IsActionSection(8));  // [oneCtrl a]
    EXPECT_FALSE(source.HasOtherSection(9, 11));  // [Begin Action 2] and 3
    EXPECT_TRUE(source.HasOtherSection(9, 12));   // and [Other]
    EXPECT_EQ(source.Lines().front(), "top = 1");
}

}  // namespace
