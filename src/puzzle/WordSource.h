#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "puzzle/OrderedSet.h"

namespace Game {

// A theme's words grouped by letter count. Counts and words are kept in the order
// they were first added: generated boards depend on both orders.
class WordSource {
public:
    using Group = std::pair<int32_t, OrderedSet<std::string>>;

    // Adds the word under its letter count; a repeat is ignored.
    void Add(const std::string& word);
    // Adds the word under the given count (the caller has counted it).
    void Add(int32_t letterCount, const std::string& word);

    // Reads a word list: one entry per line, ends LF, CR LF, CR or LF CR, empty lines
    // skipped, entries kept exactly as written.
    static WordSource FromText(std::string_view text);

    const std::vector<Group>& Groups() const { return _groups; }
    const OrderedSet<std::string>* Find(int32_t letterCount) const;
    std::size_t WordTotal() const;

private:
    std::vector<Group> _groups;
    std::unordered_map<int32_t, std::size_t> _groupIndex;
};

}  // namespace Game
