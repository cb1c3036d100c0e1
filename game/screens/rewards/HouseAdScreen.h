// The full-screen player of house ads: a picture or a video (with its sound through the game's
// mixer) on unscaled time, so a paused game does not stop it; a countdown of the seconds left, a
// close button once the ad allows it, a tap on the ad for its link. The showing ends watched at
// the end of its length (or of the video), closed by the button, or failed when the creative
// does not play.
#pragma once

#include "game/ads/HouseAdNetwork.h"
#include "game/ads/HouseAdVideo.h"
#include "game/menus/MenuWidget.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {
class AudioSource;
class GameObject;
class Texture;
class UILabel;
class UITexture;
} // namespace engine

class HouseAdScreen : public engine::ComponentT<HouseAdScreen, MenuWidget>, public HouseAdPlayer {
public:
    static inline HouseAdScreen* Me = nullptr;
    // Opens an ad's link (the host's browser); unset: the click is only counted.
    static inline std::function<void(const std::string& url)> OpenLink;
    static constexpr int SampleRate = 48000;

    engine::UITexture* texCreative = nullptr;
    engine::UILabel* lblCountdown = nullptr;
    engine::GameObject* btnClose = nullptr;
    engine::AudioSource* sound = nullptr;

    bool Playing = false;
    double Elapsed = 0;    // unscaled seconds on screen
    double Length = 0;     // seconds it lasts
    bool CanClose = false; // the close button is shown

    void Play(const HouseAd& ad, std::function<void()> clicked,
              std::function<void(HouseAdEnd)> ended) override;
    void Close();
    void Tap();

    static HouseAdScreen* Build(engine::GameObject& root);
    static void Register();

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    void End(HouseAdEnd end);
    void ShowFrame(const VideoFrame& frame);

    HouseAd ad_;
    std::function<void()> clicked_;
    std::function<void(HouseAdEnd)> ended_;
    std::unique_ptr<HouseAdVideo> video_;
    VideoFrame next_;
    bool hasNext_ = false;
    std::shared_ptr<engine::Texture> texture_;
};
