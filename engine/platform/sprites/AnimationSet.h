// AnimationSet.h -- the actions of one animation file (.air): elements and collision boxes.
#pragma once

#include "engine/platform/sprites/SpriteArchive.h"
#include "engine/platform/sprites/SpriteEntry.h"
#include "engine/platform/files/TextParser.h"
#include "engine/platform/render/Vec3.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class AirLexer;

// An element lasting this many ticks or more, or ending at this tick or later, never ends.
constexpr int kEndlessTicks = 65535;

// A collision box in pixels relative to the owner's axis (y grows downwards), before
// facing and scale; always left <= right and top <= bottom.
struct ClsnBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int id = 0;
    int g = 0;
    int reserved[2] = {0, 0};
};

inline bool operator==(const ClsnBox& a, const ClsnBox& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom &&
           a.id == b.id && a.g == b.g && a.reserved[0] == b.reserved[0] &&
           a.reserved[1] == b.reserved[1];
}
inline bool operator!=(const ClsnBox& a, const ClsnBox& b) { return !(a == b); }

// A read-only list held by the elements that show it. The elements under the same boxes
// (every element under a default list, above all) hold one list between them, so an
// animation's memory follows its file, not its element count times its default boxes.
template <typename T>
class SharedList {
public:
    SharedList() = default;
    explicit SharedList(std::vector<T> items)
        : items_(items.empty() ? nullptr
                               : std::make_shared<const std::vector<T>>(std::move(items))) {}

    size_t size() const { return items_ ? items_->size() : 0; }
    bool empty() const { return size() == 0; }
    const T& operator[](size_t i) const { return (*items_)[i]; }
    // The items in order; null for an empty list.
    const T* data() const { return items_ ? items_->data() : nullptr; }
    const T* begin() const { return data(); }
    const T* end() const { return data() + size(); }
    // The items as a vector (an empty one for an empty list).
    const std::vector<T>& Items() const {
        static const std::vector<T> none;
        return items_ ? *items_ : none;
    }

private:
    std::shared_ptr<const std::vector<T>> items_;
};

// One sprite shown for a number of ticks.
struct AnimElement {
    int group = -1;
    int image = -1;
    int offsetX = 0;  // pixels
    int offsetY = 0;  // pixels
    int endTick = 0;  // action tick at which this element ends (sum of durations so far)
    int blendType = 0;  // 0 none, 1 add, 2 subtract
    int blendDest = 0;  // destination weight, 0..255
    int blendSrc = 0;   // source weight, 0..255
    SharedList<ClsnBox> clsn1;  // attack boxes
    SharedList<ClsnBox> clsn2;  // body boxes
    uint8_t flipH = 0;
    uint8_t flipV = 0;
    uint8_t clsn1CornerCount = 0;  // 4 per box
    uint8_t clsn2CornerCount = 0;
    SpriteEntry* sprite = nullptr;  // found in the set's archive; not owned
    // The corners of every box, four per box in box order: (left, top, 1),
    // (right, top, 1), (right, bottom, 1), (left, bottom, 1); what hit detection tests.
    SharedList<Vec3> clsn1Corners;
    SharedList<Vec3> clsn2Corners;

    // Selects the element's blend mode and weights in the renderer.
    void ApplyBlend() const;
    // The element's sprite through the view times `matrix`; nothing without a sprite.
    void DrawTransformed(const Matrix3& matrix) const;
    // The element's sprite through `matrix` alone; nothing without a sprite.
    void DrawWithMatrix(const Matrix3& matrix) const;
    // With an archive, its sprite of the element's numbers, else the element's own,
    // drawn with DrawTransformed; nothing when there is none.
    void DrawFrom(SpriteArchive* archive, const Matrix3& matrix) const;
};

struct AnimAction {
    int number = 0;
    std::vector<std::unique_ptr<AnimElement>> elements;
    int loopStart = 0;  // index of the element the action returns to after its last
};

// The actions of one animation file. Every line of the file goes to ParseLine; the
// lines are read by the grammar below, not stored:
//   [Begin Action n]                  starts action n (anything after n is not examined)
//   Loopstart                         the next element is where the action loops to
//   Clsn1: n / Clsn2: n               n boxes (at most 63) for the next element only
//   Clsn1Default: n / Clsn2Default: n n boxes for every following element of the action
//   Clsn1[i] = x1, y1, x2, y2         box i of the list of the latest header (also
//                                     written "Clsn2[i]" or "Clsn[i]")
//   ID = n / G = n                    id and g of the next box line
//   group, image, x, y, time[, flip[, blend]]   an element
// Malformed lines are ignored and leave the parse state as it was. The file is read with
// TextParser::Load; the section store stays empty.
class AnimationSet : public TextParser {
public:
    AnimationSet() = default;
    ~AnimationSet() override = default;
    AnimationSet(const AnimationSet&) = delete;
    AnimationSet& operator=(const AnimationSet&) = delete;

    // One line of the file (without its line end). Always 0: reading never stops early.
    int ParseLine(const std::string& line) override;

    // Sets the archive the elements find their sprites in; a different, non-null archive
    // looks every element's sprite up again.
    void SetSpriteArchive(SpriteArchive* archive);
    // The first action of the file with number n, or null.
    AnimAction* FindAction(int n) const;
    bool HasAction(int n) const { return FindAction(n) != nullptr; }

    std::vector<std::unique_ptr<AnimAction>> actions;  // in file order
    SpriteArchive* sprites = nullptr;                  // not owned

    // Parse state.
    std::vector<ClsnBox> clsn1List, clsn2List;
    int elementCount = 0;
    AnimAction* currentAction = nullptr;
    int lineFlipH = 0, lineFlipV = 0;
    int lineBlendType = 0, lineBlendDest = 0, lineBlendSrc = 0;
    int runningTime = 0;
    uint8_t clsn1Default = 0, clsn2Default = 0;
    int currentList = 0;
    int pendingId = 0, pendingG = 0;

private:
    void ParseTokens(AirLexer& lexer);
    void ParseBeginAction(AirLexer& lexer);
    void ParseDefaultHeader(AirLexer& lexer, int list);
    void ParseClsn(AirLexer& lexer, int headerList);
    void ParsePending(AirLexer& lexer, int& target);
    void ParseElement(AirLexer& lexer);
    void ParseFlip(AirLexer& lexer);
    void ParseBlend(AirLexer& lexer);
    void BuildElement(const int values[5]);
    std::vector<ClsnBox>& List(int list) { return list == 2 ? clsn2List : clsn1List; }

    // The lists the latest element received, handed on to the next element while the
    // working list still holds the same boxes.
    struct BuiltBoxes {
        SharedList<ClsnBox> boxes;
        SharedList<Vec3> corners;
    };
    static const BuiltBoxes& Share(BuiltBoxes& built, const std::vector<ClsnBox>& working);

    std::unordered_map<int, AnimAction*> firstByNumber_;
    BuiltBoxes built1_, built2_;
};
