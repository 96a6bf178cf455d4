#include "json/JToken.h"

// Type names in error messages are demangled where the compiler's ABI library offers it; the
// portable build, which the tests also run, gives the compiler's own names.
#if !defined(WG_PORTABLE) && __has_include(<cxxabi.h>)
#include <cxxabi.h>
#define WG_DEMANGLE 1
#endif

#include <cstdlib>
#include <memory>

#include "json/JArray.h"
#include "json/JBool.h"
#include "json/JNumber.h"
#include "json/JNone.h"
#include "json/JNull.h"
#include "json/JObject.h"
#include "json/JString.h"
#include "json/JsonException.h"
#include "json/JsonWriter.h"
#include "json/Tape.h"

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

}  // namespace

bool JToken::Equals(const JToken& other) const { return this == &other; }

int32_t JToken::GetHashCode() const {
    const auto address = reinterpret_cast<std::uintptr_t>(this);
    const auto wide = static_cast<std::uint64_t>(address);  // pointers may be 32 bits (the browser's)
    return static_cast<int32_t>(static_cast<uint32_t>(wide ^ (wide >> 32)));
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

std::shared_ptr<JToken> JToken::Parse(std::string_view text) { return Detail::Tape::Parse(text); }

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
