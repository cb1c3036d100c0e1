/*
 * Plays one house ad at a time and reports how it ended. Play loads the creative and either fails
 * at once, without opening the screen, or sets Playing; Update then advances the clock, the
 * pictures, the countdown and the close button. Running out of time and the close button both go
 * through End, which releases the video before it reports. Play must be given its callbacks anew
 * for each ad, as the ended callback is moved out when it is used.
 */
#include "game/screens/rewards/HouseAdScreen.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/FileRead.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UITexture.h"
#include "game/analytics/ZorvanDebug.h"
#include "game/events/EventPicture.h"
#include "game/menus/MenuFind.h"
#include "game/menus/MenuLayouts.h"
#include "game/menus/MenuScreens.h"

#include <cmath>
#include <fstream>
#include <sstream>

void HouseAdScreen::Awake() {
    Me = this;
    HouseAdNetwork::Player = this;
}

void HouseAdScreen::OnDestroy() {
    if (Me == this)
        Me = nullptr;
    if (HouseAdNetwork::Player == this)
        HouseAdNetwork::Player = nullptr;
}

HouseAdScreen* HouseAdScreen::Build(engine::GameObject& root) {
    engine::GameObject& object = MenuLayouts::Build("housead", root);
    auto& screen = object.AddComponent<HouseAdScreen>();
    screen.texCreative = MenuFind::Get<engine::UITexture>(object, "texCreative");
    screen.lblCountdown = MenuFind::Get<engine::UILabel>(object, "lblCountdown");
    screen.btnClose = MenuFind::Child(object, "btnClose");
    screen.sound = &object.AddComponent<engine::AudioSource>();
    MenuFind::OnClick(object, "btnClose", [&screen] { screen.Close(); });
    MenuFind::OnClick(object, "btnLink", [&screen] { screen.Tap(); });
    return &screen;
}

void HouseAdScreen::Register() {
    MenuScreens::SetOverlay("House Ad", [](engine::GameObject& root) -> MenuWidget* { return Build(root); });
}

void HouseAdScreen::Play(const HouseAd& ad, std::function<void()> clicked,
                         std::function<void(HouseAdEnd)> ended) {
    ad_ = ad;
    clicked_ = std::move(clicked);
    ended_ = std::move(ended);
    Elapsed = 0;
    Length = ad.Entry.length;
    CanClose = false;
    video_.reset();
    hasNext_ = false;
    std::string error;
    if (ad.IsVideo()) {
        video_ = HouseAdVideo::Open(ad.File, SampleRate, &error);
        // The shorter of the two wins: a 30 s entry with a 12.5 s video lasts 12.5 s. A duration
        // of 0 or less is ignored and the entry's length stands.
        if (video_ && video_->Duration() > 0)
            Length = std::min(Length, video_->Duration());
        // The first picture is decoded here, before anything opens, so a video without pictures
        // fails like a file that does not open. Update shows it once its time has come.
        if (video_ && video_->NextFrame(next_)) {
            hasNext_ = true;
        } else {
            video_.reset();
            error = error.empty() ? "no picture in the video" : error;
        }
    } else {
        if (auto picture = EventPicture::Decode(engine::ReadWholeFile(ad.File).value_or(""))) {
            VideoFrame still;
            still.Width = picture->Width;
            still.Height = picture->Height;
            still.Rgba = std::move(picture->Rgba);
            ShowFrame(still);
        } else {
            error = "not a picture";
        }
    }
    if (!error.empty()) {
        ZorvanDebug::LogError("House ad " + ad.Entry.id + " cannot play: " + error);
        // Moved to a local first, so the callback may call Play again and store a new ended_
        // without disturbing the one that is running.
        if (auto ended_now = std::move(ended_))
            ended_now(HouseAdEnd::Failed);
        return;
    }
    // The samples are tagged with the same rate the video was opened with; a different one would
    // change pitch and speed.
    if (video_ && !video_->Sound().empty() && sound) {
        sound->clip = engine::AudioClip::FromSamples("housead", video_->Sound(), 2, SampleRate);
        sound->Play();
    }
    Playing = true;
    gameObject().SetActive(true);
    MenuWidget::Show(0.0f, "");
    if (btnClose)
        btnClose->SetActive(false);
}

// A picture of unchanged size is written into the existing texture, so a video does not create a
// new texture for each frame.
void HouseAdScreen::ShowFrame(const VideoFrame& frame) {
    if (!texture_ || texture_->width() != frame.Width || texture_->height() != frame.Height)
        texture_ = std::make_shared<engine::Texture>(frame.Width, frame.Height, frame.Rgba, "housead");
    else
        texture_->SetPixels(frame.Width, frame.Height, frame.Rgba);
    if (texCreative)
        texCreative->texture = texture_;
}

// Playing is lowered first, which turns a second call into a no-op and keeps the report to one per
// showing. The callback runs last: if it starts another ad, no later step here hides or stops that
// one.
void HouseAdScreen::End(HouseAdEnd end) {
    if (!Playing)
        return;
    Playing = false;
    if (sound)
        sound->Stop();
    video_.reset();
    MenuWidget::Hide();
    if (auto ended = std::move(ended_))
        ended(end);
}

void HouseAdScreen::Close() {
    // With a length of 15 s and closing allowed after 5, a press at 8 s reports Closed and a press
    // at 3 s does nothing.
    if (CanClose)
        End(Elapsed >= Length ? HouseAdEnd::Watched : HouseAdEnd::Closed);
}

// A tap does not end the ad, and each tap on an ad with a link reports a click. Without a link
// nothing is reported.
void HouseAdScreen::Tap() {
    if (!Playing || ad_.Entry.link.empty())
        return;
    if (clicked_)
        clicked_();
    if (OpenLink)
        OpenLink(ad_.Entry.link);
}

void HouseAdScreen::Update() {
    MenuWidget::Update();
    if (!Playing)
        return;
    Elapsed += engine::Time::unscaledDeltaTime();
    // The video's pictures due by now; the last one stays up.
    while (video_ && hasNext_ && next_.Time <= Elapsed) {
        ShowFrame(next_);
        hasNext_ = video_->NextFrame(next_);
    }
    const double left = std::max(0.0, Length - Elapsed);
    // Rounded up, so 4.2 s left reads 5 and 0 appears only when the time is over.
    if (lblCountdown)
        lblCountdown->text = std::to_string(static_cast<int>(std::ceil(left)));
    // A negative closeAfter means the button never appears and the ad runs its full length.
    const bool closable = ad_.Entry.closeAfter >= 0 && Elapsed >= ad_.Entry.closeAfter;
    if (closable != CanClose) {
        CanClose = closable;
        if (btnClose)
            btnClose->SetActive(closable);
    }
    if (Elapsed >= Length)
        End(HouseAdEnd::Watched);
}
