#include "puzzle/WordSource.h"

#include "puzzle/WordText.h"

namespace Game {

void WordSource::Add(const std::string& word) { Add(LetterCount(word), word); }

void WordSource::Add(int32_t letterCount, const std::string& word) {
    auto [it, added] = _groupIndex.try_emplace(letterCount, _groups.size());
    if (added) _groups.emplace_back(letterCount, OrderedSet<std::string>{});
    _groups[it->second].second.Add(word);
}

WordSource WordSource::FromText(std::string_view text) {
    WordSource source;
    // Empty lines are skipped, so every CR or LF simply ends an entry.
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != '\n' && text[i] != '\r') continue;
        if (i > start) source.Add(std::string(text.substr(start, i - start)));
        start = i + 1;
    }
    return source;
}

const OrderedSet<std::string>* WordSource::Find(int32_t letterCount) const {
    auto it = _groupIndex.find(letterCount);
    return it == _groupIndex.end() ? nullptr : &_groups[it->second].second;
}

std::size_t WordSource::WordTotal() const {
    std::size_t total = 0;
    for (const auto& [count, words] : _groups) total += words.Count();
    return total;
}

}  // namespace Game
