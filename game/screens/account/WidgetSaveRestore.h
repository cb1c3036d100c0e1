// The save and restore popup: the player's save code (copied to the clipboard on request) and
// a field for the code of another profile. A well-formed code is restored only after a second
// page has shown what will be replaced, the current save code first, so the player can write it
// down; the request then closes the popup and says how it went.
#pragma once

#include "game/menus/FadingWidget.h"
#include "game/net/AccountInput.h"

#include <optional>

namespace engine {
class GameObject;
class UILabel;
} // namespace engine
class GUIInput;

class WidgetSaveRestore : public engine::ComponentT<WidgetSaveRestore, FadingWidget> {
public:
    engine::UILabel* lblUserIDSave = nullptr; // the own save code
    GUIInput* lblUserIDRestore = nullptr;     // the typed code
    engine::GameObject *objMainPage = nullptr, *objConfirmPage = nullptr;
    engine::UILabel* lblConfirm = nullptr;

    void SetData(const std::string& serializedData) override;
    void btnCopy_Clicked();
    void btnRestore_Clicked();
    void btnConfirmRestore_Clicked();
    void btnCancelRestore_Clicked();

    static WidgetSaveRestore* Build(engine::GameObject& root);

protected:
    void Awake() override;

private:
    void ShowConfirmation(bool shown);
    std::optional<RestoreCode> m_pending; // the code the confirmation page asks about
};
