// Helpers behind the text and time statics of GUIManager: UTF-8 <-> code
// point conversion and the Arabic-script shaping step (contextual letter
// forms in display order, on FriBidi).
#pragma once

#include <string>
#include <string_view>

namespace TextFormat {

// Decodes UTF-8. A byte that does not start a well-formed sequence (bad
// continuation, overlong form, surrogate, past U+10FFFF, cut off at the end)
// becomes one U+FFFD, so outside text can never make the caller fail.
std::u32string Utf8ToCodePoints(std::string_view text);
// Encodes code points as UTF-8; a value that is not a Unicode scalar value
// is written as U+FFFD.
std::string CodePointsToUtf8(std::u32string_view text);

// One line of logical-order text in a right-to-left paragraph, turned into
// Arabic presentation forms (mandatory ligatures included) in display order,
// left to right as it is drawn. Diacritics are kept, placed after their
// letter; digits are not converted and runs of digits and Latin stay left to
// right. The fillers U+FEFF that ligatures leave are dropped. The keheh
// initial form U+FB90 that LangFix writes into a word still joins its
// neighbours. The text must not contain line breaks (see ShapeText).
std::u32string ShapeLine(std::u32string_view logical);
// The same for text with line breaks: every line on its own, lines kept in
// their order.
std::u32string ShapeText(std::u32string_view logical);

} // namespace TextFormat
