#pragma once

#include <type_traits>

#include "json/JCollection.h"
#include "json/JObject.h"

namespace LumoPlugin::Data::Json {

// A list of tokens. Storing a token here leaves its Name alone.
class JArray : public JCollection {
public:
    JArray() : JCollection(JType::Array) {}
    // Every element through JToken::Create.
    template <std::ranges::range R>
    explicit JArray(const R& list) : JCollection(JType::Array) { AddRange(list); }

    static std::shared_ptr<JArray> Parse(std::string_view text);
    static std::shared_ptr<JArray> OptParse(std::string_view text);
    static std::shared_ptr<JArray> OptParse(std::string_view text, std::shared_ptr<JArray> def);

    // The ToJson() objects of a sequence of IToJson items (values or pointers), in order.
    template <std::ranges::range R>
    static std::shared_ptr<JArray> From(const R& list);
    // func (element -> anything JToken::Create takes) applied to each element in order.
    template <std::ranges::range R, class F>
    static std::shared_ptr<JArray> From(const R& list, F func);

    // Maps elements (token -> value) in order; an empty std::function gives an empty list...
    template <class F>
    auto ToList(const F& func) const;
    // ...and here a list of Count default values.
    template <class F>
    auto ToArray(const F& func) const;

    bool IsReadOnly() const { return false; }
    std::shared_ptr<JToken> First() const { return Items().empty() ? nullptr : _items.front(); }
    std::shared_ptr<JToken> Last() const { return Items().empty() ? nullptr : _items.back(); }
    const std::vector<std::shared_ptr<JToken>>& Items() const {
        MakeMembers();
        return _items;
    }

    // Null references are stored as JNull.
    template <class T>
    void Add(const T& item) { Add(JToken::Create(item)); }
    void Add(std::shared_ptr<JToken> item);
    template <std::ranges::range R>
    void AddRange(const R& list) {
        for (auto&& element : list) Add(element);
    }
    // A null list adds nothing.
    template <std::ranges::range R>
    void AddRange(const R* list) {
        if (list) AddRange(*list);
    }
    template <std::ranges::range R>
    void AddRange(const std::shared_ptr<R>& list) {
        if (list) AddRange(*list);
    }
    template <class T>
    void Insert(int index, const T& item) { InsertToken(index, JToken::Create(item)); }
    // By token equality.
    bool Remove(const std::shared_ptr<JToken>& item);
    int IndexOf(const std::shared_ptr<JToken>& item) const;
    bool Contains(const std::shared_ptr<JToken>& item) const { return IndexOf(item) >= 0; }
    void RemoveAt(int index);
    void Clear() {
        MakeMembers();
        _items.clear();
    }
    void Reserve(std::size_t count) {
        MakeMembers();
        _items.reserve(count);
    }
    // Copies the elements into array from start on, growing it when too short.
    void CopyTo(std::vector<std::shared_ptr<JToken>>& array, int start) const;

    int Count() const override { return static_cast<int>(Items().size()); }
    const std::shared_ptr<JToken>& MemberAt(int index) const override { return Items()[index]; }

    // Out of range raises JIndexOutOfRangeException.
    std::shared_ptr<JToken> GetAt(int index) const override;
    void SetAt(int index, std::shared_ptr<JToken> value) override;
    // Text that parses as a 32-bit integer is an index; any other text raises.
    std::shared_ptr<JToken> GetItem(std::string_view name) const override;
    void SetItem(std::string_view name, std::shared_ptr<JToken> value) override;

    std::shared_ptr<JArray> AsArray() const override;
    std::shared_ptr<JArray> GetArray() const override { return AsArray(); }
    std::shared_ptr<JArray> OptArray(std::shared_ptr<JArray>) const override { return AsArray(); }
    using JToken::OptArray;

    std::string ToString() const override;
    void Write(JsonWriter& writer) const override;

private:
    friend class Detail::Tape;

    void InsertToken(int index, std::shared_ptr<JToken> item);
    void CheckIndex(int index) const;

    std::vector<std::shared_ptr<JToken>> _items;
};

namespace Detail {
template <class F> struct IsStdFunction : std::false_type {};
template <class S> struct IsStdFunction<std::function<S>> : std::true_type {};

template <class F>
bool IsEmptyFunction(const F& func) {
    if constexpr (IsStdFunction<F>::value || std::is_pointer_v<F>) return !func;
    else return false;
}
}  // namespace Detail

template <std::ranges::range R>
std::shared_ptr<JArray> JArray::From(const R& list) {
    auto array = std::make_shared<JArray>();
    for (auto&& item : list) {
        if constexpr (requires { item->ToJson(); }) {
            if (item) array->Add(item->ToJson());
            else array->Add(nullptr);
        } else {
            array->Add(item.ToJson());
        }
    }
    return array;
}

template <std::ranges::range R, class F>
std::shared_ptr<JArray> JArray::From(const R& list, F func) {
    auto array = std::make_shared<JArray>();
    for (auto&& item : list) array->Add(func(item));
    return array;
}

template <class F>
auto JArray::ToList(const F& func) const {
    using Result = std::decay_t<std::invoke_result_t<const F&, const std::shared_ptr<JToken>&>>;
    std::vector<Result> list;
    if (Detail::IsEmptyFunction(func)) return list;
    list.reserve(Items().size());
    for (const auto& item : _items) list.push_back(func(item));
    return list;
}

template <class F>
auto JArray::ToArray(const F& func) const {
    using Result = std::decay_t<std::invoke_result_t<const F&, const std::shared_ptr<JToken>&>>;
    std::vector<Result> array(Items().size());
    if (Detail::IsEmptyFunction(func)) return array;
    for (std::size_t i = 0; i < _items.size(); ++i) array[i] = func(_items[i]);
    return array;
}

}  // namespace LumoPlugin::Data::Json
