#include "game/lang/GameDic.h"

const char* EnumLangName(EnumLangs lang) {
    static const char* const names[] = {"fa", "ar", "en", "fr", "it", "es", "gr", "jp", "ch", "ru"};
    auto i = static_cast<int>(lang);
    return i >= 0 && i < 10 ? names[i] : "";
}

void GameDic::Init() {
    static GameLang english;
    if (!Lang)
        Lang = &english;
}

std::string GameDic::ConvertLineBreaks(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size() && value[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += value[i];
        }
    }
    return out;
}

std::string GameDic::db(std::string_view str) {
    if (!Lang)
        return {};
    for (const LangText& entry : Lang->DBTexts) {
        if (entry.Name == str)
            return entry.Value.empty() ? std::string(str) : ConvertLineBreaks(entry.Value);
    }
    return std::string(str);
}

std::string GameDic::tr(Dic key) {
    if (!Lang)
        return {};
    std::string keyText = "%" + std::string(DicName(key)) + "%";
    for (const LangText& entry : Lang->DyTexts) {
        if (entry.Name == keyText)
            return entry.Value.empty() ? keyText : ConvertLineBreaks(entry.Value);
    }
    return keyText;
}
