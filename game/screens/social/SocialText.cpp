/*
 * Looks up a text by its placeholder name; Format inserts the value first and shapes last, so the
 * value is shaped together with its sentence.
 */
#include "game/screens/social/SocialText.h"

#include "game/core/NumberFormat.h"
#include "game/lang/GameDic.h"
#include "game/lang/GameLang.h"
#include "game/menus/GUIManager.h"

namespace SocialText {

std::string Placeholder(const std::string& name) {
    std::string key = "%" + name + "%";
    // Without a language the key comes back with its percent signs, such as "%leaderboard_level%".
    if (!GameDic::Lang)
        return key;
    return GameDic::Lang->ReplaceLabel(key).Text;
}

std::string Format(const std::string& name, const std::string& value) {
    return GUIManager::LangFix(NumberFormat::Substitute(Placeholder(name), {value}));
}

} // namespace SocialText
