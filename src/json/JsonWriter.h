#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace LumoPlugin::Data::Json {

// How strings are written. Ascii: every UTF-16 unit from U+007F up as \uXXXX, so the text is
// pure ASCII; this is the token model's form and every stored form's. Utf8: characters past
// ASCII as their own bytes (U+007F and lone surrogates still escaped), for text whose form
// nothing fixes; CJK text takes half the room.
enum class TextForm { Ascii, Utf8 };

// Writes JSON text into memory, compact or pretty (tabs, ": ", a line feed before members and closers).
class JsonWriter {
public:
    static constexpr int MAX_DEPTH = 512;

    explicit JsonWriter(bool pretty = false, TextForm form = TextForm::Ascii) : _pretty(pretty), _form(form) {}

    void WriteObjectStart();
    void WriteObjectEnd();
    void WriteArrayStart();
    void WriteArrayEnd();
    void WritePropertyName(std::string_view name);
    void WriteBool(bool value);
    void WriteInt(int32_t value);
    void WriteLong(int64_t value);
    void WriteFloat(float value);
    void WriteDouble(double value);
    void WriteString(std::string_view value);
    void WriteNull();

    const std::string& Text() const { return _out; }
    std::string TakeText() { return std::move(_out); }

    // General number forms: 7 (single) or 15 (double) significant digits, exponent form below 1E-04 or
    // from the precision up ("1.234568E+07"); no ".0" appended here.
    static std::string FormatFloat(float value);
    static std::string FormatDouble(double value);
    // value as a JSON string literal, quotes included.
    static void AppendQuoted(std::string& out, std::string_view value, TextForm form = TextForm::Ascii);

private:
    void BeforeValue();
    void Open(char bracket);
    void Close(char bracket);
    void NewLine();
    void WriteReal(std::string text);

    std::string _out;
    bool _pretty;
    TextForm _form;
    // Per open level: has it had a member yet.
    std::vector<bool> _hasMembers;
    bool _afterName = false;
};

}  // namespace LumoPlugin::Data::Json
