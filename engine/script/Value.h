// Value.h -- the tagged value of the script machine.
//
// A Value is none, a 32-bit int, a single-precision float, an omitted parameter item,
// or an owned byte string. Copies of a string value own their own text. String values
// are capped at kMaxStringBytes: text longer than that never becomes a string value
// (SetString gives none), so no script can grow a string without bound.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

enum class ValueType : uint8_t {
    None = 0,     // the result of every failed or undefined computation
    Int = 1,      // wraps in two's complement
    Float = 2,    // single precision
    Omitted = 3,  // an empty parameter item; reads as 0
    String = 4,   // owned text (any bytes but NUL)
};

inline constexpr size_t kMaxStringBytes = 64 * 1024;

class Value {
public:
    Value() = default;
    ~Value() { FreeText(); }
    Value(const Value& other) { CopyFrom(other); }
    Value(Value&& other) noexcept;
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;

    static Value MakeInt(int32_t i);
    static Value MakeFloat(float f);
    static Value MakeOmitted();
    static Value MakeString(std::string_view text);

    ValueType Type() const { return type_; }
    bool IsNone() const { return type_ == ValueType::None; }
    bool IsInt() const { return type_ == ValueType::Int; }
    bool IsFloat() const { return type_ == ValueType::Float; }
    bool IsString() const { return type_ == ValueType::String; }

    void SetNone();
    void SetInt(int32_t i);
    void SetFloat(float f);
    void SetOmitted();
    // The value becomes a string holding a copy of `text`; text longer than
    // kMaxStringBytes makes it none instead.
    void SetString(std::string_view text);

    // Payload access for a value known to be of that type.
    int32_t IntPayload() const { return i_; }
    float FloatPayload() const { return f_; }

    // int as is, float truncated toward zero (saturating), string by decimal
    // conversion (optional sign and leading digits, clamped to the int range), else 0.
    int32_t ToInt() const { return type_ == ValueType::Int ? i_ : OtherToInt(); }
    // float as is, int converted, string by the C library's float conversion, else 0.0.
    float ToFloat() const { return type_ == ValueType::Float ? f_ : OtherToFloat(); }
    // The value's text. An int ("%d") or float ("%f") turns this value into a string
    // value holding its text; none and omitted give "SFalse" and stay unchanged.
    std::string_view ToText();
    // The text of a string value; "" for any other type.
    std::string_view Text() const;

private:
    int32_t OtherToInt() const;  // ToInt of a value that is no int
    float OtherToFloat() const;  // ToFloat of a value that is no float
    void FreeText();
    void CopyFrom(const Value& other);

    ValueType type_ = ValueType::None;
    uint32_t length_ = 0;  // bytes of text_ (string values only)
    union {
        int32_t i_ = 0;
        float f_;
        char* text_;
    };
};

// Hot paths of the machine, kept inline: numbers never allocate.
inline Value::Value(Value&& other) noexcept : type_(other.type_), length_(other.length_) {
    i_ = other.i_;
    if (type_ == ValueType::String) text_ = other.text_;
    other.type_ = ValueType::None;
    other.i_ = 0;
}

inline Value& Value::operator=(Value&& other) noexcept {
    if (this != &other) {
        FreeText();
        type_ = other.type_;
        length_ = other.length_;
        if (type_ == ValueType::String) text_ = other.text_;
        else i_ = other.i_;
        other.type_ = ValueType::None;
        other.i_ = 0;
    }
    return *this;
}

inline void Value::FreeText() {
    if (type_ == ValueType::String) delete[] text_;
    type_ = ValueType::None;
    i_ = 0;
}

inline Value Value::MakeInt(int32_t i) { Value v; v.type_ = ValueType::Int; v.i_ = i; return v; }
inline Value Value::MakeFloat(float f) { Value v; v.type_ = ValueType::Float; v.f_ = f; return v; }
inline void Value::SetNone() { FreeText(); }
inline void Value::SetInt(int32_t i) { FreeText(); type_ = ValueType::Int; i_ = i; }
inline void Value::SetFloat(float f) { FreeText(); type_ = ValueType::Float; f_ = f; }

// Text of a number as ToText formats it ("%d", and "%f" of the float widened).
std::string FormatScriptInt(int32_t i);
std::string FormatScriptFloat(float f);
