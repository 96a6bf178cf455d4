#pragma once

#include <unordered_map>
#include <utility>

#include "json/IToJson.h"
#include "json/JCollection.h"

namespace LumoPlugin::Data::Json {

// Members by name (case-sensitive), kept in insertion order; a replaced member keeps its place.
class JObject : public JCollection, public IToJson {
public:
    JObject() : JCollection(JType::Object) {}

    // The object, or null when the text holds no value or a non-object; malformed text raises.
    static std::shared_ptr<JObject> Parse(std::string_view text);
    // Never raises: a new empty object (or def) on any error or non-object.
    static std::shared_ptr<JObject> OptParse(std::string_view text);
    static std::shared_ptr<JObject> OptParse(std::string_view text, std::shared_ptr<JObject> def);

    // Same as the setter; the value goes through JToken::Create, so natives and tokens both work.
    template <class T>
    void Add(std::string_view name, const T& value) { SetItem(name, JToken::Create(value)); }
    void Remove(std::string_view name);
    void Clear();
    void Reserve(std::size_t count) {
        MakeMembers();
        _members.reserve(count);
    }
    bool ContainsKey(std::string_view name) const {
        MakeMembers();
        return Find(name) >= 0;
    }
    std::vector<std::string> Keys() const;

    int Count() const override {
        MakeMembers();
        return static_cast<int>(_members.size());
    }
    const std::shared_ptr<JToken>& MemberAt(int index) const override {
        MakeMembers();
        return _members[index].second;
    }

    // obj[name]: the member, or a new JNone named name. obj[3] is the member "3".
    std::shared_ptr<JToken> GetItem(std::string_view name) const override;
    void SetItem(std::string_view name, std::shared_ptr<JToken> value) override;
    std::shared_ptr<JToken> GetAt(int index) const override;
    void SetAt(int index, std::shared_ptr<JToken> value) override;

    std::shared_ptr<JObject> AsObject() const override;
    std::shared_ptr<JObject> GetObject() const override { return AsObject(); }
    std::shared_ptr<JObject> OptObject(std::shared_ptr<JObject>) const override { return AsObject(); }
    using JToken::OptObject;

    std::shared_ptr<JObject> ToJson() const override { return AsObject(); }
    std::string ToString() const override;
    void Write(JsonWriter& writer) const override;

private:
    friend class Detail::Tape;

    // The members themselves, made or not: the setter's and the lookup's work.
    int Find(std::string_view name) const;
    void Store(std::string_view name, std::shared_ptr<JToken> value);
    void Reindex();

    std::vector<std::pair<std::string, std::shared_ptr<JToken>>> _members;
    // Built once an object grows past a few members; small objects are searched in place.
    std::unique_ptr<std::unordered_map<std::string, int>> _index;
};

}  // namespace LumoPlugin::Data::Json
