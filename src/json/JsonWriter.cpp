#include "json/JsonWriter.h"

#include <charconv>
#include <cmath>

#include "json/JsonException.h"
#include "json/Utf8.h"

namespace LumoPlugin::Data::Json {

namespace {

const char HEX[] = "0123456789ABCDEF";

void AppendUnit(std::string& out, char32_t unit) {
    char escape[6] = {'\\', 'u', HEX[(unit >> 12) & 0xF], HEX[(unit >> 8) & 0xF], HEX[(unit >> 4) & 0xF], HEX[unit & 0xF]};
    out.append(escape, 6);
}

// Turns to_chars' "-d.dddde+XX" into the general form with the given number of significant digits.
std::string General(const char* scientific, int precision) {
    std::string_view s(scientific);
    std::string out;
    if (s.front() == '-') {
        out += '-';
        s.remove_prefix(1);
    }
    const auto e = s.find('e');
    std::string digits;
    for (char c : s.substr(0, e))
        if (c != '.') digits += c;
    int exponent = 0;
    std::string_view exp = s.substr(e + 1);
    bool negative = exp.front() == '-';
    for (char c : exp.substr(1)) exponent = exponent * 10 + (c - '0');
    if (negative) exponent = -exponent;
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    if (exponent < -4 || exponent >= precision) {
        out += digits[0];
        if (digits.size() > 1) {
            out += '.';
            out.append(digits, 1);
        }
        out += 'E';
        out += exponent < 0 ? '-' : '+';
        int magnitude = exponent < 0 ? -exponent : exponent;
        if (magnitude < 10) out += '0';
        out += std::to_string(magnitude);
    } else if (exponent >= 0) {
        const std::size_t intDigits = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() <= intDigits) {
            out += digits;
            out.append(intDigits - digits.size(), '0');
        } else {
            out.append(digits, 0, intDigits);
            out += '.';
            out.append(digits, intDigits);
        }
    } else {
        out += "0.";
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out += digits;
    }
    return out;
}

template <class T>
std::string FormatReal(T value, int precision) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer - 1, value, std::chars_format::scientific, precision - 1);
    *end = '\0';
    return General(buffer, precision);
}

}  // namespace

std::string JsonWriter::FormatFloat(float value) { return FormatReal(value, 7); }
std::string JsonWriter::FormatDouble(double value) { return FormatReal(value, 15); }

void JsonWriter::AppendQuoted(std::string& out, std::string_view value, TextForm form) {
    out += '"';
    std::size_t i = 0;
    while (i < value.size()) {
        // Plain runs are copied whole.
        std::size_t run = i;
        while (run < value.size()) {
            const unsigned char c = static_cast<unsigned char>(value[run]);
            if (c < 0x20 || c >= 0x7F || c == '"' || c == '\\') break;
            ++run;
        }
        out.append(value.data() + i, run - i);
        i = run;
        if (i >= value.size()) break;

        const unsigned char c = static_cast<unsigned char>(value[i]);
        switch (c) {
            case '"': out += "\\\""; ++i; continue;
            case '\\': out += "\\\\"; ++i; continue;
            case '\b': out += "\\b"; ++i; continue;
            case '\f': out += "\\f"; ++i; continue;
            case '\n': out += "\\n"; ++i; continue;
            case '\r': out += "\\r"; ++i; continue;
            case '\t': out += "\\t"; ++i; continue;
            default: break;
        }
        const char32_t cp = Utf8::Decode(value, i, true);
        if (form == TextForm::Utf8 && cp >= 0x80 && (cp < 0xD800 || cp > 0xDFFF)) {
            Utf8::Append(out, cp);
        } else if (cp >= 0x10000) {
            const char32_t v = cp - 0x10000;
            AppendUnit(out, 0xD800 + (v >> 10));
            AppendUnit(out, 0xDC00 + (v & 0x3FF));
        } else {
            AppendUnit(out, cp);
        }
    }
    out += '"';
}

void JsonWriter::NewLine() {
    _out += '\n';
    _out.append(_hasMembers.size(), '\t');
}

void JsonWriter::BeforeValue() {
    if (_afterName) {
        _afterName = false;
        return;
    }
    if (_hasMembers.empty()) return;
    if (_hasMembers.back()) _out += ',';
    _hasMembers.back() = true;
    if (_pretty) NewLine();
}

void JsonWriter::Open(char bracket) {
    BeforeValue();
    if (static_cast<int>(_hasMembers.size()) >= MAX_DEPTH)
        throw JsonException("JSON nesting deeper than " + std::to_string(MAX_DEPTH) + " levels");
    _out += bracket;
    _hasMembers.push_back(false);
}

void JsonWriter::Close(char bracket) {
    if (_hasMembers.empty()) throw JsonException("Closing bracket without an open one");
    _hasMembers.pop_back();
    _afterName = false;
    if (_pretty) NewLine();
    _out += bracket;
}

void JsonWriter::WriteObjectStart() { Open('{'); }
void JsonWriter::WriteObjectEnd() { Close('}'); }
void JsonWriter::WriteArrayStart() { Open('['); }
void JsonWriter::WriteArrayEnd() { Close(']'); }

void JsonWriter::WritePropertyName(std::string_view name) {
    _afterName = false;
    BeforeValue();
    AppendQuoted(_out, name, _form);
    _out += _pretty ? ": " : ":";
    _afterName = true;
}

void JsonWriter::WriteBool(bool value) {
    BeforeValue();
    _out += value ? "true" : "false";
}

void JsonWriter::WriteInt(int32_t value) {
    BeforeValue();
    char buffer[16];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    _out.append(buffer, end);
}

void JsonWriter::WriteLong(int64_t value) {
    BeforeValue();
    char buffer[24];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    _out.append(buffer, end);
}

void JsonWriter::WriteReal(std::string text) {
    // JSON has no NaN or infinities; null keeps the output readable.
    if (text == "NaN" || text == "Infinity" || text == "-Infinity") {
        WriteNull();
        return;
    }
    BeforeValue();
    _out += text;
    if (text.find_first_of(".E") == std::string::npos) _out += ".0";
}

void JsonWriter::WriteFloat(float value) { WriteReal(FormatFloat(value)); }
void JsonWriter::WriteDouble(double value) { WriteReal(FormatDouble(value)); }

void JsonWriter::WriteString(std::string_view value) {
    BeforeValue();
    AppendQuoted(_out, value, _form);
}

void JsonWriter::WriteNull() {
    BeforeValue();
    _out += "null";
}

}  // namespace LumoPlugin::Data::Json
