// The account screens' own texts: menu placeholders of the dictionary's first list ("%name%"),
// looked up by code for the texts a screen fills in (placeholders of fields, confirmations,
// toasts), formatted and made ready for a label.
#pragma once

#include <string>
#include <vector>

namespace AccountText {

// The dictionary value of the placeholder "%name%" (line breaks converted), or the placeholder
// itself when the language lacks it.
std::string Raw(const std::string& name);
// Raw with "{0}", "{1}", ... replaced, shaped for the player's language.
std::string Shown(const std::string& name, const std::vector<std::string>& values = {});
// A short toast of the menus with the placeholder's text (formatted like Shown).
void Toast(const std::string& name, const std::vector<std::string>& values = {});

} // namespace AccountText
