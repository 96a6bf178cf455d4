#pragma once

#include <atomic>
#include <iterator>

#include "json/JToken.h"

namespace LumoPlugin::Data::Json {

namespace Detail {
class Tape;
}  // namespace Detail

// An object or an array; enumerates its member tokens in order.
class JCollection : public JToken {
public:
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::shared_ptr<JToken>;
        using difference_type = std::ptrdiff_t;
        using pointer = const std::shared_ptr<JToken>*;
        using reference = const std::shared_ptr<JToken>&;

        Iterator() = default;
        Iterator(const JCollection* owner, int index) : _owner(owner), _index(index) {}
        reference operator*() const { return _owner->MemberAt(_index); }
        pointer operator->() const { return &_owner->MemberAt(_index); }
        Iterator& operator++() { ++_index; return *this; }
        Iterator operator++(int) { Iterator old = *this; ++_index; return old; }
        bool operator==(const Iterator& other) const { return _index == other._index; }

    private:
        const JCollection* _owner = nullptr;
        int _index = 0;
    };

    Iterator begin() const { return Iterator(this, 0); }
    Iterator end() const { return Iterator(this, Count()); }

    // The index-th member token in enumeration order; index must be in range.
    virtual const std::shared_ptr<JToken>& MemberAt(int index) const = 0;

    bool Equals(const JToken& other) const override { return this == &other; }
    std::shared_ptr<JCollection> AsCollection() const override;
    std::shared_ptr<JCollection> GetCollection() const override { return AsCollection(); }
    std::shared_ptr<JCollection> OptCollection(std::shared_ptr<JCollection>) const override { return AsCollection(); }
    using JToken::OptCollection;

protected:
    explicit JCollection(JType type) : JToken(type) {}
    ~JCollection() override;

    // A container read from text makes its members when first asked for them: whatever
    // touches the members calls this first.
    void MakeMembers() const {
        if (_pending.load(std::memory_order_acquire)) TakeMembers();
    }

private:
    friend class Detail::Tape;

    void TakeMembers() const;

    // Where in the parsed text the members still are (first, to fit in the token's own padding).
    std::uint32_t _at = 0;
    mutable std::atomic<Detail::Tape*> _pending{nullptr};
};

}  // namespace LumoPlugin::Data::Json
