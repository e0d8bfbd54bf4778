#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string_view>

#include "base/check.h"

namespace tolvane {

// The cells of one record: their text, one byte apart, and where each cell
// ends in it; a cell starts a byte after the one before it ends. The byte
// between is the separator as read, so that a record of plain cells is its
// line as it stands, and is copied on in one piece, not a cell at a time.
struct RowCells {
    std::string_view text;
    std::span<const std::uint32_t> ends;  // ascending, each at most text.size()

    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = std::string_view;

        iterator() = default;
        iterator(const RowCells* cells, std::size_t index) : cells_(cells), index_(index) {}
        std::string_view operator*() const { return (*cells_)[index_]; }
        iterator& operator++() {
            ++index_;
            return *this;
        }
        iterator operator++(int) {
            iterator before = *this;
            ++index_;
            return before;
        }
        bool operator==(const iterator& other) const { return index_ == other.index_; }

    private:
        const RowCells* cells_ = nullptr;
        std::size_t index_ = 0;
    };

    std::size_t size() const { return ends.size(); }
    bool empty() const { return ends.empty(); }
    std::string_view operator[](std::size_t i) const {
        TOLVANE_ASSERT(i < ends.size() && ends[i] <= text.size() && (i == 0 || ends[i - 1] < ends[i]));
        const std::size_t start = i == 0 ? 0 : ends[i - 1] + 1;
        return text.substr(start, ends[i] - start);
    }
    iterator begin() const { return {this, 0}; }
    iterator end() const { return {this, ends.size()}; }
};

}  // namespace tolvane
