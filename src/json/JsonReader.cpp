#include "json/JsonReader.h"

#include <array>
#include <charconv>

#include "json/JsonException.h"
#include "json/Lexing.h"
#include "json/Numbers.h"

namespace LumoPlugin::Data::Json {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsPunctuation(char c) {
    return c == '{' || c == '}' || c == '[' || c == ']' || c == ',' || c == ':';
}

// Bytes copied as they stand inside a string: ASCII other than the closing quote and backslash.
constexpr std::array<bool, 256> PlainBytes(char quote) {
    std::array<bool, 256> plain{};
    for (int b = 0; b < 0x80; ++b) plain[b] = b != quote && b != '\\';
    return plain;
}
constexpr std::array<bool, 256> PLAIN_IN_DOUBLE = PlainBytes('"');
constexpr std::array<bool, 256> PLAIN_IN_SINGLE = PlainBytes('\'');

}  // namespace

JsonReader::JsonReader(std::string_view text) : _input(text) {
    if (_input.substr(0, 3) == "\xEF\xBB\xBF") _pos = 3;
}

void JsonReader::InvalidCharacter(std::size_t at) const { Detail::Lexing::InvalidCharacter(_input, at); }

void JsonReader::InvalidToken(std::size_t from, std::size_t to) const { Detail::Lexing::InvalidToken(_input, from, to); }

void JsonReader::UnexpectedEnd() const { Detail::Lexing::UnexpectedEnd(); }

void JsonReader::SkipSpaceAndComments() { _pos = Detail::Lexing::SkipSpaceAndComments(_input, _pos); }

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
        _pos = c == '\\' ? Detail::Lexing::Escape(_input, _pos, _text) : Detail::Lexing::NonAscii(_input, _pos, _text);
    }
}

void JsonReader::LexNumber() {
    const Detail::Lexing::NumberLiteral literal = Detail::Lexing::ScanNumber(_input, _pos);
    _pos = literal.end;
    TypeNumber(literal.begin, literal.real);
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
