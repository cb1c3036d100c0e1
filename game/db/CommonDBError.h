// The one error the game database reader raises: a missing section, a row
// with too few columns, a value that does not parse, or content that
// contradicts itself. The message names the section, row and column.
#pragma once

#include <stdexcept>
#include <string>

class CommonDBError : public std::runtime_error {
public:
    explicit CommonDBError(const std::string& message) : std::runtime_error(message) {}
};
