#include "json/JsonReader.h"

#include <array>
#include <charconv>

#include "json/JsonException.h"
#include "json/Numbers.h"
#include "json/Utf8.h"

namespace LumoPlugin::Data::Json {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsPunctuation(char c) {
    return c == '{' || c == '}' || c == '[' || c == ']' || c == ',' || c == ':';
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Bytes copied as they stand inside a string: ASCII other than the closing quote and backslash.
constexpr std::array<bool, 256> PlainBytes(char quote) {
    std::array<bool, 256> plain{};
    for (int b = 0; b < 0x80; ++b) plain[b] = b != quote && b != '\\';
    return plain;
}
constexpr std::array<bool, 256> PLAIN_IN_DOUBLE = PlainBytes('"');
constexpr std::array<bool, 256> PLAIN_IN_SINGLE = PlainBytes('\'');

// Grammar messages quote the offending token; a huge string should not become a huge message.
constexpr std::size_t MAX_QUOTED = 64;

}  // namespace

JsonReader::JsonReader(std::string_view text) : _input(text) {
    if (_input.substr(0, 3) == "\xEF\xBB\xBF") _pos = 3;
}

void JsonReader::InvalidCharacter(std::size_t at) const {
    std::size_t pos = at;
    std::string character;
    Utf8::Append(character, Utf8::Decode(_input, pos, false));
    throw JsonException("Invalid character '" + character + "' in input string");
}

void JsonReader::InvalidToken(std::size_t from, std::size_t to) const {
    std::size_t length = to - from;
    if (length > MAX_QUOTED) {
        length = MAX_QUOTED;
        // Do not cut a UTF-8 sequence in half.
        while (length > 0 && (static_cast<unsigned char>(_input[from + length]) & 0xC0) == 0x80) --length;
    }
    throw JsonException("Invalid token '" + std::string(_input.substr(from, length)) + "' in input string");
}

void JsonReader::UnexpectedEnd() const { throw JsonException("Input doesn't evaluate to proper JSON text"); }

void JsonReader::SkipSpaceAndComments() {
    while (_pos < _input.size()) {
        const char c = _input[_pos];
        if (c > ' ' && c != '/') return;  // compact text: nothing to skip between lexemes
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
            ++_pos;
        } else if (c == '/') {
            if (_pos + 1 >= _input.size()) InvalidCharacter(_pos);
            const char next = _input[_pos + 1];
            if (next == '/') {
                const auto eol = _input.find_first_of("\n\r", _pos + 2);
                _pos = eol == std::string_view::npos ? _input.size() : eol;
            } else if (next == '*') {
                const auto close = _input.find("*/", _pos + 2);
                // An unclosed comment runs to the end of the input.
                _pos = close == std::string_view::npos ? _input.size() : close + 2;
            } else {
                InvalidCharacter(_pos);
            }
        } else {
            return;
        }
    }
}

void JsonReader::LexString(char quote) {
    _text.clear();
    ++_pos;
    for (;;) {
        // Plain ASCII runs are copied whole.
        const char* const begin = _input.data();
        const char* const stop = begin + _input.size();
        const char* p = begin + _pos;
        const auto& plain = quote == '"' ? PLAIN_IN_DOUBLE : PLAIN_IN_SINGLE;
        while (p != stop && plain[static_cast<unsigned char>(*p)]) ++p;
        const std::size_t run = static_cast<std::size_t>(p - begin);
        _text.append(_input.data() + _pos, run - _pos);
        _pos = run;
        if (_pos >= _input.size()) UnexpectedEnd();

        const char c = _input[_pos];
        if (c == quote) {
            ++_pos;
            return;
        }
        if (c != '\\') {
            Utf8::Append(_text, Utf8::Decode(_input, _pos, false));
            continue;
        }
        if (_pos + 1 >= _input.size()) UnexpectedEnd();
        const char e = _input[_pos + 1];
        _pos += 2;
        switch (e) {
            case '"': _text += '"'; break;
            case '\'': _text += '\''; break;
            case '\\': _text += '\\'; break;
            case '/': _text += '/'; break;
            case 'b': _text += '\b'; break;
            case 'f': _text += '\f'; break;
            case 'n': _text += '\n'; break;
            case 'r': _text += '\r'; break;
            case 't': _text += '\t'; break;
            case 'u': {
                auto readUnit = [&]() -> char32_t {
                    char32_t unit = 0;
                    for (int i = 0; i < 4; ++i) {
                        if (_pos >= _input.size()) UnexpectedEnd();
                        const int h = HexValue(_input[_pos]);
                        if (h < 0) InvalidCharacter(_pos);
                        unit = (unit << 4) | static_cast<char32_t>(h);
                        ++_pos;
                    }
                    return unit;
                };
                char32_t unit = readUnit();
                if (unit >= 0xD800 && unit <= 0xDBFF && _pos + 1 < _input.size() && _input[_pos] == '\\' &&
                    _input[_pos + 1] == 'u') {
                    const std::size_t back = _pos;
                    _pos += 2;
                    const char32_t low = readUnit();
                    if (low >= 0xDC00 && low <= 0xDFFF) {
                        unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                    } else {
                        _pos = back;  // the second escape stands on its own
                    }
                }
                // A lone surrogate is kept as its three-byte form so that writing gives it back.
                Utf8::Append(_text, unit);
                break;
            }
            default: InvalidCharacter(_pos - 1);
        }
    }
}

void JsonReader::LexNumber() {
    const std::size_t from = _pos;
    auto need = [&]() {
        if (_pos >= _input.size()) UnexpectedEnd();
        if (!IsDigit(_input[_pos])) InvalidCharacter(_pos);
    };
    auto digits = [&]() {
        while (_pos < _input.size() && IsDigit(_input[_pos])) ++_pos;
    };
    bool real = false;
    if (_input[_pos] == '-') ++_pos;
    need();
    digits();
    if (_pos < _input.size() && _input[_pos] == '.') {
        real = true;
        ++_pos;
        need();
        digits();
    }
    if (_pos < _input.size() && (_input[_pos] == 'e' || _input[_pos] == 'E')) {
        real = true;
        ++_pos;
        if (_pos < _input.size() && (_input[_pos] == '+' || _input[_pos] == '-')) ++_pos;
        need();
        digits();
    }
    TypeNumber(from, real);
}

void JsonReader::TypeNumber(std::size_t from, bool real) {
    const std::string_view literal = _input.substr(from, _pos - from);
    if (real) {
        if (auto f = Numbers::RealToFloat(literal)) {
            _numberToken = JsonToken::Float;
            _float = *f;
            return;
        }
        if (auto d = Numbers::RealToDouble(literal)) {
            _numberToken = JsonToken::Double;
            _double = *d;
            return;
        }
        InvalidToken(from, _pos);
    }
    int64_t value = 0;
    auto [end, ec] = std::from_chars(literal.data(), literal.data() + literal.size(), value);
    if (ec != std::errc()) InvalidToken(from, _pos);  // beyond 64 bits
    _long = value;
    _numberToken = (value >= INT32_MIN && value <= INT32_MAX) ? JsonToken::Int : JsonToken::Long;
}

void JsonReader::LexWord(std::string_view word) {
    for (char expected : word) {
        if (_pos >= _input.size()) UnexpectedEnd();
        if (_input[_pos] != expected) InvalidCharacter(_pos);
        ++_pos;
    }
}

bool JsonReader::Lex(Lexeme& lexeme) {
    // Compact text has nothing between lexemes: check for that before the call.
    if (_pos >= _input.size() || static_cast<unsigned char>(_input[_pos]) <= ' ' || _input[_pos] == '/')
        SkipSpaceAndComments();
    _lexStart = _pos;
    if (_pos >= _input.size()) return false;
    const char c = _input[_pos];
    if (IsPunctuation(c)) {
        lexeme = Lexeme::Punctuation;
        ++_pos;
    } else if (c == '"' || c == '\'') {
        lexeme = Lexeme::String;
        LexString(c);
    } else if (c == '-' || IsDigit(c)) {
        lexeme = Lexeme::Number;
        LexNumber();
    } else if (c == 't') {
        lexeme = Lexeme::True;
        LexWord("true");
    } else if (c == 'f') {
        lexeme = Lexeme::False;
        LexWord("false");
    } else if (c == 'n') {
        lexeme = Lexeme::Null;
        LexWord("null");
    } else {
        InvalidCharacter(_pos);
    }
    return true;
}

void JsonReader::Push(bool isObject) {
    if (static_cast<int>(_stack.size()) >= MAX_DEPTH)
        throw JsonException("JSON nesting deeper than " + std::to_string(MAX_DEPTH) + " levels");
    _stack.push_back(isObject);
}

void JsonReader::AfterValue() {
    if (_stack.empty()) {
        _done = true;
        return;
    }
    _expect = _stack.back() ? Expect::CommaOrObjectEnd : Expect::CommaOrArrayEnd;
}

bool JsonReader::Read() {
    if (_done || _end) {
        _end = true;
        _token = JsonToken::None;
        return false;
    }
    for (;;) {
        Lexeme lexeme;
        const bool more = Lex(lexeme);
        const std::size_t from = _lexStart;
        if (!more) {
            if (_stack.empty() && _expect == Expect::Value) {
                _end = true;
                _token = JsonToken::None;
                return false;
            }
            UnexpectedEnd();
        }
        const char c = _input[from];
        const bool punctuation = lexeme == Lexeme::Punctuation;

        switch (_expect) {
            case Expect::Colon:
                if (punctuation && c == ':') {
                    _expect = Expect::Value;
                    continue;
                }
                InvalidToken(from, _pos);
            case Expect::CommaOrArrayEnd:
            case Expect::CommaOrObjectEnd: {
                const bool inObject = _expect == Expect::CommaOrObjectEnd;
                if (punctuation && c == ',') {
                    _expect = inObject ? Expect::Name : Expect::Value;
                    continue;
                }
                if (punctuation && c == (inObject ? '}' : ']')) {
                    _stack.pop_back();
                    _token = inObject ? JsonToken::ObjectEnd : JsonToken::ArrayEnd;
                    AfterValue();
                    return true;
                }
                InvalidToken(from, _pos);
            }
            case Expect::FirstNameOrEnd:
            case Expect::Name:
                if (lexeme == Lexeme::String) {
                    _token = JsonToken::PropertyName;
                    _expect = Expect::Colon;
                    return true;
                }
                if (_expect == Expect::FirstNameOrEnd && punctuation && c == '}') {
                    _stack.pop_back();
                    _token = JsonToken::ObjectEnd;
                    AfterValue();
                    return true;
                }
                InvalidToken(from, _pos);
            case Expect::FirstValueOrEnd:
            case Expect::Value:
                if (punctuation) {
                    if (c == '{') {
                        Push(true);
                        _token = JsonToken::ObjectStart;
                        _expect = Expect::FirstNameOrEnd;
                        return true;
                    }
                    if (c == '[') {
                        Push(false);
                        _token = JsonToken::ArrayStart;
                        _expect = Expect::FirstValueOrEnd;
                        return true;
                    }
                    if (_expect == Expect::FirstValueOrEnd && c == ']') {
                        _stack.pop_back();
                        _token = JsonToken::ArrayEnd;
                        AfterValue();
                        return true;
                    }
                    InvalidToken(from, _pos);
                }
                switch (lexeme) {
                    case Lexeme::String: _token = JsonToken::String; break;
                    case Lexeme::Number: _token = _numberToken; break;
                    case Lexeme::True: _token = JsonToken::Boolean, _bool = true; break;
                    case Lexeme::False: _token = JsonToken::Boolean, _bool = false; break;
                    case Lexeme::Null: _token = JsonToken::Null; break;
                    case Lexeme::Punctuation: break;
                }
                AfterValue();
                return true;
        }
    }
}

}  // namespace LumoPlugin::Data::Json
