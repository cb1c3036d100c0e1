#include "game/menus/MenuText.h"

#include "game/core/NumberFormat.h"

namespace MenuText {

std::string N0(double value) {
    return NumberFormat::N0(value);
}

} // namespace MenuText
