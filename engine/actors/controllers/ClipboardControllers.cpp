// ClipboardControllers.cpp -- DISPLAYTOCLIPBOARD, APPENDTOCLIPBOARD and CLEARCLIPBOARD,
// with the small formatter of their TEXT and PARAMS.
//
// The formatter never hands script text to printf: it copies the format itself and
// formats each parameter with a fixed conversion. Every piece goes through one bounded
// append, so the result never grows past what the clipboard holds, whatever the format
// and the parameters.
#include "compat/ShiftJis.h"
#include "converter/ScriptParams.h"
#include "engine/actors/characters/Character.h"
#include "engine/actors/controllers/ControllerParams.h"
#include "engine/actors/controllers/StateControllers.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace {

// The clipboard's text room (the terminator's byte left out).
constexpr size_t kClipboardTextRoom = kClipboardCapacity - 1;
// APPENDTOCLIPBOARD adds its text only while the sum stays below this.
constexpr size_t kAppendLimit = 4090;

// Text that only grows through Append, which cuts it at the clipboard's room.
class BoundedText {
public:
    void Append(std::string_view piece) {
        const size_t room = kClipboardTextRoom - text_.size();
        text_.append(piece.substr(0, room));
    }
    void Append(char c) { Append(std::string_view(&c, 1)); }
    bool Full() const { return text_.size() >= kClipboardTextRoom; }
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

// A value's text: a string as it is, an int through "%d", a float through "%f",
// anything else "SFalse".
std::string ValueText(const Value& v) {
    if (v.IsString()) return std::string(v.Text());
    if (v.IsInt()) return FormatScriptInt(v.IntPayload());
    if (v.IsFloat()) return FormatScriptFloat(v.FloatPayload());
    return "SFalse";
}

std::string HexText(const Value& v, bool upper) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, upper ? "%X" : "%x", static_cast<unsigned>(v.ToInt()));
    return buffer;
}

// The parameters in order; a conversion without one left gives "NoParams".
class ParamCursor {
public:
    explicit ParamCursor(const ParamValueList* list) : list_(list) {}
    const Value* Next() { return list_ && next_ < list_->Size() ? &list_->At(next_++) : nullptr; }

private:
    const ParamValueList* list_;
    size_t next_ = 0;
};

// The text of conversion `c` of the next parameter; false when `c` is no conversion.
bool Convert(char c, ParamCursor& params, BoundedText& out) {
    if (c != 'd' && c != 'i' && c != 'x' && c != 'X' && c != 'f' && c != 's') return false;
    const Value* v = params.Next();
    if (!v) out.Append("NoParams");
    else if (c == 'd' || c == 'i') out.Append(FormatScriptInt(v->ToInt()));
    else if (c == 'x' || c == 'X') out.Append(HexText(*v, c == 'X'));
    else if (c == 'f') out.Append(FormatScriptFloat(v->ToFloat()));
    else out.Append(ValueText(*v));
    return true;
}

// A backslash and `c`: \n a CR LF, \t a tab, \\ one backslash, any other both.
void Escape(char c, BoundedText& out) {
    if (c == 'n') out.Append("\r\n");
    else if (c == 't') out.Append('\t');
    else if (c == '\\') out.Append('\\');
    else {
        out.Append('\\');
        out.Append(c);
    }
}

std::string Format(std::string_view format, const ParamValueList* paramList) {
    BoundedText out;
    ParamCursor params(paramList);
    size_t i = 0;
    while (i < format.size() && !out.Full()) {
        const char c = format[i];
        const bool hasNext = i + 1 < format.size();
        if (!hasNext) {
            out.Append(c);  // a last "%", backslash or lead byte is copied as it is
            break;
        }
        const char next = format[i + 1];
        i += 2;
        if (IsShiftJisLead(static_cast<unsigned char>(c))) {
            out.Append(format.substr(i - 2, 2));
        } else if (c == '%') {
            if (next == '%') out.Append('%');
            else if (!Convert(next, params, out)) out.Append(format.substr(i - 2, 2));
        } else if (c == '\\') {
            Escape(next, out);
        } else {
            out.Append(c);
            --i;  // the next character is examined on its own
        }
    }
    return out.Text();
}

// The formatted TEXT with PARAMS; false without TEXT.
bool FormatParams(const ScriptContext& context, std::string& result) {
    const ControllerParams p(context);
    const Value* text = p.Element(scPARAM_TEXT, 0);
    if (!text) return false;
    result = Format(ValueText(*text), context.params.FindList(scPARAM_PARAMS));
    return true;
}

int SctrlDisplayToClipboard(ScriptContext& context) {
    std::string result;
    if (!FormatParams(context, result)) return 0;
    if (Character* self = context.GetSelf()) self->SetClipboardText(result);
    return 1;
}

// Adds nothing when the sum would reach kAppendLimit.
int SctrlAppendToClipboard(ScriptContext& context) {
    std::string result;
    Character* self = context.GetSelf();
    if (!self || !FormatParams(context, result)) return 1;
    if (self->clipboardText.size() + result.size() < kAppendLimit) self->SetClipboardText(self->clipboardText + result);
    return 1;
}

int SctrlClearClipboard(ScriptContext& context) {
    if (Character* self = context.GetSelf()) self->clipboardText.clear();
    return 1;
}

constexpr ControllerRow kRows[] = {
    {scCTRL_DISPLAYTOCLIPBOARD, SctrlDisplayToClipboard},  // TEXT, PARAMS; 0 without TEXT
    {scCTRL_APPENDTOCLIPBOARD, SctrlAppendToClipboard},    // TEXT, PARAMS
    {scCTRL_CLEARCLIPBOARD, SctrlClearClipboard},
};

}  // namespace

void RegisterClipboardControllers(StateControllerTable& table) { InstallControllerRows(table, kRows); }
