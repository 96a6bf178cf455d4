#include "json/Tape.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <mutex>

#include "json/JArray.h"
#include "json/JBool.h"
#include "json/JNumber.h"
#include "json/JNull.h"
#include "json/JObject.h"
#include "json/JString.h"
#include "json/JsonException.h"
#include "json/JsonReader.h"
#include "json/Lexing.h"
#include "json/Numbers.h"
#include "json/TokenArena.h"

namespace LumoPlugin::Data::Json::Detail {

namespace {

// A word: its kind in the top byte, the rest its payload.
//   Object, Array: the index of the word after the container (bits 0-31) and its member count
//   (bits 32-55; MANY_MEMBERS when past what those hold).
//   Int: the value in the low 32 bits. Long: the value in the next word.
//   String, Float, Double: text (a string's decoded bytes, a real's literal), either inline (up to
//   six bytes, the length in byte 6) or in the pool (offset in bits 0-39, length in bits 40-55, or
//   LONG_TEXT there and the length in the next word).
enum Kind : std::uint8_t {
    OBJECT = 1,
    ARRAY,
    INT,
    LONG,
    TRUE_,
    FALSE_,
    NULL_,
    STRING,
    FLOAT,
    DOUBLE,
};
constexpr std::uint8_t INLINE = 0x10;  // added to STRING, FLOAT and DOUBLE

constexpr int KIND_SHIFT = 56;
constexpr std::uint64_t PAYLOAD = (std::uint64_t{1} << KIND_SHIFT) - 1;
constexpr int COUNT_SHIFT = 32;
constexpr std::uint64_t END_MASK = (std::uint64_t{1} << COUNT_SHIFT) - 1;
constexpr std::uint64_t MANY_MEMBERS = (std::uint64_t{1} << (KIND_SHIFT - COUNT_SHIFT)) - 1;
constexpr std::size_t MAX_INLINE = 6;
constexpr int LENGTH_SHIFT = 40;
constexpr std::uint64_t OFFSET_MASK = (std::uint64_t{1} << LENGTH_SHIFT) - 1;
constexpr std::uint64_t LONG_TEXT = 0xFFFF;

constexpr std::uint64_t Word(std::uint8_t kind, std::uint64_t payload = 0) {
    return (std::uint64_t{kind} << KIND_SHIFT) | payload;
}
constexpr std::uint8_t KindOf(std::uint64_t word) {
    return static_cast<std::uint8_t>(word >> KIND_SHIFT);
}

std::uint64_t InlineText(const char* bytes, std::size_t length) {
    std::uint64_t payload = std::uint64_t{length} << (8 * MAX_INLINE);
    for (std::size_t k = 0; k < length; ++k)
        payload |= std::uint64_t{static_cast<unsigned char>(bytes[k])} << (8 * k);
    return payload;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Members are made under one lock, so that threads reading one parsed tree (which tokens
// never forbade) do not make a container's members twice.
std::mutex& MakingMembers() {
    static std::mutex mutex;
    return mutex;
}

}  // namespace

// One pass over the text, in the reader's order: each lexeme is read whole before the grammar
// looks at it, so a text fails where and as JsonReader fails on it.
class TapeParser {
public:
    TapeParser(std::string_view text, Tape& tape)
        : _begin(text.data()),
          _end(text.data() + text.size()),
          _p(_begin),
          _words(tape._words),
          _pool(tape._pool) {
        if (text.substr(0, 3) == "\xEF\xBB\xBF") _p += 3;
        // Compact content runs at about one word per six bytes, and a pool of a tenth of it.
        _words.Expect(text.size() / 6 + 4);
        _pool.reserve(text.size() / 10);
    }

    // False when the text holds no value.
    bool Run();

private:
    enum class State {
        Value,
        FirstValueOrEnd,
        FirstNameOrEnd,
        Name,
        Colon,
        CommaOrArrayEnd,
        CommaOrObjectEnd
    };
    struct Open {
        std::uint32_t at;
        std::uint32_t count;
        bool object;
    };
    // Member names repeat from object to object: each long one goes into the pool once.
    struct Interned {
        std::uint64_t word = 0;  // the name's word, 0 for a free slot
        std::uint32_t hash = 0;
    };
    static constexpr std::size_t NAME_SLOTS = 512;
    static constexpr std::size_t MAX_NAMES = NAME_SLOTS / 2;

    std::string_view Input() const { return {_begin, static_cast<std::size_t>(_end - _begin)}; }
    std::size_t Offset(const char* at) const { return static_cast<std::size_t>(at - _begin); }
    void OpenContainer(bool object);
    void CloseContainer();
    void String(char quote, bool name);
    void EscapedString(char quote, const char* run);
    void PooledText(std::uint8_t kind, std::size_t start);
    void Name(const char* bytes, std::size_t length);
    void Number();
    void Word(std::string_view word, std::uint8_t kind);
    void Scalar(char c);
    [[noreturn]] void LexThenInvalidToken();
    [[noreturn]] void InvalidCharacter(const char* at) const;
    [[noreturn]] void InvalidToken(const char* from, const char* to) const;
    [[noreturn]] void UnexpectedEnd() const;

    const char* const _begin;
    const char* const _end;
    const char* _p;
    Tape::Words& _words;
    std::string& _pool;
    std::vector<Open> _open;
    std::unique_ptr<Interned[]> _names;
    std::size_t _nameCount = 0;
};

void TapeParser::InvalidCharacter(const char* at) const {
    Lexing::InvalidCharacter(Input(), Offset(at));
}

void TapeParser::InvalidToken(const char* from, const char* to) const {
    Lexing::InvalidToken(Input(), Offset(from), Offset(to));
}

void TapeParser::UnexpectedEnd() const {
    Lexing::UnexpectedEnd();
}

void TapeParser::OpenContainer(bool object) {
    if (_open.size() >= static_cast<std::size_t>(JsonReader::MAX_DEPTH))
        throw JsonException("JSON nesting deeper than " + std::to_string(JsonReader::MAX_DEPTH) + " levels");
    if (_words.Size() >= END_MASK) throw JsonException("JSON text too large to read");
    ++_p;
    _open.push_back({static_cast<std::uint32_t>(_words.Size()), 0, object});
    _words.Push(0);
}

void TapeParser::CloseContainer() {
    ++_p;
    const Open open = _open.back();
    _open.pop_back();
    const std::uint64_t count = std::min<std::uint64_t>(open.count, MANY_MEMBERS);
    _words[open.at] = Detail::Word(open.object ? OBJECT : ARRAY, (count << COUNT_SHIFT) | _words.Size());
}

// The bytes the pool took from start on become the text of a word of this kind.
void TapeParser::PooledText(std::uint8_t kind, std::size_t start) {
    const std::size_t length = _pool.size() - start;
    if (length <= MAX_INLINE) {
        const std::uint64_t payload = InlineText(_pool.data() + start, length);
        _pool.resize(start);
        _words.Push(Detail::Word(static_cast<std::uint8_t>(kind + INLINE), payload));
    } else if (static_cast<std::uint64_t>(start) > OFFSET_MASK) {  // never, where sizes are 32 bits
        throw JsonException("JSON text too large to read");
    } else if (length < LONG_TEXT) {
        _words.Push(Detail::Word(kind, (std::uint64_t{length} << LENGTH_SHIFT) | start));
    } else {
        _words.Push(Detail::Word(kind, (LONG_TEXT << LENGTH_SHIFT) | start));
        _words.Push(length);
    }
}

void TapeParser::Name(const char* bytes, std::size_t length) {
    if (length <= MAX_INLINE || length >= LONG_TEXT) {
        const std::size_t start = _pool.size();
        _pool.append(bytes, length);
        PooledText(STRING, start);
        return;
    }
    // Longer than six bytes: the first eight and the last eight (which may overlap) and the length.
    std::uint64_t head = 0, tail = 0;
    std::memcpy(&head, bytes, std::min<std::size_t>(8, length));
    std::memcpy(&tail, bytes + length - std::min<std::size_t>(8, length), std::min<std::size_t>(8, length));
    const std::uint64_t mixed = (head * 0x9E3779B97F4A7C15ull) ^ (tail * 0xC2B2AE3D27D4EB4Full) ^ length;
    const auto hash = static_cast<std::uint32_t>(mixed >> 32);
    if (!_names) _names = std::make_unique<Interned[]>(NAME_SLOTS);
    std::size_t slot = hash & (NAME_SLOTS - 1);
    for (; _names[slot].word != 0; slot = (slot + 1) & (NAME_SLOTS - 1)) {
        const Interned& known = _names[slot];
        if (known.hash != hash || ((known.word >> LENGTH_SHIFT) & LONG_TEXT) != length) continue;
        if (std::memcmp(_pool.data() + (known.word & OFFSET_MASK), bytes, length) == 0) {
            _words.Push(known.word);
            return;
        }
    }
    const std::size_t start = _pool.size();
    _pool.append(bytes, length);
    PooledText(STRING, start);
    if (_nameCount < MAX_NAMES) {
        _names[slot] = {_words[_words.Size() - 1], hash};
        ++_nameCount;
    }
}

void TapeParser::String(char quote, bool name) {
    ++_p;
    const char* const run = _p;
    // Eight bytes at a time while none is the quote, a backslash or past ASCII.
    constexpr std::uint64_t ONES = 0x0101010101010101ull;
    constexpr std::uint64_t HIGHS = 0x8080808080808080ull;
    const std::uint64_t quotes = ONES * static_cast<unsigned char>(quote);
    const std::uint64_t backslashes = ONES * static_cast<unsigned char>('\\');
    auto hasZeroByte = [](std::uint64_t v) { return (v - ONES) & ~v & HIGHS; };
    auto plain = [quote](char c) { return c != quote && c != '\\' && static_cast<unsigned char>(c) < 0x80; };
    // Most strings of the game's content are short: a few bytes one by one, then eight at a time.
    for (const char* stop = _p + std::min<std::ptrdiff_t>(8, _end - _p); _p < stop && plain(*_p);) ++_p;
    while (_end - _p >= 8 && plain(*_p)) {
        std::uint64_t chunk;
        std::memcpy(&chunk, _p, 8);
        if ((hasZeroByte(chunk ^ quotes) | hasZeroByte(chunk ^ backslashes) | (chunk & HIGHS)) != 0) break;
        _p += 8;
    }
    while (_p < _end && plain(*_p)) ++_p;
    if (_p >= _end) UnexpectedEnd();
    if (*_p != quote) return EscapedString(quote, run);
    // Plain ASCII: the bytes are the text.
    const std::size_t length = static_cast<std::size_t>(_p - run);
    ++_p;
    if (name) return Name(run, length);
    if (length <= MAX_INLINE) {
        _words.Push(Detail::Word(STRING + INLINE, InlineText(run, length)));
        return;
    }
    const std::size_t start = _pool.size();
    _pool.append(run, length);
    PooledText(STRING, start);
}

// The rest of a string from the first escape or byte past ASCII on, decoded as the reader does.
void TapeParser::EscapedString(char quote, const char* run) {
    const std::size_t start = _pool.size();
    for (;;) {
        _pool.append(run, static_cast<std::size_t>(_p - run));
        if (_p >= _end) UnexpectedEnd();
        if (*_p == quote) {
            ++_p;
            break;
        }
        const std::size_t at = Offset(_p);
        _p = _begin +
             (*_p == '\\' ? Lexing::Escape(Input(), at, _pool) : Lexing::NonAscii(Input(), at, _pool));
        run = _p;
        while (_p < _end && *_p != quote && *_p != '\\' && static_cast<unsigned char>(*_p) < 0x80) ++_p;
    }
    PooledText(STRING, start);
}

void TapeParser::Number() {
    // Most numbers are small whole ones: read at once.
    const char* digit = _p + (*_p == '-');
    const char* const first = digit;
    std::int64_t small = 0;
    while (digit < _end && IsDigit(*digit) && digit - first < 9) small = small * 10 + (*digit++ - '0');
    if (digit > first &&
        (digit == _end || (!IsDigit(*digit) && *digit != '.' && *digit != 'e' && *digit != 'E'))) {
        if (*_p == '-') small = -small;
        _p = digit;
        _words.Push(Detail::Word(INT, static_cast<std::uint32_t>(static_cast<std::int32_t>(small))));
        return;
    }
    const Lexing::NumberLiteral n = Lexing::ScanNumber(Input(), Offset(_p));
    const char* const from = _p;
    _p = _begin + n.end;
    const char* const intBegin = _begin + n.intBegin;
    const char* const intEnd = _begin + n.intEnd;
    const char* const fracBegin = _begin + n.fracBegin;
    const char* const fracEnd = _begin + n.fracEnd;
    const std::int64_t exponent = n.exponent;
    const bool negative = *from == '-';
    const std::string_view literal(from, static_cast<std::size_t>(_p - from));

    if (!n.real) {
        std::int64_t value = 0;
        if (intEnd - intBegin <= 18) {
            for (const char* d = intBegin; d < intEnd; ++d) value = value * 10 + (*d - '0');
            if (negative) value = -value;
        } else {
            auto [end, ec] = std::from_chars(literal.data(), literal.data() + literal.size(), value);
            if (ec != std::errc()) InvalidToken(from, _p);  // beyond 64 bits
        }
        if (value >= std::numeric_limits<std::int32_t>::min() &&
            value <= std::numeric_limits<std::int32_t>::max()) {
            _words.Push(Detail::Word(INT, static_cast<std::uint32_t>(static_cast<std::int32_t>(value))));
        } else {
            _words.Push(Detail::Word(LONG));
            _words.Push(static_cast<std::uint64_t>(value));
        }
        return;
    }

    // A single unless it overflows one, else a double unless it overflows that. The decimal
    // exponent of the first digit that is not zero settles most literals; near the edges of
    // either range, and below a single's normal range, the conversions themselves decide.
    std::uint8_t kind = FLOAT;
    const char* lead = intBegin;
    while (lead < intEnd && *lead == '0') ++lead;
    std::int64_t magnitude = 0;
    bool zero = false;
    if (lead < intEnd) {
        magnitude = (intEnd - lead) - 1 + exponent;
    } else {
        const char* f = fracBegin;
        while (f < fracEnd && *f == '0') ++f;
        zero = f == fracEnd;
        magnitude = -(f - fracBegin) - 1 + exponent;
    }
    if (!zero && (magnitude < -37 || magnitude > 37)) {
        if (magnitude >= 39 && magnitude <= 307) {
            kind = DOUBLE;
        } else if (!Numbers::RealToFloat(literal)) {
            if (!Numbers::RealToDouble(literal)) InvalidToken(from, _p);
            kind = DOUBLE;
        }
    }
    if (literal.size() <= MAX_INLINE) {
        _words.Push(Detail::Word(static_cast<std::uint8_t>(kind + INLINE),
                                 InlineText(literal.data(), literal.size())));
        return;
    }
    const std::size_t start = _pool.size();
    _pool.append(literal);
    PooledText(kind, start);
}

void TapeParser::Word(std::string_view word, std::uint8_t kind) {
    for (char expected : word) {
        if (_p >= _end) UnexpectedEnd();
        if (*_p != expected) InvalidCharacter(_p);
        ++_p;
    }
    _words.Push(Detail::Word(kind));
}

// A lexeme that is not punctuation, as a value: a string, a number, true, false or null.
void TapeParser::Scalar(char c) {
    switch (c) {
        case '"':
        case '\'':
            String(c, false);
            return;
        case 't':
            Word("true", TRUE_);
            return;
        case 'f':
            Word("false", FALSE_);
            return;
        case 'n':
            Word("null", NULL_);
            return;
        default:
            if (c != '-' && !IsDigit(c)) InvalidCharacter(_p);
            Number();
    }
}

// The lexeme here is in the wrong place: it is read whole first (a fault inside it is the one
// told), then refused.
void TapeParser::LexThenInvalidToken() {
    const char* from = _p;
    const char c = *_p;
    if (c == '{' || c == '}' || c == '[' || c == ']' || c == ',' || c == ':')
        ++_p;
    else
        Scalar(c);
    InvalidToken(from, _p);
}

bool TapeParser::Run() {
    State state = State::Value;
    for (;;) {
        // Compact text has nothing between lexemes.
        if (_p >= _end || static_cast<unsigned char>(*_p) <= ' ' || *_p == '/') {
            // The pretty form's line feeds and tabs here; comments and the rest the long way.
            while (_p < _end && (*_p == ' ' || *_p == '\n' || *_p == '\t' || *_p == '\r')) ++_p;
            if (_p < _end && (static_cast<unsigned char>(*_p) <= ' ' || *_p == '/'))
                _p = _begin + Lexing::SkipSpaceAndComments(Input(), Offset(_p));
        }
        if (_p >= _end) {
            if (_open.empty() && state == State::Value) return false;
            UnexpectedEnd();
        }
        const char c = *_p;
        switch (state) {
            case State::Value:
            case State::FirstValueOrEnd:
                switch (c) {
                    case '{':
                        OpenContainer(true);
                        state = State::FirstNameOrEnd;
                        continue;
                    case '[':
                        OpenContainer(false);
                        state = State::FirstValueOrEnd;
                        continue;
                    case ']':
                        if (state != State::FirstValueOrEnd) InvalidToken(_p, _p + 1);
                        CloseContainer();
                        break;
                    case '}':
                    case ',':
                    case ':':
                        InvalidToken(_p, _p + 1);
                    default:
                        Scalar(c);
                }
                break;
            case State::FirstNameOrEnd:
            case State::Name:
                if (c == '"' || c == '\'') {
                    String(c, true);
                    state = State::Colon;
                    continue;
                }
                if (c == '}' && state == State::FirstNameOrEnd) {
                    CloseContainer();
                    break;
                }
                LexThenInvalidToken();
            case State::Colon:
                if (c != ':') LexThenInvalidToken();
                ++_p;
                state = State::Value;
                continue;
            case State::CommaOrArrayEnd:
            case State::CommaOrObjectEnd: {
                const bool inObject = state == State::CommaOrObjectEnd;
                if (c == ',') {
                    ++_p;
                    state = inObject ? State::Name : State::Value;
                    continue;
                }
                if (c != (inObject ? '}' : ']')) LexThenInvalidToken();
                CloseContainer();
                break;
            }
        }
        // A value is complete; nothing after the first one is read.
        if (_open.empty()) return true;
        ++_open.back().count;
        state = _open.back().object ? State::CommaOrObjectEnd : State::CommaOrArrayEnd;
    }
}

Tape::Tape() : _arena(new TokenArena) {}

Tape::~Tape() {
    _arena->EndMaking();
}

std::shared_ptr<JToken> Tape::Parse(std::string_view text) {
    // The parse's own hold; containers that wait on the tape take theirs.
    struct Hold {
        Tape* tape = new Tape;
        ~Hold() { tape->Release(); }
    } hold;
    TapeParser parser(text, *hold.tape);
    if (!parser.Run()) return nullptr;
    if (hold.tape->_pool.capacity() > hold.tape->_pool.size() + hold.tape->_pool.size() / 4 + 64)
        hold.tape->_pool.shrink_to_fit();
    std::size_t at = 0;
    return hold.tape->Make(at);
}

std::string_view Tape::Text(std::size_t& i, char (&inlined)[8]) const {
    const std::uint64_t word = _words[i++];
    if (KindOf(word) & INLINE) {
        const std::size_t length = (word >> (8 * MAX_INLINE)) & 0xFF;
        for (std::size_t k = 0; k < length; ++k) inlined[k] = static_cast<char>((word >> (8 * k)) & 0xFF);
        return {inlined, length};
    }
    const std::size_t offset = word & OFFSET_MASK;
    std::size_t length = (word & PAYLOAD) >> LENGTH_SHIFT;
    if (length == LONG_TEXT) length = _words[i++];
    return {_pool.data() + offset, length};
}

std::shared_ptr<JToken> Tape::Make(std::size_t& i) {
    auto make = [this]<class T, class... Args>(std::type_identity<T>, Args&&... args) {
        return std::allocate_shared<T>(ArenaAllocator<T>(_arena), std::forward<Args>(args)...);
    };
    const std::uint64_t word = _words[i];
    char inlined[8];
    switch (KindOf(word) & ~INLINE) {
        case OBJECT:
        case ARRAY: {
            std::shared_ptr<JCollection> container;
            if (KindOf(word) == OBJECT)
                container = make(std::type_identity<JObject>{});
            else
                container = make(std::type_identity<JArray>{});
            container->_at = static_cast<std::uint32_t>(i);
            AddRef();
            container->_pending.store(this, std::memory_order_release);
            i = word & END_MASK;
            return container;
        }
        case INT:
            ++i;
            return make(std::type_identity<JInt>{},
                        static_cast<std::int32_t>(static_cast<std::uint32_t>(word)));
        case LONG:
            i += 2;
            return make(std::type_identity<JLong>{}, static_cast<std::int64_t>(_words[i - 1]));
        case TRUE_:
            ++i;
            return make(std::type_identity<JBool>{}, true);
        case FALSE_:
            ++i;
            return make(std::type_identity<JBool>{}, false);
        case NULL_:
            ++i;
            return make(std::type_identity<JNull>{});
        case STRING:
            return make(std::type_identity<JString>{}, std::string(Text(i, inlined)));
        // The parse has seen these convert.
        case FLOAT:
            return make(std::type_identity<JFloat>{}, *Numbers::RealToFloat(Text(i, inlined)));
        case DOUBLE:
            return make(std::type_identity<JDouble>{}, *Numbers::RealToDouble(Text(i, inlined)));
        default:
            throw JsonException("corrupt parsed text");
    }
}

void Tape::Fill(JObject& object, std::uint32_t at) {
    const std::uint64_t word = _words[at];
    if (const std::uint64_t count = word >> COUNT_SHIFT & MANY_MEMBERS; count < MANY_MEMBERS)
        object._members.reserve(count);
    const std::size_t end = word & END_MASK;
    char inlined[8];
    try {
        for (std::size_t i = at + 1; i < end;) {
            const std::string_view name = Text(i, inlined);
            // As the setter stores: a repeated name replaces the earlier value in its place.
            object.Store(name, Make(i));
        }
    } catch (...) {
        // Out of memory part way: the next use starts again from nothing.
        object._members.clear();
        object._index.reset();
        throw;
    }
}

void Tape::Fill(JArray& array, std::uint32_t at) {
    const std::uint64_t word = _words[at];
    if (const std::uint64_t count = word >> COUNT_SHIFT & MANY_MEMBERS; count < MANY_MEMBERS)
        array._items.reserve(count);
    const std::size_t end = word & END_MASK;
    try {
        for (std::size_t i = at + 1; i < end;) array._items.push_back(Make(i));
    } catch (...) {
        array._items.clear();
        throw;
    }
}

void Tape::Words::Expect(std::size_t words) {
    _firstRoom = std::clamp<std::size_t>(words, 16, BLOCK);
}

void Tape::Words::Grow() {
    if (_blocks.empty()) {
        _blocks.emplace_back(new std::uint64_t[_firstRoom ? _firstRoom : 16]);
        _room = _firstRoom ? _firstRoom : 16;
    } else if (_room < BLOCK) {
        // The first block grows to a whole one before a second is added.
        const std::size_t room = std::min(_room * 2, BLOCK);
        std::unique_ptr<std::uint64_t[]> larger(new std::uint64_t[room]);
        std::memcpy(larger.get(), _blocks[0].get(), _size * sizeof(std::uint64_t));
        _blocks[0] = std::move(larger);
        _room = room;
    } else {
        _blocks.emplace_back(new std::uint64_t[BLOCK]);
        _room += BLOCK;
    }
}

}  // namespace LumoPlugin::Data::Json::Detail

namespace LumoPlugin::Data::Json {

JCollection::~JCollection() {
    if (Detail::Tape* tape = _pending.load(std::memory_order_acquire)) tape->Release();
}

void JCollection::TakeMembers() const {
    std::lock_guard lock(Detail::MakingMembers());
    Detail::Tape* tape = _pending.load(std::memory_order_relaxed);
    if (!tape) return;  // another thread made them first
    auto* self = const_cast<JCollection*>(this);
    if (IsObject())
        tape->Fill(static_cast<JObject&>(*self), _at);
    else
        tape->Fill(static_cast<JArray&>(*self), _at);
    _pending.store(nullptr, std::memory_order_release);
    tape->Release();
}

}  // namespace LumoPlugin::Data::Json
