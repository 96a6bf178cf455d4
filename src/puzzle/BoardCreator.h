#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "puzzle/Board.h"
#include "puzzle/BoardCreateConfig.h"
#include "puzzle/PlaceMode.h"
#include "puzzle/Position.h"
#include "puzzle/Random.h"
#include "puzzle/Shuffle.h"
#include "puzzle/WordSource.h"

namespace Game {

// Turns a word source and a size into a filled board. Every random draw comes from the
// caller's source, in a fixed order, so a seed always gives the same board. Holds no state
// between calls: reached as the one instance, Ins().
class BoardCreator {
public:
    using Cells = std::vector<std::vector<char16_t>>;

    static constexpr char16_t BlankChar = u' ';
    static constexpr std::u16string_view MetaWords = u"abcdefghijklmnopqrstuvwxyz";

    static const BoardCreator& Ins();

    // Always RowSize x ColSize; may hold fewer than WordCount words when they do not fit.
    Board CreateBoard(const WordSource& words, const BoardCreateConfig& config, Random& random) const;

    // Places word (as written) by its stripped letters wordNoSpace, appending to Places and
    // UsedWords, or leaves the board unchanged; the draws are consumed either way. Throws
    // std::invalid_argument for a board whose cells do not match its size.
    void PlaceWordOnBoard(PlaceMode mode, Random& random, Board& board, const std::string& word,
                          std::u16string_view wordNoSpace) const;

    // The start cells of each mode, row by row: blank or holding startingChar; blank only
    // (startingChar unused); holding startingChar.
    std::vector<Position> GetPossibleBoardIndices(const Cells& boardCharacters, char16_t startingChar) const;
    std::vector<Position> GetPossibleBoardIndicesByBlank(const Cells& boardCharacters, char16_t startingChar) const;
    std::vector<Position> GetPossibleBoardIndicesByWord(const Cells& boardCharacters, char16_t startingChar) const;

    // Insertion shuffle: one draw per element, the input unchanged.
    template <class T>
    std::vector<T> RandomSortList(const std::vector<T>& list, Random& random) const {
        std::vector<T> sorted;
        sorted.reserve(list.size());
        for (size_t from : ShuffledOrder(list.size(), random)) sorted.push_back(list[from]);
        return sorted;
    }
    // The same shuffle, moving the elements out of list.
    template <class T>
    std::vector<T> RandomSortList(std::vector<T>&& list, Random& random) const {
        std::vector<T> sorted;
        sorted.reserve(list.size());
        for (size_t from : ShuffledOrder(list.size(), random)) sorted.push_back(std::move(list[from]));
        return sorted;
    }
};

}  // namespace Game
