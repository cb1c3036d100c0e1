// One supported language: its dictionary lists, layout direction, fonts and
// the objects it mirrors. `Init` refreshes the lists from the device copy of
// the dictionary file "Dic{0}.txt" (four lines, each a JSON array of
// {"Name","Value"} records: StTexts, DyTexts, DBTexts, MissionScripts).
#pragma once

#include "game/lang/LangText.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
class Transform;
class World;
} // namespace engine

enum class EnumLangs { fa = 0, ar = 1, en = 2, fr = 3, it = 4, es = 5, gr = 6, jp = 7, ch = 8, ru = 9 };
enum class Alignment { LeftToRight = 0, RightToLeft = 1 };

// The code used in file names ("fa", "en"); empty for a value out of range.
const char* EnumLangName(EnumLangs lang);
// The language of an exact code ("fa"; "FA" or " fa" are not codes).
std::optional<EnumLangs> EnumLangFromName(std::string_view name);

// A bitmap font of the interface and the one that replaces it in this language.
struct LangFont {
    std::string SrcFont;
    std::string DesFont;
};

// How the label pass wants a label aligned.
enum class LabelAlign { Unchanged, Left, Right };

// One label after the label pass: its text and alignment.
struct LabelResult {
    std::string Text;
    LabelAlign Align = LabelAlign::Unchanged;
};

// The four sprite names of a button.
struct ButtonSprites {
    std::string Normal, Hover, Pressed, Disabled;
};

class GameLang {
public:
    EnumLangs EnumLang = EnumLangs::en;
    Alignment LangAlign = Alignment::LeftToRight;
    // The built-in dictionary file of this language (copied to the device on first use).
    std::string DicFile;
    // Transforms whose x scale is negated by Init (not owned).
    std::vector<engine::Transform*> MirrorObjects;
    std::vector<LangFont> Fonts;
    std::vector<LangText> StTexts;
    std::vector<LangText> DyTexts;
    std::vector<LangText> DBTexts;
    std::vector<LangText> SpNames;
    std::vector<LangText> MissionScripts;

    // A language with `dicFile` built in; its lists start as that file's lists (the fall-back while
    // the device copy is missing or broken). A built-in file that does not read is logged as
    // "Dic Init Problem! ..." and leaves the lists empty.
    GameLang(EnumLangs lang, Alignment align, std::string dicFile);
    GameLang() = default;

    // Called once after the bootstrap has tried to download a fresh file. Outside debug levels: the
    // device copy (LocalDicPath with this language's code) is written from DicFile, enciphered, when
    // missing, then deciphered and read with LoadDicText. Then MirrorObjects are mirrored and the
    // interface of the current world is translated (ApplyToInterface). Never throws: problems are
    // logged and the current lists stay.
    void Init();

    // The interface pass over every label, sprite and button of the world's loaded scenes
    // (inactive ones included), or of one tree (a screen built after Init): label fonts swapped
    // (Fonts), "$Right" / "$Left" alignments set, "%name%" placeholders replaced by their StTexts
    // value (made ready for display by TextForDisplay), sprite names and button sprite names
    // replaced (SpNames). Returns how many labels got a new text.
    int ApplyToInterface(engine::World& world) const;
    int ApplyToInterface(engine::GameObject& root) const;
    // Turns a translated text into what a label draws (the menus install the right-to-left shaping
    // step here); unset, texts are used as they are.
    static inline std::string (*TextForDisplay)(const std::string&) = nullptr;

    // Reads a dictionary text: split at "\n" (one final line break is not a line); with more than 3
    // lines, lines 1 to 4 replace StTexts, DyTexts, DBTexts and MissionScripts in that order. The
    // first line that does not read logs "Dic Init Problem! " + the reason and stops: lists
    // replaced before it stay replaced, the others keep their values. With 3 lines or fewer
    // nothing changes. Returns whether all four lists were replaced.
    bool LoadDicText(std::string_view text);

    // The four lists as a dictionary file: "{0}\n{1}\n{2}\n{3}", each a JSON array.
    std::string SerializeDicText() const;
    // Development export: writes SerializeDicText to <folder>/Dic{code}.txt (content/lang).
    void SerialieDicFile(const std::filesystem::path& folder) const;

    // The label pass for one label text: a "$Right" / "$Left" suffix sets the alignment (Right is
    // the reading side: right in a right-to-left language); a "%name%" placeholder found in
    // StTexts becomes its value (line breaks converted; the suffix goes with the old text).
    LabelResult ReplaceLabel(std::string_view text) const;
    std::vector<LabelResult> ReplaceLabels(const std::vector<std::string>& texts) const;
    // The sprite to use instead of `spriteName` (SpNames), or the name itself.
    std::string ReplaceSprite(std::string_view spriteName) const;
    // Replaces a button's sprite names by walking SpNames in order; the walk stops at the entry
    // that replaces the disabled sprite.
    void ReplaceButtonSprites(ButtonSprites& button) const;
    // The replacement of a label font (Fonts), if this language has one.
    std::optional<std::string> ReplaceFont(std::string_view srcFont) const;

    // "<persistent data folder>/Dic{0}.txt": the device copy of a dictionary, {0} the code.
    static std::string LocalDicPathFormat();
    // One dictionary line: a JSON array of objects with a string "Name" and an optional string
    // "Value". Throws std::runtime_error saying what is wrong.
    static std::vector<LangText> ParseList(std::string_view line);
    static std::string SerializeList(const std::vector<LangText>& list);
};
