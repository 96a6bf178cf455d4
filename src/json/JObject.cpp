#include "json/JObject.h"

#include "json/JNone.h"
#include "json/JNull.h"
#include "json/JsonWriter.h"

namespace LumoPlugin::Data::Json {

namespace {
// Below this many members a linear search beats hashing.
constexpr std::size_t INDEX_FROM = 12;
}  // namespace

std::shared_ptr<JObject> JObject::Parse(std::string_view text) {
    auto token = JToken::Parse(text);
    if (!token || !token->IsObject()) return nullptr;
    return std::static_pointer_cast<JObject>(token);
}

std::shared_ptr<JObject> JObject::OptParse(std::string_view text) {
    auto object = OptParse(text, nullptr);
    return object ? object : std::make_shared<JObject>();
}

std::shared_ptr<JObject> JObject::OptParse(std::string_view text, std::shared_ptr<JObject> def) {
    try {
        auto object = Parse(text);
        return object ? object : def;
    } catch (const std::exception&) {
        return def;
    }
}

int JObject::Find(std::string_view name) const {
    if (_index) {
        auto it = _index->find(std::string(name));
        return it == _index->end() ? -1 : it->second;
    }
    for (std::size_t i = 0; i < _members.size(); ++i)
        if (_members[i].first == name) return static_cast<int>(i);
    return -1;
}

void JObject::Reindex() {
    _index.reset();
    if (_members.size() <= INDEX_FROM) return;
    _index = std::make_unique<std::unordered_map<std::string, int>>();
    for (std::size_t i = 0; i < _members.size(); ++i) _index->emplace(_members[i].first, static_cast<int>(i));
}

std::shared_ptr<JToken> JObject::GetItem(std::string_view name) const {
    MakeMembers();
    const int at = Find(name);
    if (at < 0) return std::make_shared<JNone>(std::string(name));
    return _members[at].second;
}

void JObject::SetItem(std::string_view name, std::shared_ptr<JToken> value) {
    MakeMembers();
    Store(name, std::move(value));
}

void JObject::Store(std::string_view name, std::shared_ptr<JToken> value) {
    if (!value) value = std::make_shared<JNull>();
    value->Name.assign(name);
    const int at = Find(name);
    if (at >= 0) {
        _members[at].second = std::move(value);
        return;
    }
    _members.emplace_back(std::string(name), std::move(value));
    if (_index)
        _index->emplace(_members.back().first, static_cast<int>(_members.size() - 1));
    else if (_members.size() > INDEX_FROM)
        Reindex();
}

std::shared_ptr<JToken> JObject::GetAt(int index) const { return GetItem(std::to_string(index)); }

void JObject::SetAt(int index, std::shared_ptr<JToken> value) { SetItem(std::to_string(index), std::move(value)); }

void JObject::Remove(std::string_view name) {
    MakeMembers();
    const int at = Find(name);
    if (at < 0) return;
    _members.erase(_members.begin() + at);
    Reindex();
}

void JObject::Clear() {
    MakeMembers();
    _members.clear();
    _index.reset();
}

std::vector<std::string> JObject::Keys() const {
    MakeMembers();
    std::vector<std::string> keys;
    keys.reserve(_members.size());
    for (const auto& member : _members) keys.push_back(member.first);
    return keys;
}

std::shared_ptr<JObject> JObject::AsObject() const { return std::static_pointer_cast<JObject>(Self()); }

std::string JObject::ToString() const {
    JsonWriter writer;
    Write(writer);
    return writer.TakeText();
}

void JObject::Write(JsonWriter& writer) const {
    MakeMembers();
    writer.WriteObjectStart();
    for (const auto& member : _members) {
        // A shared token is written under the name it was stored under last.
        writer.WritePropertyName(member.second->Name);
        member.second->Write(writer);
    }
    writer.WriteObjectEnd();
}

}  // namespace LumoPlugin::Data::Json
