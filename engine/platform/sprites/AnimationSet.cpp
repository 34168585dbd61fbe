// AnimationSet.cpp -- the animation file grammar.
#include "engine/platform/sprites/AnimationSet.h"

#include "engine/platform/sprites/AirLexer.h"
#include "engine/platform/render/Renderer.h"

#include <algorithm>
#include <climits>

namespace {

// Turns animation text, one line at a time, into actions whose elements hold end ticks, blend
// settings, a sprite and collision boxes. ParseLine puts a lexer over the line, ParseTokens picks
// a handler by the first token, and the handlers pass results to later lines through the set's
// parse state. Box headers size a working list, box lines fill it and the next element line takes
// it over, so the order of lines decides which element gets which boxes.
constexpr int kOpenBracket = kLexOpenBracket;
constexpr int kCloseBracket = kLexCloseBracket;
constexpr int kComma = kLexComma;
constexpr int kColon = kLexColon;
constexpr int kEquals = kLexEquals;
constexpr int kMinus = kLexMinus;
constexpr int kWord = kLexWord;
constexpr int kNumber = kLexNumber;

// A box list's corner count is an 8-bit number of four corners per box.
constexpr int kMaxBoxes = 63;

std::string Lower(const std::string& text) {
    std::string out = text;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// A run of decimal digits as a number, saturating at INT_MAX.
int DigitsToInt(const std::string& digits, size_t from = 0, size_t* end = nullptr) {
    // The cap is applied after each digit, so the next step works on at most INT_MAX * 10 + 9 and
    // cannot overflow: "99999999999" gives 2147483647.
    long long value = 0;
    size_t i = from;
    for (; i < digits.size() && digits[i] >= '0' && digits[i] <= '9'; ++i)
        value = std::min<long long>(value * 10 + (digits[i] - '0'), INT_MAX);
    if (end) *end = i;
    return static_cast<int>(value);
}

// Reads a token of `kind`; any other token is pushed back.
bool ExpectToken(AirLexer& lexer, int kind) {
    const LexToken& token = lexer.NextToken();
    if (token.kind == kind) return true;
    lexer.PushBack(token);
    return false;
}

bool ExpectNumber(AirLexer& lexer, int& out) {
    const LexToken& token = lexer.NextToken();
    if (token.kind != kNumber) {
        lexer.PushBack(token);
        return false;
    }
    out = DigitsToInt(token.text);
    return true;
}

// A number with an optional "-" before it.
bool ExpectValue(AirLexer& lexer, int& out) {
    // The digits saturate at INT_MAX, so negating them stays within int. A minus with no number
    // after it is already consumed when this fails, and callers then give up the line.
    const bool negative = ExpectToken(lexer, kMinus);
    if (!ExpectNumber(lexer, out)) return false;
    if (negative) out = -out;
    return true;
}

bool ExpectWord(AirLexer& lexer, const char* lowerWord) {
    const LexToken& token = lexer.NextToken();
    if (token.kind == kWord && Lower(token.text) == lowerWord) return true;
    lexer.PushBack(token);
    return false;
}

// The four corners of every box: (left, top), (right, top), (right, bottom), (left, bottom).
std::vector<Vec3> BuildCorners(const std::vector<ClsnBox>& boxes) {
    std::vector<Vec3> corners;
    corners.reserve(boxes.size() * 4);
    for (const ClsnBox& b : boxes) {
        const float l = static_cast<float>(b.left), t = static_cast<float>(b.top);
        const float r = static_cast<float>(b.right), btm = static_cast<float>(b.bottom);
        corners.push_back({l, t, 1.0f});
        corners.push_back({r, t, 1.0f});
        corners.push_back({r, btm, 1.0f});
        corners.push_back({l, btm, 1.0f});
    }
    return corners;
}

struct BlendWord {
    const char* word;
    int type, dest, src;
};

// ParseBlend matches these against the whole word, so "a" does not catch "as128d64", which goes on
// to the weight syntax.
constexpr BlendWord kBlendWords[] = {
    {"a", 1, 255, 255},  {"a1", 1, 128, 255}, {"a2", 1, 255, 255}, {"a3", 1, 255, 255},
    {"a4", 1, 255, 255}, {"a5", 1, 255, 255}, {"a6", 1, 255, 255}, {"a7", 1, 255, 255},
    {"a8", 1, 255, 255}, {"s", 2, 255, 255},  {"s1", 2, 128, 255},
};

}  // namespace

int AnimationSet::ParseLine(const std::string& line) {
    // The lexer reads the line and its terminating NUL from a memory stream.
    SDL_RWops* stream = SDL_RWFromConstMem(line.c_str(), static_cast<int>(line.size() + 1));
    if (!stream) return 0;
    AirLexer lexer;
    lexer.Attach(stream);
    ParseTokens(lexer);
    SDL_RWclose(stream);
    return 0;
}

void AnimationSet::ParseTokens(AirLexer& lexer) {
    const LexToken& first = lexer.NextToken();
    if (first.kind != kWord) {
        if (first.kind == kOpenBracket) return ParseBeginAction(lexer);
        lexer.PushBack(first);
        return ParseElement(lexer);
    }
    const std::string word = Lower(first.text);
    if (word == "loopstart" || word == "loopstarts") {
        // elementCount is the index the next element will get: after two elements this stores 2,
        // the third element.
        if (currentAction) currentAction->loopStart = elementCount;
    } else if (word == "clsn1default" || word == "clsn2default") {
        ParseDefaultHeader(lexer, word[4] == '1' ? 1 : 2);
    } else if (word == "clsn1" || word == "clsn2") {
        ParseClsn(lexer, word[4] == '1' ? 1 : 2);
    } else if (word == "clsn") {
        ParseClsn(lexer, currentList == 1 ? 1 : 2);
    } else if (word == "id") {
        ParsePending(lexer, pendingId);
    } else if (word == "g") {
        ParsePending(lexer, pendingG);
    }
}

void AnimationSet::ParseBeginAction(AirLexer& lexer) {
    int number = 0;
    if (!ExpectWord(lexer, "begin") || !ExpectWord(lexer, "action")) return;
    if (!ExpectNumber(lexer, number)) {
        // A "Begin Action" header without a valid number opens no action, and the lines
        // under it must not run on into the action before it.
        currentAction = nullptr;
        return;
    }
    actions.push_back(std::make_unique<AnimAction>());
    currentAction = actions.back().get();
    currentAction->number = number;
    // emplace keeps an existing entry, so when a number appears twice FindAction returns the
    // earlier action, while the later one still sits in `actions`. The stored pointers survive
    // growth of that vector because each action is allocated on its own.
    firstByNumber_.emplace(number, currentAction);
    elementCount = 0;
    runningTime = 0;
    // Boxes do not carry over to a new action. A default flag may stay set, which only keeps the
    // emptied list until the next header.
    clsn1List.clear();
    clsn2List.clear();
}

void AnimationSet::ParseDefaultHeader(AirLexer& lexer, int list) {
    currentList = list;
    (list == 1 ? clsn1Default : clsn2Default) = 1;
    int n = 0;
    if (!ExpectToken(lexer, kColon) || !ExpectNumber(lexer, n)) return;
    // Every counted box exists from here on, all zero, so box lines may come in any order and one
    // that never comes leaves a zero box.
    List(list).assign(static_cast<size_t>(std::min(n, kMaxBoxes)), ClsnBox{});
}

void AnimationSet::ParseClsn(AirLexer& lexer, int headerList) {
    int n = 0;
    if (ExpectToken(lexer, kColon)) {
        if (!ExpectNumber(lexer, n)) return;
        // A plain header also ends a default for the same list: with the flag at 0, ParseElement
        // empties the list after one element.
        List(headerList).assign(static_cast<size_t>(std::min(n, kMaxBoxes)), ClsnBox{});
        (headerList == 1 ? clsn1Default : clsn2Default) = 0;
        currentList = headerList;
        return;
    }
    int index = 0, v[4] = {};
    if (!ExpectToken(lexer, kOpenBracket) || !ExpectNumber(lexer, index) ||
        !ExpectToken(lexer, kCloseBracket) || !ExpectToken(lexer, kEquals))
        return;
    for (int i = 0; i < 4; ++i)
        if ((i > 0 && !ExpectToken(lexer, kComma)) || !ExpectValue(lexer, v[i])) return;
    // The box goes into the list of the latest header, whatever word began the line; an
    // index past the boxes that header counted is ignored.
    std::vector<ClsnBox>& boxes = List(currentList == 2 ? 2 : 1);
    if (static_cast<size_t>(index) >= boxes.size()) return;
    ClsnBox& box = boxes[static_cast<size_t>(index)];
    // Corners may come in any order: 10, -5, -10, -80 becomes left -10, top -80, right 10, bottom
    // -5.
    box.left = std::min(v[0], v[2]);
    box.right = std::max(v[0], v[2]);
    box.top = std::min(v[1], v[3]);
    box.bottom = std::max(v[1], v[3]);
    box.id = pendingId;
    box.g = pendingG;
    box.reserved[0] = box.reserved[1] = 0;
    // Used once: the next box starts from 0 again. A box line rejected above leaves both values
    // waiting for the next box that is stored.
    pendingId = pendingG = 0;
}

void AnimationSet::ParsePending(AirLexer& lexer, int& target) {
    int n = 0;
    if (ExpectToken(lexer, kEquals) && ExpectNumber(lexer, n)) target = n;
}

void AnimationSet::ParseElement(AirLexer& lexer) {
    lineFlipH = lineFlipV = 0;
    lineBlendType = lineBlendDest = lineBlendSrc = 0;
    int values[5] = {};
    // All five values are required. A line that fails here returns before the lists are cleared,
    // so its boxes stay for the next complete element line.
    for (int i = 0; i < 5; ++i)
        if ((i > 0 && !ExpectToken(lexer, kComma)) || !ExpectValue(lexer, values[i])) return;
    if (ExpectToken(lexer, kComma)) {
        if (ExpectToken(lexer, kComma)) {
            ParseBlend(lexer);  // an empty flip field
        } else {
            ParseFlip(lexer);
            if (ExpectToken(lexer, kComma)) ParseBlend(lexer);
        }
    }
    if (currentAction) BuildElement(values);
    if (!clsn1Default) clsn1List.clear();
    if (!clsn2Default) clsn2List.clear();
}

void AnimationSet::ParseFlip(AirLexer& lexer) {
    const LexToken& token = lexer.NextToken();
    if (token.kind != kWord) return lexer.PushBack(token);
    // A word that is none of these still counts as the flip field, so a blend after it is read.
    const std::string word = Lower(token.text);
    if (word == "h" || word == "hv" || word == "vh") lineFlipH = 1;
    if (word == "v" || word == "hv" || word == "vh") lineFlipV = 1;
}

void AnimationSet::ParseBlend(AirLexer& lexer) {
    lineBlendType = lineBlendDest = lineBlendSrc = 0;
    const LexToken& token = lexer.NextToken();
    if (token.kind != kWord) return lexer.PushBack(token);
    const std::string word = Lower(token.text);
    for (const BlendWord& b : kBlendWords) {
        if (word == b.word) {
            lineBlendType = b.type;
            lineBlendDest = b.dest;
            lineBlendSrc = b.src;
            return;
        }
    }
    // "AS<s>D<d>": add with source weight s and destination weight d, each at most 255.
    if (word.compare(0, 2, "as") != 0) return;
    // "as128d64" reads source 128 up to index 5, finds the "d", then reads destination 64. Missing
    // digits count as 0, and a word without the "d" leaves the blend at none.
    size_t at = 2;
    const int src = DigitsToInt(word, at, &at);
    if (at >= word.size() || word[at] != 'd') return;
    const int dest = DigitsToInt(word, at + 1);
    lineBlendType = 1;
    lineBlendSrc = std::min(src, 255);
    lineBlendDest = std::min(dest, 255);
}

void AnimationSet::BuildElement(const int values[5]) {
    const int time = values[4];
    // Times 5, 0 and -1 last 5, 1 and 65535 ticks, giving end ticks 5, 6 and 65541. The last
    // reaches kEndlessTicks, which is how a player knows the action never ends.
    const int duration = time < 0 ? kEndlessTicks : time == 0 ? 1 : time;
    runningTime = static_cast<int>(std::min<long long>(static_cast<long long>(runningTime) + duration, INT_MAX));
    auto e = std::make_unique<AnimElement>();
    e->group = values[0];
    e->image = values[1];
    e->offsetX = values[2];
    e->offsetY = values[3];
    e->endTick = runningTime;
    e->flipH = lineFlipH != 0;
    e->flipV = lineFlipV != 0;
    e->blendType = lineBlendType;
    e->blendDest = lineBlendDest;
    e->blendSrc = lineBlendSrc;
    e->sprite = sprites ? sprites->Find(e->group, e->image) : nullptr;
    const BuiltBoxes& boxes1 = Share(built1_, clsn1List);
    const BuiltBoxes& boxes2 = Share(built2_, clsn2List);
    e->clsn1 = boxes1.boxes;
    e->clsn2 = boxes2.boxes;
    e->clsn1Corners = boxes1.corners;
    e->clsn2Corners = boxes2.corners;
    // At most 63 boxes give 252 corners, which fits in 8 bits; 64 boxes would make 256 and wrap to
    // 0.
    e->clsn1CornerCount = static_cast<uint8_t>(e->clsn1Corners.size());
    e->clsn2CornerCount = static_cast<uint8_t>(e->clsn2Corners.size());
    currentAction->elements.push_back(std::move(e));
    ++elementCount;
}

const AnimationSet::BuiltBoxes& AnimationSet::Share(BuiltBoxes& built,
                                                    const std::vector<ClsnBox>& working) {
    // Only the latest lists are compared, so boxes A, B, A are built three times while A, A, A are
    // built once. Replacing the lists here does not touch earlier elements, whose own references
    // keep the old ones alive.
    if (built.boxes.Items() != working) {
        built.boxes = SharedList<ClsnBox>(working);
        built.corners = SharedList<Vec3>(BuildCorners(working));
    }
    return built;
}

void AnimationSet::SetSpriteArchive(SpriteArchive* archive) {
    if (archive == sprites) return;
    sprites = archive;
    // A null archive is recorded, but existing elements keep the sprites they have.
    if (!archive) return;
    for (auto& action : actions)
        for (auto& e : action->elements) e->sprite = archive->Find(e->group, e->image);
}

AnimAction* AnimationSet::FindAction(int n) const {
    const auto it = firstByNumber_.find(n);
    return it == firstByNumber_.end() ? nullptr : it->second;
}

void AnimElement::ApplyBlend() const { SetBlendMode(blendType, blendDest, blendSrc); }

void AnimElement::DrawTransformed(const Matrix3& matrix) const {
    if (sprite) sprite->DrawTransformed(matrix);
}

void AnimElement::DrawWithMatrix(const Matrix3& matrix) const {
    if (sprite) sprite->DrawWithMatrix(matrix);
}

void AnimElement::DrawFrom(SpriteArchive* archive, const Matrix3& matrix) const {
    // When the archive lacks the numbers, nothing is drawn; the element's own sprite is used only
    // if no archive is given.
    const SpriteEntry* s = archive ? archive->Find(group, image) : sprite;
    if (s) s->DrawTransformed(matrix);
}
