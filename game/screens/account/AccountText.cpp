/*
 * Looks up dictionary text by name and fills in its values; Shown and Toast both start from Raw.
 */
#include "game/screens/account/AccountText.h"

#include "game/lang/GameDic.h"
#include "game/menus/GUIManager.h"
#include "game/menus/MenuText.h"
#include "game/net/NetUI.h"

namespace AccountText {

std::string Raw(const std::string& name) {
    std::string placeholder = "%" + name + "%";
    // Without a dictionary the name stays visible: Raw("Ok") gives "%Ok%".
    if (!GameDic::Lang)
        return placeholder;
    return GameDic::Lang->ReplaceLabel(placeholder).Text;
}

std::string Shown(const std::string& name, const std::vector<std::string>& values) {
    return GUIManager::LangFix(MenuText::Format(Raw(name), values));
}

void Toast(const std::string& name, const std::vector<std::string>& values) {
    // The requests' toast: shaped there, and logged the same way.
    const std::string text = MenuText::Format(Raw(name), values);
    // Only the fallback applies LangFix, because the hook does its own shaping and would otherwise
    // shape the text twice.
    if (NetUI::ShowToast)
        NetUI::ShowToast(text);
    else
        GUIManager::ShowToast(GUIManager::LangFix(text), 2.0f);
}

} // namespace AccountText
