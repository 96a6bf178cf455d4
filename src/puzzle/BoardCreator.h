#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "puzzle/Board.h"
#include "puzzle/BoardCreateConfig.h"
#include "puzzle/Random.h"
#include "puzzle/WordSource.h"

namespace Game {

// Turns a word source and a size into a filled board. Every random draw comes from the
// caller's source, in a fixed order, so a seed always gives the same board.
class BoardCreator {
public:
    static constexpr char16_t BlankChar = u' ';
    static constexpr std::u16string_view MetaWords = u"abcdefghijklmnopqrstuvwxyz";

    // Always RowSize x ColSize; may hold fewer than WordCount words when they do not fit.
    static Board CreateBoard(const WordSource& words, const BoardCreateConfig& config, Random& random);

    // Insertion shuffle: one draw per element, the input unchanged.
    template <class T>
    static std::vector<T> RandomSortList(const std::vector<T>& list, Random& random) {
        std::vector<T> sorted;
        sorted.reserve(list.size());
        for (size_t from : ShuffledOrder(list.size(), random)) sorted.push_back(list[from]);
        return sorted;
    }
    // The same shuffle, moving the elements out of list.
    template <class T>
    static std::vector<T> RandomSortList(std::vector<T>&& list, Random& random) {
        std::vector<T> sorted;
        sorted.reserve(list.size());
        for (size_t from : ShuffledOrder(list.size(), random)) sorted.push_back(std::move(list[from]));
        return sorted;
    }

private:
    // Where each element of the shuffled list comes from: the insertion shuffle run on indexes,
    // so the elements themselves are moved once. A buffer kept per thread, valid until the next call.
    static const std::vector<size_t>& ShuffledOrder(size_t count, Random& random);
};

}  // namespace Game
