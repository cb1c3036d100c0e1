// Texts of the social screens: a layout placeholder's text looked up from code (for texts the
// screens format themselves), made ready for a label.
#pragma once

#include <string>

namespace SocialText {

// The dictionary's text of the layout placeholder "%name%" (the name itself when missing), not
// yet shaped.
std::string Placeholder(const std::string& name);
// The same, with "{0}" replaced by `value`, shaped for the player's language.
std::string Format(const std::string& name, const std::string& value);

} // namespace SocialText
