#include "puzzle/ColorPool.h"

#include <algorithm>

namespace Game {

void ColorPool::Reset(int count, Random& random) {
    _left.clear();
    for (int i = 0; i < count; ++i) _left.push_back(i);
    Draw(random);
}

void ColorPool::Use(Random& random) {
    std::erase(_left, _current);
    Draw(random);
}

void ColorPool::Draw(Random& random) {
    const int count = static_cast<int>(_left.size());
    if (count == 0) return;
    const int k = count > 1 ? random.Next(count - 1) : 0;
    _current = _left[static_cast<size_t>(k)];
}

}  // namespace Game
