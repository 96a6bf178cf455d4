#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace LumoPlugin::Data::Json {

enum class JsonToken {
    None,
    ObjectStart,
    PropertyName,
    ObjectEnd,
    ArrayStart,
    ArrayEnd,
    Int,
    Long,
    Float,
    Double,
    String,
    Boolean,
    Null,
};

// Pull reader over UTF-8 text. Standard JSON plus // and /* */ comments and single-quoted strings.
// Errors are JsonExceptions; nesting deeper than MAX_DEPTH raises too, so hostile input stays bounded.
class JsonReader {
public:
    static constexpr int MAX_DEPTH = 512;

    explicit JsonReader(std::string_view text);

    // Advances to the next token; false once the input ends after a complete value.
    bool Read();
    bool EndOfInput() const { return _end; }
    JsonToken Token() const { return _token; }
    int Depth() const { return static_cast<int>(_stack.size()); }

    // Valid for the current token of the matching kind. Text holds property names and strings (UTF-8;
    // invalid byte sequences become U+FFFD, lone \u surrogates are kept as three-byte sequences).
    const std::string& Text() const { return _text; }
    std::string TakeText() { return std::move(_text); }
    bool BoolValue() const { return _bool; }
    int32_t IntValue() const { return static_cast<int32_t>(_long); }
    int64_t LongValue() const { return _long; }
    float FloatValue() const { return _float; }
    double DoubleValue() const { return _double; }

private:
    enum class Expect { Value, FirstValueOrEnd, CommaOrArrayEnd, FirstNameOrEnd, Name, Colon, CommaOrObjectEnd };
    enum class Lexeme { Punctuation, String, Number, True, False, Null };

    // The next lexeme, decoded into the value fields; false at the end of input.
    bool Lex(Lexeme& lexeme);
    void SkipSpaceAndComments();
    void LexString(char quote);
    void LexNumber();
    void LexWord(std::string_view word);
    void TypeNumber(std::size_t from, bool real);
    void Push(bool isObject);
    void AfterValue();
    [[noreturn]] void InvalidCharacter(std::size_t at) const;
    [[noreturn]] void InvalidToken(std::size_t from, std::size_t to) const;
    [[noreturn]] void UnexpectedEnd() const;

    std::string_view _input;
    std::size_t _pos = 0;
    std::size_t _lexStart = 0;  // where the last lexeme began
    bool _end = false;
    bool _done = false;  // the top-level value is complete; nothing after it is read
    JsonToken _token = JsonToken::None;
    std::vector<bool> _stack;  // true for an object level
    Expect _expect = Expect::Value;

    std::string _text;
    bool _bool = false;
    int64_t _long = 0;
    float _float = 0;
    double _double = 0;
    JsonToken _numberToken = JsonToken::Int;
};

}  // namespace LumoPlugin::Data::Json
