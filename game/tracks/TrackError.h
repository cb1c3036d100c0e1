// A track that cannot be read or baked: bad content. The message names the file and the
// field ("level3.track: points[4].width: must be a number between 4 and 40").
#pragma once

#include <stdexcept>
#include <string>

class TrackError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
