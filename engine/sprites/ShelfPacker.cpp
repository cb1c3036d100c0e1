/*
 * Keeps only a list of shelves, each with a cursor; Insert advances a cursor or appends a shelf,
 * so earlier positions never change, even after Grow.
 */
#include "engine/sprites/ShelfPacker.h"

#include <algorithm>

namespace engine {

ShelfPacker::ShelfPacker(int width, int height, int padding)
    : m_width(width), m_height(height), m_padding(std::max(0, padding)) {}

std::optional<ShelfPacker::Position> ShelfPacker::Insert(int w, int h) {
    if (w < 0 || h < 0)
        return std::nullopt;
    const int needW = w + m_padding;
    const int needH = h + m_padding;
    // Best fit among the open shelves: the lowest shelf tall enough wastes least height.
    Shelf* best = nullptr;
    for (auto& shelf : m_shelves) {
        if (shelf.height >= needH && shelf.cursor + needW <= m_width &&
            (!best || shelf.height < best->height))
            best = &shelf;
    }
    if (!best) {
        const int y = usedHeight();
        if (y + needH > m_height || m_padding + needW > m_width)
            return std::nullopt;
        // A shelf's height is fixed by its first rectangle: with padding 2, a first 10x20 insert
        // opens {2, 22, 2}, returns (2, 2) and leaves the cursor at 14, so the next shelf starts
        // at y 24.
        m_shelves.push_back({y, needH, m_padding});
        best = &m_shelves.back();
    }
    Position pos{best->cursor, best->y};
    best->cursor += needW;
    return pos;
}

void ShelfPacker::Grow(int width, int height) {
    m_width = std::max(m_width, width);
    m_height = std::max(m_height, height);
}

int ShelfPacker::usedHeight() const {
    return m_shelves.empty() ? m_padding : m_shelves.back().y + m_shelves.back().height;
}

} // namespace engine
