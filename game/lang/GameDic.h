// The dictionary: picks the store record and the language at start, and
// serves translated texts. `tr` translates the game's own messages, `db`
// texts that come from the game database.
#pragma once

#include "game/lang/AppStore.h"
#include "game/lang/Dic.h"
#include "game/lang/GameLang.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class GameDic {
public:
    // The store this build is for (the MC_STORE build setting).
    static inline EnumStores EnumStoreSet = AppStore::BuildStore();
    // The store records of this build.
    static inline std::vector<AppStore> Stores = AppStore::BuildRecords();
    // The supported languages. Init fills it with the built-in languages (BuiltinLangs) when empty.
    static inline std::vector<std::unique_ptr<GameLang>> Langs;

    // The chosen store record (a copy, so that it outlives changes to Stores).
    static inline AppStore Store = AppStore::ForBuild(AppStore::BuildStore());
    // The chosen language, or none: then `tr` and `db` give empty texts.
    static inline GameLang* Lang = nullptr;

    // Installed by the transport to take the chosen record's server settings (ProjectName, PortNo,
    // IpAddress, Website). Nothing is copied while it is empty.
    static inline std::function<void(const AppStore&)> OnStoreSelected;

    static constexpr const char* OverrideLangKey = "override_lang";
    static constexpr const char* SystemLangKey = "system_lang";

    // At start, before any text is shown: Store = the last record of Stores for EnumStoreSet (when
    // there is none, the build's own settings for that store, with an error logged); its server
    // settings go to OnStoreSelected; every record's ShowOnlyObjects are hidden, then the chosen
    // record's shown; Lang = the first of Langs for ChooseLang with the preferences
    // "override_lang" and "system_lang", or none.
    static void Init();

    // The language for a store record: its default; in region World the override when not empty,
    // else the system language, if that is an exact language code that DicAvailable accepts. In
    // region Iran always the default.
    static EnumLangs ChooseLang(const AppStore& store, std::string_view overrideLang,
                                std::string_view systemLang);

    // Whether Langs holds that language.
    static bool DicAvailable(EnumLangs canLang);

    // A game message: its translation, or the key text ("%sys_ok%") when the
    // language lacks it; the empty text while no language is chosen.
    static std::string tr(Dic key);

    // Database text: its translation when the language knows it, the text
    // itself otherwise; the empty text while no language is chosen.
    static std::string db(std::string_view str);

    // Turns every backslash + "n" pair into a line break.
    static std::string ConvertLineBreaks(std::string_view value);

    // The languages built into the app: fa (right to left) and en, each with its dictionary file.
    static std::vector<std::unique_ptr<GameLang>> BuiltinLangs();

    // Back to the build's records, the built-in languages (rebuilt at the next Init) and no choice;
    // OnStoreSelected is left as it is (tests).
    static void ResetToBuildDefaults();
};
