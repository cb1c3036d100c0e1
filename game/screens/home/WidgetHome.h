// The home screen of the garage: the player (name, trophies, level, distance), the current
// bike (name, class, distance, oil and tyre condition), the upgrade tab's frame, the count-down
// to the special prize, and the ways on: race, the fill popups, the video reward and the free
// gold. Its four containers slide in from the screen's edges with its show value; the left
// panel folds away to reveal the screenshot button.
//
// A bike_id outside the tables shows "-" for the bike and disables the fill buttons (logged);
// the stored value is never rewritten here. Conditions show clamped to 0..100 %.
#pragma once

#include "game/menus/MenuWidget.h"

#include <array>
#include <filesystem>
#include <functional>
#include <glm/vec4.hpp>
#include <limits>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class UIButton;
class UILabel;
class UIProgressBar;
class UISprite;
class UIWidget;
} // namespace engine

class WidgetHome : public engine::ComponentT<WidgetHome, MenuWidget> {
public:
    // Tabs.
    engine::UIButton *btnTopTabProp = nullptr, *btnTopTabUpgrade = nullptr;
    engine::GameObject *objTabProps = nullptr, *objTabUpgrade = nullptr;
    // Left panel.
    engine::UIButton* btnShowHide = nullptr;
    engine::UILabel* lblShowHide = nullptr;
    engine::UISprite* iconShowHide = nullptr; // the arrow as drawn
    engine::UIButton* btnScreeenshot = nullptr;
    bool IsLeftContainerClosed = false;
    float LeftContainerMargin = 0.0f;
    int InitValueLeftClosed = 20;
    // Screenshot.
    engine::GameObject* Logo = nullptr;
    // Shown by the request layer while an answer from support waits to be read.
    engine::GameObject* NewSupportMessage = nullptr;
    // Player.
    engine::UILabel *lblClientName = nullptr, *lblScore = nullptr, *lblLevel = nullptr, *lblMilage = nullptr;
    engine::UIProgressBar* prgScore = nullptr;
    // Current bike.
    engine::UILabel *lblBikeName = nullptr, *lblBikeMilage = nullptr, *lblOilCondition = nullptr,
                    *lblTireCondition = nullptr;
    engine::UIProgressBar *prgOilCondition = nullptr, *prgOilCondition2 = nullptr,
                          *prgTireCondition = nullptr, *prgTireCondition2 = nullptr;
    engine::UILabel *lblClass = nullptr, *lblClassName = nullptr;
    engine::UISprite* iconClassBack = nullptr;
    std::array<glm::vec4, 5> ClassColors = {
        glm::vec4{0.55f, 0.78f, 0.31f, 1.0f}, glm::vec4{0.25f, 0.62f, 0.95f, 1.0f},
        glm::vec4{0.72f, 0.42f, 0.95f, 1.0f}, glm::vec4{1.0f, 0.6f, 0.15f, 1.0f},
        glm::vec4{0.93f, 0.26f, 0.21f, 1.0f}};
    engine::UIButton *btnFillEngine = nullptr, *btnFillTyre = nullptr;
    // Upgrade tab (its four upgrade containers come with the garage).
    engine::UILabel *lblSpeedLvl = nullptr, *lblTorqueLvl = nullptr, *lblControlLvl = nullptr,
                    *lblBrakeLvl = nullptr;
    engine::UIProgressBar* prgUpgrade = nullptr;
    // Special prize.
    engine::GameObject* iconPizeHollow = nullptr;
    engine::UIWidget* btnSpecialPrize = nullptr;
    engine::UILabel* lblPrizeTimer = nullptr;
    // Layout.
    engine::UIWidget *TopContainer = nullptr, *LeftContainer = nullptr, *RightContainer = nullptr,
                     *BottomContainer = nullptr;
    int InitValueTop = 0, InitValueLeft = 0, InitValueRight = 0, InitValueBottom = 0;
    bool UnitInKMH = true;

    // Writes the current frame to a PNG; true when the file was written. Installed by the
    // window; unset, screenshots fail (with a toast).
    static inline std::function<bool(const std::string& path)> CaptureScreen;
    // The folder screenshots go to: "Screenshots" inside the persistent data folder.
    static std::filesystem::path ScreenshotFolder();
    // "Screenshot-{time}.png" in `folder`, or "-2", "-3", ... before ".png" when taken.
    static std::filesystem::path ScreenshotPath(const std::filesystem::path& folder, int time);

    void SetData(const std::string& serializedData) override;
    void UpdateGUIInfo() override;
    void btnTabProps_Clicked();
    void btnTabUpgrade_Clicked();
    void btnCloseLeftContainer_Clicked();
    void btnRace_Clicked();
    void btnFillEngine_Clicked();
    void btnFillTyre_Clicked();
    void btnShowVideoReward_Clicked();
    void btnFreeGold_Clicked();
    void btnScreenshot_Clicked() { TakeScreenshot(); }
    // The screenshot routine: the interface hidden, the capture 0.1 s later, the interface back
    // 1 s after that, whatever happened.
    void TakeScreenshot();
    bool TakingScreenshot() const { return m_shooting; }
    // The last screenshot written ("" before one, or after a failure).
    const std::string& LastScreenshot() const { return m_lastShot; }

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    void ShowPanelArrow();
    void ScreenshotCapture();
    void ScreenshotRestore();
    // The current bike's row and record exist.
    bool BikeKnown() const;
    bool m_shooting = false;
    bool m_rtl = false; // the screen is mirrored for a right-to-left language
    // Right to left: the side containers reflected about the screen's centre line (their own
    // inverse; Update writes their slides left to right in between).
    void ReflectSideContainers();
    float m_savedTurn = 0.0f;
    bool m_hadTurn = false;
    std::string m_lastShot;
    std::vector<engine::GameObject*> m_hiddenChrome;       // the bars the screenshot took away
    int m_loggedBadBike = std::numeric_limits<int>::min(); // the bad bike_id logged last
};
