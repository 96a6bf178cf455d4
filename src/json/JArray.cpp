#include "json/JArray.h"

#include "json/JNull.h"
#include "json/JsonException.h"
#include "json/JsonWriter.h"
#include "json/Numbers.h"

namespace LumoPlugin::Data::Json {

std::shared_ptr<JArray> JArray::Parse(std::string_view text) {
    auto token = JToken::Parse(text);
    if (!token || !token->IsArray()) return nullptr;
    return std::static_pointer_cast<JArray>(token);
}

std::shared_ptr<JArray> JArray::OptParse(std::string_view text) {
    auto array = OptParse(text, nullptr);
    return array ? array : std::make_shared<JArray>();
}

std::shared_ptr<JArray> JArray::OptParse(std::string_view text, std::shared_ptr<JArray> def) {
    try {
        auto array = Parse(text);
        return array ? array : def;
    } catch (const std::exception&) {
        return def;
    }
}

void JArray::CheckIndex(int index) const {
    MakeMembers();
    if (index >= 0 && index < Count()) return;
    throw JIndexOutOfRangeException("Index " + std::to_string(index) + " out of array range! (count=" +
                                    std::to_string(Count()) + ",name=\"" + Name + "\")");
}

std::shared_ptr<JToken> JArray::GetAt(int index) const {
    CheckIndex(index);
    return _items[index];
}

void JArray::SetAt(int index, std::shared_ptr<JToken> value) {
    CheckIndex(index);
    _items[index] = value ? std::move(value) : std::make_shared<JNull>();
}

std::shared_ptr<JToken> JArray::GetItem(std::string_view name) const {
    if (auto index = Numbers::ParseInt(name)) return GetAt(*index);
    return JCollection::GetItem(name);
}

void JArray::SetItem(std::string_view name, std::shared_ptr<JToken> value) {
    if (auto index = Numbers::ParseInt(name)) return SetAt(*index, std::move(value));
    JCollection::SetItem(name, std::move(value));
}

void JArray::Add(std::shared_ptr<JToken> item) {
    MakeMembers();
    _items.push_back(item ? std::move(item) : std::make_shared<JNull>());
}

void JArray::InsertToken(int index, std::shared_ptr<JToken> item) {
    if (index != Count()) CheckIndex(index);  // inserting at the end is allowed
    _items.insert(_items.begin() + index, std::move(item));
}

int JArray::IndexOf(const std::shared_ptr<JToken>& item) const {
    MakeMembers();
    for (std::size_t i = 0; i < _items.size(); ++i)
        if (JToken::Equal(_items[i], item)) return static_cast<int>(i);
    return -1;
}

bool JArray::Remove(const std::shared_ptr<JToken>& item) {
    const int at = IndexOf(item);
    if (at < 0) return false;
    _items.erase(_items.begin() + at);
    return true;
}

void JArray::RemoveAt(int index) {
    CheckIndex(index);
    _items.erase(_items.begin() + index);
}

void JArray::CopyTo(std::vector<std::shared_ptr<JToken>>& array, int start) const {
    MakeMembers();
    if (start < 0) start = 0;
    const std::size_t need = static_cast<std::size_t>(start) + _items.size();
    if (array.size() < need) array.resize(need);
    for (std::size_t i = 0; i < _items.size(); ++i) array[start + i] = _items[i];
}

std::shared_ptr<JArray> JArray::AsArray() const { return std::static_pointer_cast<JArray>(Self()); }

std::string JArray::ToString() const {
    JsonWriter writer;
    Write(writer);
    return writer.TakeText();
}

void JArray::Write(JsonWriter& writer) const {
    MakeMembers();
    writer.WriteArrayStart();
    for (const auto& item : _items) item->Write(writer);
    writer.WriteArrayEnd();
}

}  // namespace LumoPlugin::Data::Json
