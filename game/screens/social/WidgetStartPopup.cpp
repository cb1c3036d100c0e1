/*
 * Shows the active events as a list of titles and presents the selected one. Awake collects the
 * title buttons and wires the clicks; SetData fills the titles and selects the first event. Each
 * selection goes through ShowEvent, which copies the event into CurrentEvent, sets the picture and
 * highlight, and shows the button group for its type. The action button later works from that
 * copy. ShowEvent also sets DesIndicatorY, the height towards which Update slides the marker frame
 * by frame. CurrentIndex must be set before ShowEvent, which reads it to find the selected button.
 */
#include "game/screens/social/WidgetStartPopup.h"

#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"
#include "engine/ui/UIWidget.h"
#include "game/analytics/ZorvanDebug.h"
#include "game/db/CommonDB.h"
#include "game/events/EventAction.h"
#include "game/events/EventManager.h"
#include "game/host/AndroidPlugin.h"
#include "game/menus/GUIManager.h"
#include "game/menus/GameColors.h"
#include "game/menus/MenuFind.h"
#include "game/screens/missions/ScreenMirror.h"
#include "game/screens/social/GUIEventButton.h"

#include <algorithm>

namespace {

// The widths of the button groups: the group is kept inside the picture wherever the event asks
// for it.
float GroupWidth(const engine::GameObject* group) {
    // Distance between the side anchors' offsets: left -120 and right 120 give 240. A missing
    // group or widget counts as 0.
    const auto* w = group ? group->GetComponent<engine::UIWidget>() : nullptr;
    return w ? w->rightAnchor.absolute - w->leftAnchor.absolute : 0.0f;
}

// Measures the parent of the button holder. The 0 returned without a parent widget leaves no room
// in ShowEvent, which then centres the buttons.
float PictureWidth(const engine::GameObject* buttons) {
    const engine::Transform* parent = buttons ? buttons->transform().parent() : nullptr;
    const auto* w = parent ? parent->gameObject().GetComponent<engine::UIWidget>() : nullptr;
    return w ? w->cached().ownRect.width() : 0.0f;
}

// The height of a widget's middle over its parent's anchor line (the list's rows share one).
float CentreY(const engine::GameObject& go) {
    const auto* w = go.GetComponent<engine::UIWidget>();
    return w ? (w->bottomAnchor.absolute + w->topAnchor.absolute) / 2.0f : 0.0f;
}

} // namespace

void WidgetStartPopup::Awake() {
    FadingWidget::Awake();
    engine::GameObject& root = gameObject();
    LblTitle = MenuFind::Get<engine::UILabel>(root, "LblTitle");
    TexBackground = MenuFind::Get<engine::UITexture>(root, "TexBackground");
    transButtons = MenuFind::Child(root, "transButtons");
    lblOneButton = MenuFind::Get<engine::UILabel>(root, "lblOneButton");
    ObjOneButton = MenuFind::Child(root, "ObjOneButton");
    ObjGiftCode = MenuFind::Child(root, "ObjGiftCode");
    ObjRateUs = MenuFind::Child(root, "ObjRateUs");
    ObjUpgrade = MenuFind::Child(root, "ObjUpgrade");
    Indicator = MenuFind::Get<engine::UIWidget>(root, "Indicator");
    // The marker points from the list to the picture.
    if (auto* arrow = MenuFind::Get<engine::UISprite>(root, "Indicator");
        arrow && ScreenMirror::RightToLeft())
        arrow->flip = engine::UIFlip::Horizontal;
    // In Persian the list stands on the right and the buttons read from the right.
    if (engine::GameObject* panel = MenuFind::Child(root, "Panel"))
        ScreenMirror::MirrorForReading(*panel);
    // Buttons are found by number from EventButton0 up, and the first missing number ends the
    // list, so a gap in the layout hides the later ones from this code.
    for (int i = 0;; ++i) {
        engine::GameObject* go = MenuFind::Child(root, "EventButton" + std::to_string(i));
        if (!go)
            break;
        auto& button = go->AddComponent<GUIEventButton>();
        button.Index = i;
        button.Popup = this;
        EventButtons.push_back(&button);
    }
    if (!EventButtons.empty())
        DesIndicatorY = CentreY(EventButtons.front()->gameObject());
    // Keeps the layout's height, because ShowEvent rewrites the whole position and takes just x
    // from the event.
    if (transButtons)
        m_buttonsY = transButtons->transform().localPosition().y;
    MenuFind::OnClick(root, "btnOneButton", [this] { btnOneButton_Clicked(); });
    // Shares the one-button handler, which acts on whatever CurrentEvent holds.
    MenuFind::OnClick(root, "btnUpgrade", [this] { btnOneButton_Clicked(); });
    MenuFind::OnClick(root, "btnChannel", [this] { btnTelegram_Clicked(); });
    MenuFind::OnClick(root, "btnRedeem", [this] { btnRedeem_Clicked(); });
    MenuFind::OnClick(root, "btnRateUs", [this] { btnRateUs_Clicked(); });
    MenuFind::OnClick(root, "btnNotRateUs", [this] { btnNotRateUs_Clicked(); });
    MenuFind::OnClick(root, "btnClose", [] { GUIManager::GoBacK(); });
}

// Returns copies, cut to the number of title buttons: five active events and three buttons give
// the first three. Without an event manager the list is empty.
std::vector<GameEvent> WidgetStartPopup::Events() const {
    if (!EventManager::Me)
        return {};
    const std::vector<GameEvent>& all = EventManager::Me->ActiveGameEvents;
    return {all.begin(),
            all.begin() + static_cast<std::ptrdiff_t>(std::min(all.size(), EventButtons.size()))};
}

// Rows past the shown count are hidden. The loop indexes the active events directly, so it relies
// on ShownEvents never returning more than there are. With none to show, ShowEvent isn't called
// and CurrentEvent keeps its former value.
void WidgetStartPopup::SetData(const std::string& serializedData) {
    FadingWidget::SetData(serializedData);
    const std::size_t shown =
        EventManager::Me ? EventAction::ShownEvents(EventManager::Me->ActiveGameEvents, EventButtons.size())
                         : 0;
    for (std::size_t i = 0; i < EventButtons.size(); ++i) {
        GUIEventButton* button = EventButtons[i];
        button->gameObject().SetActive(i < shown);
        button->Index = static_cast<int>(i);
        if (i < shown && button->lblText)
            button->lblText->text = GUIManager::LangFix(EventManager::Me->ActiveGameEvents[i].Title);
    }
    CurrentIndex = 0;
    if (shown > 0)
        ShowEvent(EventManager::Me->ActiveGameEvents.front());
}

void WidgetStartPopup::btnEvent_Clicked(int index) {
    const std::vector<GameEvent> events = Events();
    // Drops a click whose event is no longer in the list, leaving the current selection as it is.
    if (index < 0 || index >= static_cast<int>(events.size()))
        return;
    CurrentIndex = index;
    ShowEvent(events[static_cast<std::size_t>(index)]);
}

void WidgetStartPopup::ShowEvent(const GameEvent& ev) {
    // A copy is needed because ev may refer to a temporary list, as in btnEvent_Clicked, while the
    // action button reads the event later.
    CurrentEvent = ev;
    if (TexBackground) {
        const EventTexture& image = ev.Image;
        // The pixels are used when the buffer holds at least four bytes per pixel, so a 64 x 32
        // picture needs 8192. Otherwise the texture becomes null, which also removes the previous
        // event's picture.
        TexBackground->texture =
            image.Width > 0 && image.Height > 0 &&
                    image.Rgba.size() >= static_cast<std::size_t>(image.Width) * image.Height * 4
                ? engine::Texture::FromRGBA(image.Width, image.Height,
                                            std::vector<std::uint8_t>(image.Rgba.begin(), image.Rgba.end()),
                                            "event " + ev.Picture)
                : nullptr;
    }
    const GameColors* colours = GameColors::Me;
    for (GUIEventButton* button : EventButtons) {
        if (!button->button)
            continue;
        const bool selected = button->Index == CurrentIndex;
        button->button->defaultColor = selected ? (colours ? colours->ButtonToggled : glm::vec4(1.0f))
                                                : (colours ? colours->ButtonDefault : glm::vec4(1.0f));
        // The selected title stands out whatever the palette says.
        button->button->normalSprite = selected ? "Button Accent Normal" : "Button Normal";
        button->button->hoverSprite = selected ? "Button Accent Hover" : "Button Hover";
        // Sets just the target; Update does the moving.
        if (selected)
            DesIndicatorY = CentreY(button->gameObject());
    }
    // All groups are hidden first, so an event of a type not matched below shows no buttons.
    for (engine::GameObject* group : {ObjOneButton, ObjUpgrade, ObjGiftCode, ObjRateUs})
        if (group)
            group->SetActive(false);
    engine::GameObject* shown = nullptr;
    if (ev.Type == "Cafe" || ev.Type == "Telegram" || ev.Type == "Website") {
        shown = ObjOneButton;
        if (lblOneButton)
            lblOneButton->text = GUIManager::LangFix(ev.ButtonText);
    } else if (ev.Type == "Upgrade") {
        shown = ObjUpgrade;
    } else if (ev.Type == "GiftCode") {
        shown = ObjGiftCode;
    } else if (ev.Type == "RateUs") {
        shown = ObjRateUs;
    }
    if (shown)
        shown->SetActive(true);
    if (transButtons) {
        // The position is the server's: kept inside the picture.
        const float room = std::max(0.0f, (PictureWidth(transButtons) - GroupWidth(shown)) / 2.0f - 10.0f);
        // A 600 wide picture and a 200 wide group leave room for 190 either side, so a requested
        // 250 becomes 190. A group too wide for the picture gets room 0 and sits at the centre.
        // The range is symmetric, so negating x for right-to-left keeps it within bounds.
        float x = std::clamp(static_cast<float>(ev.ButtonPosX), -room, room);
        if (ScreenMirror::RightToLeft())
            x = -x;
        transButtons->transform().SetLocalPosition({x, m_buttonsY, 0.0f});
    }
    ZorvanDebug::Log("Showing Event : " + ev.Type);
}

void WidgetStartPopup::btnOneButton_Clicked() {
    EventAction::RunOneButton(CurrentEvent);
}

void WidgetStartPopup::btnTelegram_Clicked() {
    // Any channel value other than exactly "Instagram" opens Telegram.
    if (CommonDB::GiftChannel == "Instagram")
        AndroidPlugin::ShowInstagramChannel();
    else
        AndroidPlugin::ShowTelegramChannel();
}

void WidgetStartPopup::btnRedeem_Clicked() {
    GUIManager::GoBacK();
    GUIManager::ShowPopupMessage(POPUP::GiftCode, "");
}

void WidgetStartPopup::btnRateUs_Clicked() {
    EventAction::RateUs(true);
    GUIManager::GoBacK();
}

void WidgetStartPopup::btnNotRateUs_Clicked() {
    EventAction::RateUs(false);
    GUIManager::GoBacK();
}

void WidgetStartPopup::Update() {
    FadingWidget::Update();
    if (!Indicator)
        return;
    const float y = CentreY(Indicator->gameObject());
    // Covers a share of the remaining distance, so the marker slows as it arrives: at 0.016 s a
    // frame, 100 units shrink by 16, then by 13.44. The clamp makes a frame of 0.1 s or longer
    // land on the target instead of passing it.
    const float step = (DesIndicatorY - y) * std::clamp(MenuWidget::RealDeltaTime() * 10.0f, 0.0f, 1.0f);
    // Both anchors move by the same step, which keeps the marker's height.
    Indicator->bottomAnchor.absolute += step;
    Indicator->topAnchor.absolute += step;
}
