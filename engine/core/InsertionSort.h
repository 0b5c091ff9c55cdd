#pragma once
#include <cstddef>
#include <utility>
#include <vector>

namespace tw {

// A stable sort that needs no buffer and is linear on an almost sorted list, such as drawing orders
// that rarely change between frames.
template <class T, class Less>
void InsertionSort(std::vector<T>& items, Less less) {
    for (size_t i = 1; i < items.size(); ++i) {
        T item = std::move(items[i]);
        size_t j = i;
        for (; j > 0 && less(item, items[j - 1]); --j) items[j] = std::move(items[j - 1]);
        items[j] = std::move(item);
    }
}

}  // namespace tw
