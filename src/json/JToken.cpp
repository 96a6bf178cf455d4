#include "json/JToken.h"

// Type names in error messages are demangled where the compiler's ABI library offers it; the
// portable build, which the tests also run, gives the compiler's own names.
#if !defined(WG_PORTABLE) && __has_include(<cxxabi.h>)
#include <cxxabi.h>
#define WG_DEMANGLE 1
#endif

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <memory>

#include "json/JArray.h"
#include "json/JBool.h"
#include "json/JDouble.h"
#include "json/JFloat.h"
#include "json/JInt.h"
#include "json/JLong.h"
#include "json/JNone.h"
#include "json/JNull.h"
#include "json/JObject.h"
#include "json/JString.h"
#include "json/JsonException.h"
#include "json/JsonReader.h"
#include "json/JsonWriter.h"

namespace LumoPlugin::Data::Json {

namespace {

std::string Demangle(const std::type_info& type) {
#ifdef WG_DEMANGLE
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string result = (status == 0 && name) ? name : type.name();
    std::free(name);
    return result;
#else
    return type.name();
#endif
}

// The tokens of one parse come from one arena: a bump of a pointer each, and the arena goes
// when the last of them does. Parsed trees are nearly always kept or dropped whole, and the
// general heap cost a third of the parse.
class TokenArena {
public:
    void* Allocate(std::size_t bytes, std::size_t align) {
        std::size_t at = (_used + align - 1) & ~(align - 1);
        if (at + bytes > _size) {
            NewBlock(bytes + align);
            at = 0;
        }
        _used = at + bytes;
        ++_handed;
        return _block + at;
    }
    // One token's memory is no longer used.
    void Release() {
        if (_live.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
    }
    // The parse hands out no more tokens: from here only the tokens themselves hold the arena.
    // Until then a bias keeps the count clear of zero, so no atomic is touched per token.
    void EndParse() {
        const int64_t drop = BIAS - _handed;
        if (_live.fetch_sub(drop, std::memory_order_acq_rel) == drop) delete this;
    }

private:
    static constexpr int64_t BIAS = int64_t{1} << 62;
    static constexpr std::size_t FIRST_BLOCK = 1024;
    static constexpr std::size_t LAST_BLOCK = 64 * 1024;  // small documents stay small

    void NewBlock(std::size_t atLeast) {
        _size = std::max(atLeast, std::min(_size * 2 + FIRST_BLOCK, LAST_BLOCK));
        _blocks.emplace_back(new std::byte[_size]);  // left uninitialised: every token is constructed in place
        _block = _blocks.back().get();
        _used = 0;
    }

    std::atomic<int64_t> _live{BIAS};
    int64_t _handed = 0;
    std::vector<std::unique_ptr<std::byte[]>> _blocks;
    std::byte* _block = nullptr;
    std::size_t _used = 0;
    std::size_t _size = 0;
};

template <class T>
struct ArenaAllocator {
    using value_type = T;
    // Blocks come from operator new, aligned for any ordinary type.
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);

    explicit ArenaAllocator(TokenArena* arena) : arena(arena) {}
    template <class U>
    ArenaAllocator(const ArenaAllocator<U>& other) : arena(other.arena) {}

    T* allocate(std::size_t n) { return static_cast<T*>(arena->Allocate(n * sizeof(T), alignof(T))); }
    void deallocate(T*, std::size_t) { arena->Release(); }
    template <class U>
    bool operator==(const ArenaAllocator<U>& other) const { return arena == other.arena; }

    TokenArena* arena;
};

// Ends the parse's hold on its arena however the parse ends, raising included.
class ArenaParse {
public:
    ArenaParse() : _arena(new TokenArena) {}
    ~ArenaParse() { _arena->EndParse(); }
    ArenaParse(const ArenaParse&) = delete;
    ArenaParse& operator=(const ArenaParse&) = delete;

    template <class T, class... Args>
    std::shared_ptr<JToken> Make(Args&&... args) {
        return std::allocate_shared<T>(ArenaAllocator<T>(_arena), std::forward<Args>(args)...);
    }

private:
    TokenArena* _arena;
};

// One container being filled while the tree is built; the reader bounds how many there are.
// Its members wait in the frame and go into the container once, at their final count.
struct Frame {
    std::shared_ptr<JToken> container;
    std::vector<std::pair<std::string, std::shared_ptr<JToken>>> members;  // names stay empty in arrays
    std::string childName;  // the name of the member now open one level down
};

std::shared_ptr<JToken> ScalarToken(JsonReader& reader, ArenaParse& parse) {
    switch (reader.Token()) {
        case JsonToken::Int: return parse.Make<JInt>(reader.IntValue());
        case JsonToken::Long: return parse.Make<JLong>(reader.LongValue());
        case JsonToken::Float: return parse.Make<JFloat>(reader.FloatValue());
        case JsonToken::Double: return parse.Make<JDouble>(reader.DoubleValue());
        case JsonToken::String: return parse.Make<JString>(reader.TakeText());
        case JsonToken::Boolean: return parse.Make<JBool>(reader.BoolValue());
        case JsonToken::Null: return parse.Make<JNull>();
        default: return nullptr;
    }
}

void Fill(Frame& frame) {
    if (frame.container->IsObject()) {
        auto& object = static_cast<JObject&>(*frame.container);
        object.Reserve(frame.members.size());
        for (auto& [name, value] : frame.members) object.SetItem(name, std::move(value));
    } else {
        auto& array = static_cast<JArray&>(*frame.container);
        array.Reserve(frame.members.size());
        for (auto& member : frame.members) array.Add(std::move(member.second));
    }
    frame.members.clear();
}

// Builds the first value of the reader's input, without recursion so depth costs no stack.
std::shared_ptr<JToken> BuildTree(JsonReader& reader) {
    if (!reader.Read()) return nullptr;
    ArenaParse parse;
    // Frames below depth stay allocated, so their member lists keep their capacity.
    std::vector<Frame> stack;
    std::size_t depth = 0;
    std::string name;
    for (;;) {
        std::shared_ptr<JToken> value;
        switch (reader.Token()) {
            case JsonToken::ObjectStart:
            case JsonToken::ArrayStart:
                if (depth > 0) stack[depth - 1].childName = std::move(name);
                if (depth == stack.size()) stack.emplace_back();
                if (reader.Token() == JsonToken::ObjectStart)
                    stack[depth].container = parse.Make<JObject>();
                else
                    stack[depth].container = parse.Make<JArray>();
                ++depth;
                break;
            case JsonToken::PropertyName:
                name = reader.TakeText();
                break;
            case JsonToken::ObjectEnd:
            case JsonToken::ArrayEnd:
                Fill(stack[--depth]);
                value = std::move(stack[depth].container);
                if (depth == 0) return value;
                name = std::move(stack[depth - 1].childName);
                break;
            default:
                value = ScalarToken(reader, parse);
                if (depth == 0) return value;
                break;
        }
        if (value) {
            Frame& top = stack[depth - 1];
            top.members.emplace_back(top.container->IsObject() ? std::move(name) : std::string(), std::move(value));
            name.clear();
        }
        if (!reader.Read()) return nullptr;  // unreachable: input that ends inside a value raises
    }
}

}  // namespace

bool JToken::Equals(const JToken& other) const { return this == &other; }

int32_t JToken::GetHashCode() const {
    const auto address = reinterpret_cast<std::uintptr_t>(this);
    return static_cast<int32_t>(static_cast<uint32_t>(address ^ (address >> 32)));
}

bool JToken::Equal(const std::shared_ptr<JToken>& a, const std::shared_ptr<JToken>& b) {
    if (!a || !b) return !a && !b;
    return a->Equals(*b);
}

void JToken::ThrowInvalid(const char* op) const {
    throw JInvalidTypeException(std::string("Try to do ") + op + "() on " + JTypeName(_type) + " token! (name=\"" +
                                Name + "\")");
}

void JToken::ThrowCannotCast(const std::type_info& from) {
    throw JInvalidTypeException("Can not cast from " + Demangle(from) + " to " + Demangle(typeid(JToken)) + "!");
}

std::shared_ptr<JToken> JToken::GetAt(int) const { ThrowInvalid("Get[int]"); }
void JToken::SetAt(int, std::shared_ptr<JToken>) { ThrowInvalid("Set[int]"); }
std::shared_ptr<JToken> JToken::GetItem(std::string_view) const { ThrowInvalid("Get[string]"); }
void JToken::SetItem(std::string_view, std::shared_ptr<JToken>) { ThrowInvalid("Set[string]"); }
int JToken::Count() const { ThrowInvalid("Count"); }

std::shared_ptr<JToken> JToken::Get(std::string_view path) const {
    if (!IsCollection()) return std::make_shared<JNone>(std::string(path));
    std::shared_ptr<JToken> current = Self();
    std::size_t start = 0;
    for (;;) {
        const std::size_t dot = path.find('.', start);
        const std::string_view segment = path.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        if (!current->IsCollection()) return std::make_shared<JNone>(std::string(segment));
        current = current->GetItem(segment);
        if (dot == std::string_view::npos) return current;
        start = dot + 1;
    }
}

JVariant JToken::AsValue() const { ThrowInvalid("AsValue"); }
bool JToken::AsBool() const { ThrowInvalid("AsBool"); }
int32_t JToken::AsInt() const { ThrowInvalid("AsInt"); }
int64_t JToken::AsLong() const { ThrowInvalid("AsLong"); }
float JToken::AsFloat() const { ThrowInvalid("AsFloat"); }
double JToken::AsDouble() const { ThrowInvalid("AsDouble"); }
std::string JToken::AsString() const { ThrowInvalid("AsString"); }
std::shared_ptr<JCollection> JToken::AsCollection() const { ThrowInvalid("AsCollection"); }
std::shared_ptr<JArray> JToken::AsArray() const { ThrowInvalid("AsArray"); }
std::shared_ptr<JObject> JToken::AsObject() const { ThrowInvalid("AsObject"); }

JVariant JToken::GetValue() const { return {}; }
std::optional<bool> JToken::GetBool() const { return std::nullopt; }
std::optional<int32_t> JToken::GetInt() const { return std::nullopt; }
std::optional<int64_t> JToken::GetLong() const { return std::nullopt; }
std::optional<float> JToken::GetFloat() const { return std::nullopt; }
std::optional<double> JToken::GetDouble() const { return std::nullopt; }
std::optional<std::string> JToken::GetString() const { return std::nullopt; }
std::shared_ptr<JCollection> JToken::GetCollection() const { return nullptr; }
std::shared_ptr<JArray> JToken::GetArray() const { return nullptr; }
std::shared_ptr<JObject> JToken::GetObject() const { return nullptr; }

JVariant JToken::OptValue(const JVariant& def) const { return def; }
bool JToken::OptBool(bool def) const { return def; }
int32_t JToken::OptInt(int32_t def) const { return def; }
int64_t JToken::OptLong(int64_t def) const { return def; }
float JToken::OptFloat(float def) const { return def; }
double JToken::OptDouble(double def) const { return def; }
std::string JToken::OptString(std::string_view def) const { return std::string(def); }
std::shared_ptr<JCollection> JToken::OptCollection(std::shared_ptr<JCollection> def) const { return def; }
std::shared_ptr<JArray> JToken::OptArray(std::shared_ptr<JArray> def) const { return def; }
std::shared_ptr<JObject> JToken::OptObject(std::shared_ptr<JObject> def) const { return def; }

std::shared_ptr<JCollection> JToken::OptCollection() const {
    auto collection = OptCollection(nullptr);
    return collection ? collection : std::make_shared<JArray>();
}

std::shared_ptr<JArray> JToken::OptArray() const {
    auto array = OptArray(nullptr);
    return array ? array : std::make_shared<JArray>();
}

std::shared_ptr<JObject> JToken::OptObject() const {
    auto object = OptObject(nullptr);
    return object ? object : std::make_shared<JObject>();
}

std::string JToken::ToFormatString() const {
    JsonWriter writer(true);
    Write(writer);
    return writer.TakeText();
}

std::shared_ptr<JToken> JToken::Parse(std::string_view text) {
    JsonReader reader(text);
    return BuildTree(reader);
}

std::shared_ptr<JToken> JToken::OptParse(std::string_view text, std::shared_ptr<JToken> def) {
    try {
        return Parse(text);
    } catch (const std::exception&) {
        return def;
    }
}

std::shared_ptr<JToken> JToken::MakeNull() { return std::make_shared<JNull>(); }
std::shared_ptr<JToken> JToken::MakeBool(bool value) { return std::make_shared<JBool>(value); }
std::shared_ptr<JToken> JToken::MakeInt(int32_t value) { return std::make_shared<JInt>(value); }
std::shared_ptr<JToken> JToken::MakeLong(int64_t value) { return std::make_shared<JLong>(value); }
std::shared_ptr<JToken> JToken::MakeFloat(float value) { return std::make_shared<JFloat>(value); }
std::shared_ptr<JToken> JToken::MakeDouble(double value) { return std::make_shared<JDouble>(value); }
std::shared_ptr<JToken> JToken::MakeString(std::string_view value) { return std::make_shared<JString>(std::string(value)); }

std::shared_ptr<JToken> JToken::MakeArray(std::vector<std::shared_ptr<JToken>> items) {
    auto array = std::make_shared<JArray>();
    for (auto& item : items) array->Add(std::move(item));
    return array;
}

}  // namespace LumoPlugin::Data::Json
