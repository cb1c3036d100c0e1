// One entry of a dictionary list: a name (placeholder, Dic key text, database
// text or sprite name) and its value in the chosen language.
#pragma once

#include <string>

struct LangText {
    std::string Name;
    std::string Value;
};
