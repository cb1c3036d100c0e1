/*
 * Holds a language's texts and puts them on the interface. The constructor parses the built-in
 * dictionary, and Init may then replace those lists from the enciphered device copy, so a failed
 * read falls back on what is already loaded. LoadDicText splits the text into lines and hands each
 * to ParseList; SerializeDicText is the reverse. ApplyToInterface runs the Replace methods over
 * live widgets, which is why Init loads the lists before it. SpNames and Fonts are not part of the
 * dictionary file and must be set separately.
 */
#include "game/lang/GameLang.h"

#include "common/Cipher.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIKit.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "game/analytics/ZorvanDebug.h"
#include "game/lang/GameDic.h"

#include <nlohmann/json.hpp>

#include <array>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

// Indexed by the EnumLangs value, so the order must match the enum: "en" is at index 2.
constexpr std::array<const char*, 10> kLangNames = {"fa", "ar", "en", "fr", "it",
                                                    "es", "gr", "jp", "ch", "ru"};
constexpr const char* ProblemPrefix = "Dic Init Problem! ";

void LogProblem(const std::string& message) {
    // Always logged, whatever the debug level: a broken dictionary must be visible in the field.
    engine::Log::Error(ProblemPrefix + message);
}

std::string FormatPath(const std::string& format, const char* code) {
    std::string path = format;
    // Only the first "{0}" is replaced, 3 being its length: "Dic{0}.txt" with "fa" gives
    // "Dicfa.txt". A format without it is returned unchanged.
    const auto at = path.find("{0}");
    if (at != std::string::npos)
        path.replace(at, 3, code);
    return path;
}

std::string ReadWholeFile(const std::string& path) {
    // Binary mode keeps the enciphered bytes exact; line-end translation on some platforms would
    // alter them.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot open " + path);
    std::ostringstream content;
    content << in.rdbuf();
    // An empty file is no error here: inserting nothing sets the fail bit of `content`, not the
    // bad bit of `in`.
    if (in.bad())
        throw std::runtime_error("cannot read " + path);
    return content.str();
}

// Gives views into `text`, which must outlive them. "a\nb\n" gives "a" and "b", and an empty text
// gives one empty line.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (true) {
        const auto end = text.find('\n', start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    // A file that ends with a line break has no empty line after it.
    if (lines.size() > 1 && lines.back().empty())
        lines.pop_back();
    return lines;
}

} // namespace

const char* EnumLangName(EnumLangs lang) {
    auto i = static_cast<int>(lang);
    return i >= 0 && i < static_cast<int>(kLangNames.size()) ? kLangNames[static_cast<std::size_t>(i)] : "";
}

std::optional<EnumLangs> EnumLangFromName(std::string_view name) {
    for (std::size_t i = 0; i < kLangNames.size(); ++i) {
        if (name == kLangNames[i])
            return static_cast<EnumLangs>(i);
    }
    return std::nullopt;
}

GameLang::GameLang(EnumLangs lang, Alignment align, std::string dicFile)
    : EnumLang(lang), LangAlign(align), DicFile(std::move(dicFile)) {
    // Reads the member, since the parameter has been moved from.
    LoadDicText(DicFile);
}

std::string GameLang::LocalDicPathFormat() {
    return engine::Paths::PersistentDataPath().string() + "/Dic{0}.txt";
}

void GameLang::Init() {
    // In debug levels the built-in lists are used as they are, so that a tester sees the texts of
    // the build rather than whatever the device last downloaded.
    if (!ZorvanDebug::IsDebugBuild()) {
        try {
            const std::string path = FormatPath(LocalDicPathFormat(), EnumLangName(EnumLang));
            // An existing copy is kept even when DicFile differs, so texts downloaded earlier are
            // not overwritten.
            if (!std::filesystem::exists(path)) {
                ZorvanDebug::Log("Writing Dic File for the first time");
                engine::WriteFileAtomically(path, common::Cipher::Encrypt(DicFile));
            }
            LoadDicText(common::Cipher::Decrypt(ReadWholeFile(path)));
        } catch (const std::exception& e) {
            LogProblem(e.what());
        }
    }
    // Negating the scale is its own inverse, so a second Init would turn the objects back.
    for (engine::Transform* transform : MirrorObjects) {
        if (!transform)
            continue;
        glm::vec3 scale = transform->localScale();
        scale.x = -scale.x;
        transform->SetLocalScale(scale);
    }
    if (engine::World* world = engine::World::Current())
        ApplyToInterface(*world);
}

namespace {

// A template so that both overloads can pass their own container types. Widgets are changed in
// place.
template <class Labels, class Sprites, class Buttons>
int ApplyTo(const GameLang& lang, const Labels& labels, const Sprites& sprites, const Buttons& buttons) {
    int replaced = 0;
    for (engine::UILabel* label : labels) {
        if (std::optional<std::string> font = lang.ReplaceFont(label->font))
            label->font = *font;
        const std::string before = label->text;
        const LabelResult result = lang.ReplaceLabel(before);
        if (result.Align == LabelAlign::Left)
            label->alignment = engine::TextAlign::Left;
        else if (result.Align == LabelAlign::Right)
            label->alignment = engine::TextAlign::Right;
        // Only changed texts go through TextForDisplay and into the count; a label without a known
        // placeholder keeps its text.
        if (result.Text != before) {
            label->text = GameLang::TextForDisplay ? GameLang::TextForDisplay(result.Text) : result.Text;
            ++replaced;
        }
    }
    for (engine::UISprite* sprite : sprites)
        sprite->spriteName = lang.ReplaceSprite(sprite->spriteName);
    for (engine::UIButton* button : buttons) {
        ButtonSprites names{button->normalSprite, button->hoverSprite, button->pressedSprite,
                            button->disabledSprite};
        lang.ReplaceButtonSprites(names);
        button->normalSprite = names.Normal;
        button->hoverSprite = names.Hover;
        button->pressedSprite = names.Pressed;
        button->disabledSprite = names.Disabled;
    }
    return replaced;
}

} // namespace

int GameLang::ApplyToInterface(engine::World& world) const {
    return ApplyTo(*this, engine::UIKit::AllLabels(world), engine::UIKit::AllSprites(world),
                   engine::UIKit::AllButtons(world));
}

int GameLang::ApplyToInterface(engine::GameObject& root) const {
    return ApplyTo(*this, root.GetComponentsInChildren<engine::UILabel>(true),
                   root.GetComponentsInChildren<engine::UISprite>(true),
                   root.GetComponentsInChildren<engine::UIButton>(true));
}

bool GameLang::LoadDicText(std::string_view text) {
    const std::vector<std::string_view> lines = SplitLines(text);
    // Checked before any assignment, so a short text cannot replace just some of the lists.
    if (lines.size() <= 3)
        return false;
    std::vector<LangText>* lists[] = {&StTexts, &DyTexts, &DBTexts, &MissionScripts};
    for (std::size_t i = 0; i < 4; ++i) {
        try {
            *lists[i] = ParseList(lines[i]);
        } catch (const std::exception& e) {
            LogProblem("line " + std::to_string(i + 1) + " of the " + EnumLangName(EnumLang) +
                       " dictionary: " + e.what());
            return false;
        }
    }
    return true;
}

// Turns parser errors into runtime_error and names the zero-based entry in its own messages;
// LoadDicText adds the one-based line number when it logs them.
std::vector<LangText> GameLang::ParseList(std::string_view line) {
    nlohmann::json list;
    try {
        list = nlohmann::json::parse(line.begin(), line.end());
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(std::string("not JSON: ") + e.what());
    }
    if (!list.is_array())
        throw std::runtime_error("not a JSON array");
    std::vector<LangText> out;
    out.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        const nlohmann::json& item = list[i];
        const std::string where = "entry " + std::to_string(i) + ": ";
        if (!item.is_object())
            throw std::runtime_error(where + "not an object");
        const auto name = item.find("Name");
        if (name == item.end() || !name->is_string())
            throw std::runtime_error(where + "no text \"Name\"");
        LangText entry;
        entry.Name = name->get<std::string>();
        // A missing "Value" leaves the entry's value empty, which tr and db treat as untranslated.
        // A JSON null is rejected as not a text.
        const auto value = item.find("Value");
        if (value != item.end()) {
            if (!value->is_string())
                throw std::runtime_error(where + "\"Value\" of \"" + entry.Name + "\" is not a text");
            entry.Value = value->get<std::string>();
        }
        out.push_back(std::move(entry));
    }
    return out;
}

std::string GameLang::SerializeList(const std::vector<LangText>& list) {
    // The ordered type keeps "Name" before "Value". The compact dump() escapes line breaks inside
    // strings, so a list stays on one line, as LoadDicText needs.
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const LangText& entry : list)
        array.push_back({{"Name", entry.Name}, {"Value", entry.Value}});
    // Non-ASCII stays as UTF-8 so that translators can read the file.
    return array.dump();
}

std::string GameLang::SerializeDicText() const {
    return SerializeList(StTexts) + "\n" + SerializeList(DyTexts) + "\n" + SerializeList(DBTexts) + "\n" +
           SerializeList(MissionScripts);
}

void GameLang::SerialieDicFile(const std::filesystem::path& folder) const {
    engine::WriteFileAtomically(folder / FormatPath("Dic{0}.txt", EnumLangName(EnumLang)),
                                SerializeDicText());
}

// Cuts the text at the first '$' into a placeholder and an alignment word. "%gold%$Right" gives
// "%gold%" and "Right", thus Align Right in a right-to-left language and Left otherwise. The
// alignment applies even when no entry matches, and the text then keeps its suffix.
LabelResult GameLang::ReplaceLabel(std::string_view text) const {
    LabelResult result{std::string(text), LabelAlign::Unchanged};
    const auto dollar = text.find('$');
    const std::string_view head = text.substr(0, dollar);
    if (dollar != std::string_view::npos) {
        std::string_view suffix = text.substr(dollar + 1);
        // A second '$' ends the word, so "Right$x" still counts as "Right".
        suffix = suffix.substr(0, suffix.find('$'));
        const bool rtl = LangAlign == Alignment::RightToLeft;
        if (suffix == "Right")
            result.Align = rtl ? LabelAlign::Right : LabelAlign::Left;
        else if (suffix == "Left")
            result.Align = rtl ? LabelAlign::Left : LabelAlign::Right;
    }
    // At least two characters, so that a single "%" is not taken as both the opening and the
    // closing mark.
    if (head.size() >= 2 && head.front() == '%' && head.back() == '%') {
        for (const LangText& entry : StTexts) {
            if (entry.Name == head) {
                // An entry with an empty value blanks the label, unlike tr, which falls back to
                // the key text.
                result.Text = GameDic::ConvertLineBreaks(entry.Value);
                break;
            }
        }
    }
    return result;
}

std::vector<LabelResult> GameLang::ReplaceLabels(const std::vector<std::string>& texts) const {
    std::vector<LabelResult> out;
    out.reserve(texts.size());
    for (const std::string& text : texts)
        out.push_back(ReplaceLabel(text));
    return out;
}

std::string GameLang::ReplaceSprite(std::string_view spriteName) const {
    for (const LangText& entry : SpNames) {
        if (entry.Name == spriteName)
            return entry.Value;
    }
    return std::string(spriteName);
}

// Entries are compared with the current names, not the original ones: an entry from "a" to "b"
// followed by one from "b" to "c" turns Normal "a" into "c", where ReplaceSprite gives "b". The
// order of SpNames therefore matters.
void GameLang::ReplaceButtonSprites(ButtonSprites& button) const {
    for (const LangText& entry : SpNames) {
        if (entry.Name == button.Normal)
            button.Normal = entry.Value;
        if (entry.Name == button.Hover)
            button.Hover = entry.Value;
        if (entry.Name == button.Pressed)
            button.Pressed = entry.Value;
        // Once this matches, later entries no longer touch the other three names either.
        if (entry.Name == button.Disabled) {
            button.Disabled = entry.Value;
            break;
        }
    }
}

std::optional<std::string> GameLang::ReplaceFont(std::string_view srcFont) const {
    for (const LangFont& font : Fonts) {
        if (font.SrcFont == srcFont)
            return font.DesFont;
    }
    return std::nullopt;
}
