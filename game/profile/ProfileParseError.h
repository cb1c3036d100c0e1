// Raised when profile data that must be exact (a bike or mission record, the
// database's "Default Client" row) holds a value that is not a number.
#pragma once

#include <stdexcept>

struct ProfileParseError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
