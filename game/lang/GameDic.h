// The dictionary: picks the language and serves translated texts. `db`
// translates texts that come from the game database.
#pragma once

#include "game/lang/Dic.h"
#include "game/lang/GameLang.h"

#include <string>
#include <string_view>

class GameDic {
public:
    // The chosen language, or none before the dictionary has been initialised.
    static inline GameLang* Lang = nullptr;

    // Chooses the language at start. Until the dictionary files are loaded,
    // the built-in English language is used: texts show as written.
    static void Init();

    // A game message: its translation, or the key text ("%sys_ok%") when the
    // language lacks it; the empty text while no language is chosen.
    static std::string tr(Dic key);

    // Database text: its translation when the language knows it, the text
    // itself otherwise; the empty text while no language is chosen.
    static std::string db(std::string_view str);

    // Turns every backslash + "n" pair into a line break.
    static std::string ConvertLineBreaks(std::string_view value);
};
