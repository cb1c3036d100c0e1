// One supported language: its dictionary lists and layout direction. Loading
// the dictionary files, mirroring and font swaps come with the menus.
#pragma once

#include "game/lang/LangText.h"

#include <vector>

enum class EnumLangs { fa = 0, ar = 1, en = 2, fr = 3, it = 4, es = 5, gr = 6, jp = 7, ch = 8, ru = 9 };
enum class Alignment { LeftToRight = 0, RightToLeft = 1 };

const char* EnumLangName(EnumLangs lang);

class GameLang {
public:
    EnumLangs EnumLang = EnumLangs::en;
    Alignment LangAlign = Alignment::LeftToRight;
    std::vector<LangText> StTexts;
    std::vector<LangText> DyTexts;
    std::vector<LangText> DBTexts;
    std::vector<LangText> SpNames;
    std::vector<LangText> MissionScripts;
};
