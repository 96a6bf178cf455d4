#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ranges>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <variant>
#include <vector>

#include "json/JType.h"

namespace LumoPlugin::Data::Json {

class JCollection;
class JObject;
class JArray;
class JsonWriter;

// A value token's value as a dynamic value; monostate stands for null (a string token holding no text,
// or "no value" from GetValue).
using JVariant = std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string>;

namespace Detail {
template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};
template <class T> struct IsSharedPtr : std::false_type {};
template <class T> struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};
}  // namespace Detail

// A node of a JSON document. Tokens live in std::shared_ptr; a container holds shared references,
// so one token stored in two places is shared (and carries the Name it was stored under last).
class JToken : public std::enable_shared_from_this<JToken> {
public:
    virtual ~JToken() = default;
    JToken(const JToken&) = delete;
    JToken& operator=(const JToken&) = delete;

    // Member name, set when the token is stored into an object; empty when it never was.
    std::string Name;

    JType Type() const { return _type; }

    virtual bool Equals(const JToken& other) const;
    virtual int32_t GetHashCode() const;
    // Collections give compact JSON; values their own text ("True", 12, raw string text); null/none "null".
    virtual std::string ToString() const = 0;

    // Indexers. Objects look members up (absent gives a JNone); arrays take indexes.
    std::shared_ptr<JToken> operator[](int index) const { return GetAt(index); }
    std::shared_ptr<JToken> operator[](std::string_view name) const { return GetItem(name); }
    void Set(int index, std::shared_ptr<JToken> value) { SetAt(index, std::move(value)); }
    void Set(std::string_view name, std::shared_ptr<JToken> value) { SetItem(name, std::move(value)); }
    virtual std::shared_ptr<JToken> GetAt(int index) const;
    virtual void SetAt(int index, std::shared_ptr<JToken> value);
    virtual std::shared_ptr<JToken> GetItem(std::string_view name) const;
    virtual void SetItem(std::string_view name, std::shared_ptr<JToken> value);

    // Dotted path lookup ("a.b.0"); anything absent on the way gives a JNone.
    std::shared_ptr<JToken> Get(std::string_view path) const;

    virtual int Count() const;

    // Strict: the wrong kind of token raises JInvalidTypeException.
    virtual JVariant AsValue() const;
    virtual bool AsBool() const;
    virtual int32_t AsInt() const;
    virtual int64_t AsLong() const;
    virtual float AsFloat() const;
    virtual double AsDouble() const;
    virtual std::string AsString() const;  // a string token holding null gives ""
    virtual std::shared_ptr<JCollection> AsCollection() const;
    virtual std::shared_ptr<JArray> AsArray() const;
    virtual std::shared_ptr<JObject> AsObject() const;

    // Optional: the wrong kind gives no value, never an error and never a conversion from text.
    virtual JVariant GetValue() const;
    virtual std::optional<bool> GetBool() const;
    virtual std::optional<int32_t> GetInt() const;
    virtual std::optional<int64_t> GetLong() const;
    virtual std::optional<float> GetFloat() const;
    virtual std::optional<double> GetDouble() const;
    virtual std::optional<std::string> GetString() const;
    virtual std::shared_ptr<JCollection> GetCollection() const;
    virtual std::shared_ptr<JArray> GetArray() const;
    virtual std::shared_ptr<JObject> GetObject() const;

    // Lenient: the wrong kind gives the default; a string token is parsed as the requested type.
    virtual JVariant OptValue(const JVariant& def) const;
    virtual bool OptBool(bool def) const;
    virtual int32_t OptInt(int32_t def) const;
    virtual int64_t OptLong(int64_t def) const;
    virtual float OptFloat(float def) const;
    virtual double OptDouble(double def) const;
    virtual std::string OptString(std::string_view def) const;
    virtual std::shared_ptr<JCollection> OptCollection(std::shared_ptr<JCollection> def) const;
    virtual std::shared_ptr<JArray> OptArray(std::shared_ptr<JArray> def) const;
    virtual std::shared_ptr<JObject> OptObject(std::shared_ptr<JObject> def) const;
    // These never give null: "" or a new empty container that is stored nowhere.
    std::string OptString() const { return OptString(std::string_view{}); }
    std::shared_ptr<JCollection> OptCollection() const;
    std::shared_ptr<JArray> OptArray() const;
    std::shared_ptr<JObject> OptObject() const;

    virtual void Write(JsonWriter& writer) const = 0;
    // Pretty JSON text (a scalar gives its JSON form).
    std::string ToFormatString() const;

    bool Is(JType type) const { return _type == type; }
    bool IsNone() const { return _type == JType::None; }
    bool IsNull() const { return _type == JType::Null; }
    bool IsValid() const { return _type != JType::None && _type != JType::Null; }
    bool IsValue() const { return _type == JType::Bool || _type == JType::Number || _type == JType::String; }
    bool IsBool() const { return _type == JType::Bool; }
    bool IsNumber() const { return _type == JType::Number; }
    bool IsString() const { return _type == JType::String; }
    bool IsObject() const { return _type == JType::Object; }
    bool IsArray() const { return _type == JType::Array; }
    bool IsCollection() const { return _type == JType::Object || _type == JType::Array; }

    // The first JSON value of the text; null when the text holds none. Malformed text raises JsonException.
    static std::shared_ptr<JToken> Parse(std::string_view text);
    // As Parse, but any error gives def (an empty text still gives null).
    static std::shared_ptr<JToken> OptParse(std::string_view text, std::shared_ptr<JToken> def);

    // Builds a token from a native value: nullptr -> JNull; a token -> that token (a null one -> JNull);
    // string -> JString (a null char pointer -> JNull); bool, int32, float, int64, double -> the matching
    // token; an optional -> its value's token or JNull; any other range -> a JArray of its elements.
    // Anything else (char, short, unsigned, long double, ...) raises JInvalidTypeException.
    template <class T>
    static std::shared_ptr<JToken> Create(const T& value);

    // Null-safe equality: two nulls are equal, a null never equals a token.
    static bool Equal(const std::shared_ptr<JToken>& a, const std::shared_ptr<JToken>& b);
    friend bool operator==(const JToken& a, const JToken& b) { return a.Equals(b); }

protected:
    explicit JToken(JType type) : _type(type) {}

    // "Try to do {op}() on {type} token! (name="{Name}")"
    [[noreturn]] void ThrowInvalid(const char* op) const;
    std::shared_ptr<JToken> Self() const { return std::const_pointer_cast<JToken>(shared_from_this()); }

private:
    static std::shared_ptr<JToken> MakeNull();
    static std::shared_ptr<JToken> MakeBool(bool value);
    static std::shared_ptr<JToken> MakeInt(int32_t value);
    static std::shared_ptr<JToken> MakeLong(int64_t value);
    static std::shared_ptr<JToken> MakeFloat(float value);
    static std::shared_ptr<JToken> MakeDouble(double value);
    static std::shared_ptr<JToken> MakeString(std::string_view value);
    static std::shared_ptr<JToken> MakeArray(std::vector<std::shared_ptr<JToken>> items);
    [[noreturn]] static void ThrowCannotCast(const std::type_info& from);

    JType _type;
};

// For unordered containers keyed by tokens, with the token equality above.
struct JTokenHash {
    std::size_t operator()(const std::shared_ptr<JToken>& token) const {
        return token ? static_cast<std::size_t>(static_cast<uint32_t>(token->GetHashCode())) : 0;
    }
};
struct JTokenEqual {
    bool operator()(const std::shared_ptr<JToken>& a, const std::shared_ptr<JToken>& b) const {
        return JToken::Equal(a, b);
    }
};

template <class T>
std::shared_ptr<JToken> JToken::Create(const T& value) {
    using V = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<V, std::nullptr_t>) {
        return MakeNull();
    } else if constexpr (Detail::IsSharedPtr<V>::value) {
        if constexpr (std::is_base_of_v<JToken, typename V::element_type>) {
            if (!value) return MakeNull();
            return std::const_pointer_cast<JToken>(std::shared_ptr<const JToken>(value));
        } else {
            ThrowCannotCast(typeid(V));
        }
    } else if constexpr (std::is_same_v<V, std::string> || std::is_same_v<V, std::string_view>) {
        return MakeString(value);
    } else if constexpr (std::is_same_v<V, const char*> || std::is_same_v<V, char*>) {
        if (value == nullptr) return MakeNull();
        return MakeString(value);
    } else if constexpr (std::is_array_v<V> && std::is_same_v<std::remove_cv_t<std::remove_extent_t<V>>, char>) {
        return MakeString(std::string_view(value));
    } else if constexpr (std::is_same_v<V, bool>) {
        return MakeBool(value);
    } else if constexpr (std::is_same_v<V, int32_t>) {
        return MakeInt(value);
    } else if constexpr (std::is_same_v<V, float>) {
        return MakeFloat(value);
    } else if constexpr (std::is_same_v<V, long> || std::is_same_v<V, long long>) {
        static_assert(sizeof(V) == 8);
        return MakeLong(static_cast<int64_t>(value));
    } else if constexpr (std::is_same_v<V, double>) {
        return MakeDouble(value);
    } else if constexpr (Detail::IsOptional<V>::value) {
        if (!value.has_value()) return MakeNull();
        return Create(*value);
    } else if constexpr (std::ranges::range<const V>) {
        using Element = std::ranges::range_value_t<const V>;
        std::vector<std::shared_ptr<JToken>> items;
        for (auto&& element : value) items.push_back(Create(static_cast<Element>(element)));
        return MakeArray(std::move(items));
    } else {
        ThrowCannotCast(typeid(V));
    }
}

}  // namespace LumoPlugin::Data::Json
