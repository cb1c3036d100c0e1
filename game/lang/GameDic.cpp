/*
 * Selects the store record and language at start, then answers text lookups from that choice. Init
 * settles Store first because its region and default language steer ChooseLang. Lang then points
 * at an object owned by Langs, so it must be reset whenever that entry is destroyed. Lookups scan
 * the chosen language's lists in order and take the first matching name.
 */
#include "game/lang/GameDic.h"

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/scene/GameObject.h"
#include "game/content/BuiltinContent.h"

void GameDic::Init() {
    const AppStore* chosen = nullptr;
    for (const AppStore& record : Stores) {
        if (record.EnumStore == EnumStoreSet)
            chosen = &record;
    }
    if (chosen) {
        Store = *chosen;
    } else {
        engine::Log::Error(std::string("No store record for ") + EnumStoreName(EnumStoreSet) +
                           ": using the build's settings");
        Store = AppStore::ForBuild(EnumStoreSet);
    }

    if (OnStoreSelected)
        OnStoreSelected(Store);

    // Hiding comes first so that an object listed by both the chosen record and another one ends
    // up shown.
    for (const AppStore& record : Stores) {
        for (engine::GameObject* object : record.ShowOnlyObjects) {
            if (object)
                object->SetActive(false);
        }
    }
    for (engine::GameObject* object : Store.ShowOnlyObjects) {
        if (object)
            object->SetActive(true);
    }

    // Must be filled before ChooseLang, which accepts a wanted language only if Langs holds it.
    if (Langs.empty())
        Langs = BuiltinLangs();
    std::string overrideLang, systemLang;
    // Iranian builds never look at the preferences.
    if (Store.Region == MarketRegion::World) {
        overrideLang = engine::Prefs::GetString(OverrideLangKey, "");
        systemLang = engine::Prefs::GetString(SystemLangKey, "");
    }
    const EnumLangs lang = ChooseLang(Store, overrideLang, systemLang);
    Lang = nullptr;
    for (const auto& candidate : Langs) {
        if (candidate && candidate->EnumLang == lang) {
            Lang = candidate.get();
            break;
        }
    }
    if (!Lang)
        engine::Log::Error(std::string("No dictionary for the language ") + EnumLangName(lang));
}

EnumLangs GameDic::ChooseLang(const AppStore& store, std::string_view overrideLang,
                              std::string_view systemLang) {
    if (store.Region != MarketRegion::World)
        return store.DefaultEnumLang;
    // A non-empty override hides the system language even when it is unusable: override "xx" with
    // system "fa" gives the store's default, not a second try with "fa". Two empty strings match
    // no code and also give the default.
    const std::string_view wanted = overrideLang.empty() ? systemLang : overrideLang;
    const auto lang = EnumLangFromName(wanted);
    return lang && DicAvailable(*lang) ? *lang : store.DefaultEnumLang;
}

bool GameDic::DicAvailable(EnumLangs canLang) {
    for (const auto& lang : Langs) {
        if (lang && lang->EnumLang == canLang)
            return true;
    }
    return false;
}

std::vector<std::unique_ptr<GameLang>> GameDic::BuiltinLangs() {
    std::vector<std::unique_ptr<GameLang>> langs;
    langs.push_back(
        std::make_unique<GameLang>(EnumLangs::fa, Alignment::RightToLeft, std::string(BuiltinDicfa())));
    // Persian labels draw with the Naskh faces.
    langs.back()->Fonts = {{"Sans", "Persian"}, {"SansBold", "PersianBold"}};
    // Added after the fonts are set, since back() must still be the fa entry there.
    langs.push_back(
        std::make_unique<GameLang>(EnumLangs::en, Alignment::LeftToRight, std::string(BuiltinDicen())));
    return langs;
}

void GameDic::ResetToBuildDefaults() {
    EnumStoreSet = AppStore::BuildStore();
    Stores = AppStore::BuildRecords();
    Langs.clear();
    Store = AppStore::ForBuild(EnumStoreSet);
    // Cleared because a language chosen earlier may have been destroyed with Langs above.
    Lang = nullptr;
}

std::string GameDic::ConvertLineBreaks(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        // The length check keeps a lone backslash at the end of the text as it is.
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
    // A key out of range has an empty name and so gives "%%" unless DyTexts translates that.
    std::string keyText = "%" + std::string(DicName(key)) + "%";
    for (const LangText& entry : Lang->DyTexts) {
        if (entry.Name == keyText)
            return entry.Value.empty() ? keyText : ConvertLineBreaks(entry.Value);
    }
    return keyText;
}
