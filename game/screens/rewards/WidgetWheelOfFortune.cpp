/*
 * Drives a prize wheel through four stages: offering a video, holding an earned spin, spinning,
 * and waiting for the next video. A watched video is saved first and only then reported to the
 * live popup through Me, so the spin survives even if no popup exists. SpinTheWheel picks and
 * credits the section at once, and Update then plays an animation that ends on that section.
 * SetData works out the stage again from the saved flag and the waiting time, while UpdateGUIInfo
 * turns the stage into visible objects.
 */
#include "game/screens/rewards/WidgetWheelOfFortune.h"

#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "game/ads/VideoADManager.h"
#include "game/analytics/ZorvanAnalytics.h"
#include "game/analytics/ZorvanDebug.h"
#include "game/db/CommonDB.h"
#include "game/flow/GameManager.h"
#include "game/menus/GUIManager.h"
#include "game/menus/MenuFind.h"
#include "game/menus/MenuLayouts.h"
#include "game/menus/MenuScreens.h"
#include "game/net/PacketManager.h"
#include "game/profile/GameClient.h"
#include "game/screens/garage/ScreenBits.h"
#include "game/screens/rewards/GUISpinWheelContainer.h"
#include "game/screens/rewards/RewardRules.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

using namespace ScreenBits;

namespace {

constexpr float FaceRadius = 124.0f; // from the wheel's centre to a face's centre, pixels

// Without a client the trophies count as 0, so the multiplier is that of the level for 0 trophies.
float Multiplier() {
    const GameClient* client = GameManager::Client.get();
    return CommonDB::LevelADPrizeMltplyr(CommonDB::ScoreToLevel(client ? client->trophy.Get() : 0));
}

} // namespace

void WidgetWheelOfFortune::Register() {
    MenuScreens::SetPopup(POPUP::VideoReward, [](engine::GameObject& root) -> MenuWidget* {
        engine::GameObject& object = MenuLayouts::Build("videoreward", root);
        auto& w = object.AddComponent<WidgetWheelOfFortune>();
        MenuFind::OnClick(object, "btnClose", [] { GUIManager::GoBacK(); });
        MenuFind::OnClick(object, "btnMain", [&w] { w.BtnMain_Clicked(); });
        return &w;
    });
    VideoADManager::OnWheelVideoWatched = [] {
        RecordWatchedVideo();
        if (Me)
            Me->AdShowedSuccessfullty();
    };
}

void WidgetWheelOfFortune::RecordWatchedVideo() {
    engine::Prefs::SetInt(ReadyToSpinKey, 1);
    engine::Prefs::Flush();
}

void WidgetWheelOfFortune::Awake() {
    FadingWidget::Awake();
    Me = this;
    engine::GameObject& root = gameObject();
    lblTestMode = MenuFind::Get<engine::UILabel>(root, "lblTestMode");
    lblTime = MenuFind::Get<engine::UILabel>(root, "lblTime");
    btnMain = MenuFind::Get<engine::UIButton>(root, "btnMain");
    objWinPrize = MenuFind::Child(root, "objWinPrize");
    objComebakLater = MenuFind::Child(root, "objComebakLater");
    objView = MenuFind::Child(root, "objView");
    objSpin = MenuFind::Child(root, "objSpin");
    objOK = MenuFind::Child(root, "objOK");
    objPrizeParticle = MenuFind::Child(root, "objPrizeParticle");
    Spinner = MenuFind::Get<engine::UISprite>(root, "Spinner");
    Hollow = MenuFind::Get<engine::UISprite>(root, "Hollow");
    SpinWheelcontainers.clear();
    if (Spinner) {
        // Faces are read as Section0, Section1 and so on up to the first missing name, so a gap in
        // the numbering hides the faces after it.
        for (int i = 0;; ++i) {
            engine::GameObject* face = MenuFind::Child(Spinner->gameObject(), "Section" + std::to_string(i));
            if (!face)
                break;
            auto& container = face->AddComponent<GUISpinWheelContainer>();
            container.Bind();
            SpinWheelcontainers.push_back(&container);
        }
    }
    // The wheel cannot pay a section it has no face for, nor show a face no section pays.
    SectionCnt = std::min(static_cast<int>(SpinWheelcontainers.size()),
                          static_cast<int>(CommonDB::WOFSections.size()));
    PlaceFaces();
}

void WidgetWheelOfFortune::OnDestroy() {
    // Another instance may have taken over Me by now, and its pointer must not be cleared.
    if (Me == this)
        Me = nullptr;
}

void WidgetWheelOfFortune::PlaceFaces() {
    for (std::size_t i = 0; i < SpinWheelcontainers.size(); ++i) {
        engine::GameObject& face = SpinWheelcontainers[i]->gameObject();
        const bool used = static_cast<int>(i) < SectionCnt;
        face.SetActive(used);
        if (!used)
            continue;
        // Section i sits i sections clockwise from the top, facing outwards.
        const float a = glm::radians(360.0f / static_cast<float>(SectionCnt) * static_cast<float>(i));
        // With 8 sections, section 2 has an angle of 90 degrees, which puts it at x = 124, y = 0,
        // on the right. The rotation is negative because positive angles about z turn
        // counter-clockwise.
        face.transform().SetLocalPosition({FaceRadius * std::sin(a), FaceRadius * std::cos(a), 0.0f});
        face.transform().SetLocalRotation(glm::angleAxis(-a, glm::vec3(0, 0, 1)));
    }
}

float WidgetWheelOfFortune::WheelAngle() const {
    if (!Spinner)
        return 0;
    const glm::quat q = Spinner->gameObject().transform().localRotation();
    // For a rotation purely about z, the quaternion holds sin and cos of half the angle in z and
    // w, hence the doubling. This holds only while the wheel is not tilted about another axis.
    return glm::degrees(2.0f * std::atan2(q.z, q.w));
}

void WidgetWheelOfFortune::SetWheelAngle(float degrees) {
    if (Spinner)
        Spinner->gameObject().transform().SetLocalRotation(
            glm::angleAxis(glm::radians(std::fmod(degrees, 360.0f)), glm::vec3(0, 0, 1)));
}

void WidgetWheelOfFortune::SetData(const std::string& serializedData) {
    FadingWidget::SetData(serializedData);
    Me = this;
    Active(lblTestMode, VideoADManager::TestModeLabel());
    Active(objPrizeParticle, false); // the win's flash, not shown on reopening
    const GameClient* client = GameManager::Client.get();
    // The order matters: a saved spin wins over the waiting time, so a player who already watched
    // a video is never made to wait for it. While time remains, a wheel in motion keeps spinning
    // and the other stages go to WheelSpinned. Once the time is over, WheelSpinned returns to
    // ReadyToView.
    if (engine::Prefs::GetInt(ReadyToSpinKey, 0) == 1)
        Stage = STAGE::ReadyToSpin;
    else if (client && client->nxt_vid_time.Get() - GameManager::CurrentTimeRough() > 0)
        Stage = Stage == STAGE::Spinning ? STAGE::Spinning : STAGE::WheelSpinned;
    else if (Stage == STAGE::WheelSpinned)
        Stage = STAGE::ReadyToView;
    const float m = Multiplier();
    // Repeated at each showing because the multiplier follows the player's level, which may have
    // changed.
    for (int i = 0; i < SectionCnt; ++i)
        SpinWheelcontainers[static_cast<std::size_t>(i)]->Show(i, m);
    UpdateGUIInfo();
}

void WidgetWheelOfFortune::UpdateGUIInfo() {
    const bool view = Stage == STAGE::ReadyToView,
               spin = Stage == STAGE::ReadyToSpin || Stage == STAGE::Spinning;
    const bool done = Stage == STAGE::WheelSpinned;
    Active(objWinPrize, !done);
    Active(objComebakLater, done);
    Active(objView, view);
    Active(objSpin, spin);
    Active(objOK, done);
    Active(Hollow, view || Stage == STAGE::ReadyToSpin);
    // Only the text follows the countdown here. The stage leaves WheelSpinned when SetData runs
    // again, not when the time reaches zero.
    if (done) {
        const GameClient* client = GameManager::Client.get();
        const int left = client ? client->nxt_vid_time.Get() - GameManager::CurrentTimeRough() : 0;
        Text(lblTime, RewardRules::WaitText(left, Tr(Dic::ready)));
    }
    if (btnMain)
        btnMain->SetIsEnabled(Stage != STAGE::Spinning && SectionCnt > 0);
}

void WidgetWheelOfFortune::BtnMain_Clicked() {
    switch (Stage) {
    case STAGE::WheelSpinned:
        GUIManager::GoBacK();
        break;
    case STAGE::ReadyToSpin:
        SpinTheWheel();
        break;
    case STAGE::ReadyToView:
        // The stage is not advanced here; that happens in AdShowedSuccessfullty once the video has
        // been watched.
        if (SectionCnt > 0)
            VideoADManager::ShowRewardVideo(ADReason::SpinWheel);
        break;
    case STAGE::Spinning:
        break;
    }
    UpdateGUIInfo();
}

void WidgetWheelOfFortune::AdShowedSuccessfullty() {
    Stage = STAGE::ReadyToSpin;
    UpdateGUIInfo();
}

void WidgetWheelOfFortune::SpinTheWheel() {
    // Spending the spin depends on this stage check: the stage changes to Spinning below, so a
    // second call cannot credit another prize.
    if (Stage != STAGE::ReadyToSpin || SectionCnt <= 0)
        return;
    RemainingAngle = SpinTurns;
    // A player's very first spin wins the first section.
    const bool first = ZorvanAnalytics::GetTag<int>("wheel_spinned", 0) == 0;
    // PrizeID must be a section index below SectionCnt, because both the credited reward and the
    // final wheel angle are taken from it.
    PrizeID = first ? 0 : engine::Random::Range(0, SectionCnt);
    Stage = STAGE::Spinning;
    SoundInterval = 0;
    // The owed spin is spent in the same save that credits it.
    engine::Prefs::SetInt(ReadyToSpinKey, 0);
    PacketManager::ShopAdReward(ADReason::SpinWheel, PrizeID);
    engine::Prefs::Flush();
    ZorvanDebug::Log("Wheel spun: section " + std::to_string(PrizeID));
    UpdateGUIInfo();
}

void WidgetWheelOfFortune::Update() {
    FadingWidget::Update();
    // The alpha swings between 0.2 and 0.7, about once every 1.6 seconds.
    if (Hollow && Hollow->gameObject().activeSelf())
        Hollow->alpha = 0.45f + 0.25f * std::sin(static_cast<float>(MenuWidget::Now()) * 4.0f);
    if (Stage == STAGE::Spinning && SectionCnt > 0) {
        const float section = 360.0f / static_cast<float>(SectionCnt);
        // The remaining angle shrinks by a proportion and would never reach zero, so the spin ends
        // within a quarter of a section. With 8 sections that is 11.25 degrees, and the wheel then
        // snaps to the exact angle.
        if (RemainingAngle >= -90.0f / static_cast<float>(SectionCnt)) {
            // Section i sits i sections clockwise, so turning the wheel i sections
            // counter-clockwise brings it to the top. With 8 sections, prize 2 stops at 90
            // degrees.
            SetWheelAngle(section * static_cast<float>(PrizeID));
            if (objPrizeParticle) {
                // Switching it off first makes the next call a real activation, even if the flash
                // is still on from an earlier win.
                objPrizeParticle->SetActive(false);
                objPrizeParticle->SetActive(true);
            }
            Stage = STAGE::WheelSpinned;
            UpdateGUIInfo();
        } else {
            // The wheel loses about 70 percent of its remaining angle per second, scaled by the
            // frame time. From -7200 to -11.25 degrees takes roughly nine seconds.
            RemainingAngle *= 1.0f - 0.7f * MenuWidget::RealDeltaTime();
            SetWheelAngle(RemainingAngle + section * static_cast<float>(PrizeID));
            const double now = MenuWidget::Now();
            const bool ticking = lastTick_ >= 0 && now - lastTick_ < TickLength;
            // A tick needs both the counter below zero and the previous clip finished, so fast
            // spinning does not overlap the sounds.
            if (!ticking && SoundInterval < 0) {
                SoundInterval = 1;
                lastTick_ = now;
                ++Ticks;
                Play("clipWheelTick");
            }
            // Ticks come quickly at first and slow down with the wheel.
            SoundInterval += RemainingAngle / -SpinTurns;
        }
    }
    if (UpdateOnSecond)
        UpdateGUIInfo();
}
