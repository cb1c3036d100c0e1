// Shelf packing of rectangles into a growing area: rectangles go left to right on horizontal
// shelves; a new shelf opens below the last one when a rectangle does not fit. Growing the area
// keeps every rectangle already placed where it is (shelves simply get longer, new ones go below).
#pragma once

#include <optional>
#include <vector>

namespace engine {

class ShelfPacker {
public:
    struct Position {
        int x, y;
    };

    // width, height: the area in pixels; padding: empty pixels kept right of and below every
    // rectangle (and along the area's left and top edges), so that filtering never bleeds.
    ShelfPacker(int width, int height, int padding);

    // Places a w x h rectangle; nullopt when the area is full (grow it and try again).
    std::optional<Position> Insert(int w, int h);
    // Enlarges the area; placed rectangles keep their positions. Never shrinks.
    void Grow(int width, int height);

    int width() const { return m_width; }
    int height() const { return m_height; }
    // Lowest row in use so far (pixels), padding included.
    int usedHeight() const;

private:
    struct Shelf {
        int y, height, cursor;
    };
    int m_width, m_height, m_padding;
    std::vector<Shelf> m_shelves;
};

} // namespace engine
