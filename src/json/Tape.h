#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace LumoPlugin::Data::Json {

class JToken;
class JObject;
class JArray;

namespace Detail {

class TokenArena;

// A parsed text in compact form: a word of 64 bits per value (two for a container or a 64-bit
// integer), strings and real literals of up to six bytes inside their word, longer ones in a
// pool. Parsing checks the whole text and types every number as the reader does, but makes no
// tokens: a container's members are made from here when the container is first used, and the
// tape goes once no container is left waiting. A parsed document is so a little over its text
// in size until it is read, and the parts never read never become tokens.
class Tape {
public:
    // The first value of text: null when the text holds none; malformed text raises the reader's
    // JsonException, with the message JsonReader gives at the same place.
    static std::shared_ptr<JToken> Parse(std::string_view text);

    // Makes the members of the container that starts at word `at` and stores them into it.
    void Fill(JObject& object, std::uint32_t at);
    void Fill(JArray& array, std::uint32_t at);

    void AddRef() { _refs.fetch_add(1, std::memory_order_relaxed); }
    void Release() {
        if (_refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
    }

    Tape(const Tape&) = delete;
    Tape& operator=(const Tape&) = delete;

private:
    friend class TapeParser;

    Tape();
    ~Tape();

    // The words, in blocks that never move: growing copies nothing, and a parse of a large
    // text takes its memory in pieces the heap can give to the next one.
    class Words {
    public:
        static constexpr int BLOCK_SHIFT = 13;  // 64 KB blocks
        static constexpr std::size_t BLOCK = std::size_t{1} << BLOCK_SHIFT;

        std::uint64_t& operator[](std::size_t i) { return _blocks[i >> BLOCK_SHIFT][i & (BLOCK - 1)]; }
        std::uint64_t operator[](std::size_t i) const { return _blocks[i >> BLOCK_SHIFT][i & (BLOCK - 1)]; }
        std::size_t Size() const { return _size; }
        // The first block starts at about what the text needs, so that a small text stays small.
        void Expect(std::size_t words);
        void Push(std::uint64_t word) {
            if (_size == _room) Grow();
            (*this)[_size++] = word;
        }

    private:
        void Grow();

        std::vector<std::unique_ptr<std::uint64_t[]>> _blocks;
        std::size_t _size = 0;
        std::size_t _room = 0;  // words the blocks hold
        std::size_t _firstRoom = 0;
    };

    // The token of the value at word i; i moves past it.
    std::shared_ptr<JToken> Make(std::size_t& i);
    // The bytes of the string or literal at word i, in the pool or, for a short one, copied into
    // inlined; i moves past it.
    std::string_view Text(std::size_t& i, char (&inlined)[8]) const;

    Words _words;
    std::string _pool;
    TokenArena* _arena;
    std::atomic<int> _refs{1};
};

}  // namespace Detail
}  // namespace LumoPlugin::Data::Json
