// Video creatives made at test time with FFmpeg's encoders, decoded back: sizes, the pictures in
// order and their times, the sound at the mixer's rate; damaged and foreign files refused.
#include "game/ads/HouseAdVideo.h"
#include "tests/game/ads/TestVideo.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

namespace {

// The temporary stream closes at the end of the statement, so the bytes are in the file before a
// test opens it. Binary mode keeps the line-end bytes in the PNG signature unchanged on Windows.
void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

// Both cases share the default size and frame count and differ in container and encoders, so the
// same numbers are expected from each.
TEST(HouseAdVideo, DecodesThePicturesInOrderAndTheSoundAtTheMixersRate) {
    test_support::TempFolder temp;
    const struct {
        const char* file;
        TestVideoSpec spec;
    } cases[] = {
        {"ad.mp4", TestVideoSpec{}},
        {"ad.webm", TestVideoSpec{"libvpx", "libopus"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto file = temp.Path() / c.file;
        std::string error;
        ASSERT_TRUE(WriteTestVideo(file, c.spec, error)) << error;
        auto video = HouseAdVideo::Open(file, 48000, &error);
        ASSERT_NE(video, nullptr) << error;
        EXPECT_EQ(video->Width(), 64);
        EXPECT_EQ(video->Height(), 48);
        // Ten frames at 10 per second make one second. The tolerance leaves room for sound, which
        // is encoded in whole chunks: 44100 samples in chunks of 1024 need 44 chunks, or about
        // 1.02 seconds.
        EXPECT_NEAR(video->Duration(), 1.0, 0.15);

        std::vector<VideoFrame> frames;
        VideoFrame frame;
        while (video->NextFrame(frame))
            frames.push_back(frame);
        ASSERT_EQ(frames.size(), 10u);
        for (std::size_t i = 1; i < frames.size(); ++i) {
            EXPECT_NEAR(frames[i].Time - frames[i - 1].Time, 0.1, 0.01);
            // Lighter each frame (grey: the red channel stands for all three).
            EXPECT_GT(frames[i].Rgba[0], frames[i - 1].Rgba[0]) << i;
        }
        // Rows are packed without padding: 64 * 48 pixels of four bytes are 12288 bytes.
        EXPECT_EQ(frames[0].Rgba.size(), 64u * 48u * 4u);
        EXPECT_EQ(frames[0].Rgba[3], 255);

        // About a second of stereo with the tone in it.
        const auto& sound = video->Sound();
        // Samples are interleaved, so one second is 96000 values, halved for the two channels and
        // divided by the rate. The MP4 case is encoded at 44100 Hz, so it passes only if the sound
        // is resampled.
        EXPECT_NEAR(static_cast<double>(sound.size()) / 2 / 48000, 1.0, 0.1);
        float peak = 0;
        for (float s : sound)
            peak = std::max(peak, std::abs(s));
        // The tone is written with amplitude 0.5. The band allows for lossy coding but catches
        // near silence and wrongly scaled samples.
        EXPECT_GT(peak, 0.3f);
        EXPECT_LT(peak, 0.8f);
    }
}

TEST(HouseAdVideo, ASilentVideoHasNoSound) {
    test_support::TempFolder temp;
    TestVideoSpec spec;
    // With no encoder name WriteTestVideo adds no sound stream at all, rather than a stream of
    // silence.
    spec.audioEncoder.clear();
    std::string error;
    ASSERT_TRUE(WriteTestVideo(temp.Path() / "silent.mp4", spec, error)) << error;
    auto video = HouseAdVideo::Open(temp.Path() / "silent.mp4", 48000, &error);
    ASSERT_NE(video, nullptr) << error;
    EXPECT_TRUE(video->Sound().empty());
}

TEST(HouseAdVideo, FilesThatAreNoPlayableVideoAreRefusedOrEndEarly) {
    test_support::TempFolder temp;
    std::string error;
    ASSERT_TRUE(WriteTestVideo(temp.Path() / "good.mp4", TestVideoSpec{}, error)) << error;
    const std::string good = ReadBytes(temp.Path() / "good.mp4");

    const struct {
        const char* name;
        std::string bytes;
    } refused[] = {
        {"empty.mp4", ""},
        {"noise.webm", std::string(4096, '\x5a')},
        {"header-only.mp4", good.substr(0, 40)},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        WriteBytes(temp.Path() / c.name, c.bytes);
        // Cleared so that the message checked below must come from this Open and not from an
        // earlier case.
        error.clear();
        EXPECT_EQ(HouseAdVideo::Open(temp.Path() / c.name, 48000, &error), nullptr);
        EXPECT_FALSE(error.empty());
    }
    EXPECT_EQ(HouseAdVideo::Open(temp.Path() / "missing.mp4", 48000, &error), nullptr);

    // A picture file is no video.
    WriteBytes(temp.Path() / "poster.png", "\x89PNG\r\n\x1a\n");
    EXPECT_EQ(HouseAdVideo::Open(temp.Path() / "poster.png", 48000, &error), nullptr);

    // Cut short: whatever opens plays fewer frames and stops cleanly.
    WriteBytes(temp.Path() / "cut.mp4", good.substr(0, good.size() * 2 / 3));
    // Both outcomes pass: the cut may have removed data needed for opening, or may only shorten
    // playback.
    if (auto video = HouseAdVideo::Open(temp.Path() / "cut.mp4", 48000, &error)) {
        VideoFrame frame;
        int count = 0;
        // The limit of 100 ends the loop even if the decoder keeps returning frames; the check
        // below then fails instead of the test hanging.
        while (video->NextFrame(frame) && count < 100)
            ++count;
        EXPECT_LE(count, 10);
    }
}
