// WAV decoding through SDL, and the clear refusal of data that is not a sound.
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

using engine::AudioClip;

namespace {

// Low byte first, as RIFF files store their numbers, whatever the byte order of the machine.
void Put16(std::string& s, std::uint16_t v) {
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>(v >> 8));
}
// The same order for four bytes: 36 becomes 24 00 00 00 in hex.
void Put32(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// A PCM WAV file: `bits` 8 or 16, the samples as integers of that width.
std::string Wav(int channels, int rate, int bits, const std::vector<int>& samples) {
    std::string data;
    for (int v : samples) {
        // WAV keeps 8-bit samples unsigned with silence at 128, but 16-bit samples signed. A
        // negative 16-bit value wraps to two's complement: -16384 becomes 0xC000, written as 00
        // C0.
        if (bits == 8)
            data.push_back(static_cast<char>(v));
        else
            Put16(data, static_cast<std::uint16_t>(v));
    }
    std::string s = "RIFF";
    // The RIFF size counts what follows its own field: 4 bytes of "WAVE", 24 of the fmt chunk and
    // 8 of the data chunk's header make 36, plus the samples.
    Put32(s, static_cast<std::uint32_t>(36 + data.size()));
    s += "WAVEfmt ";
    Put32(s, 16);
    Put16(s, 1); // PCM
    Put16(s, static_cast<std::uint16_t>(channels));
    Put32(s, static_cast<std::uint32_t>(rate));
    // Bytes per second, then bytes per frame: 44100 Hz stereo with 16 bits gives 176400 and 4.
    // Both must agree with the fields around them for the header to be consistent.
    Put32(s, static_cast<std::uint32_t>(rate * channels * bits / 8));
    Put16(s, static_cast<std::uint16_t>(channels * bits / 8));
    Put16(s, static_cast<std::uint16_t>(bits));
    s += "data";
    Put32(s, static_cast<std::uint32_t>(data.size()));
    return s + data;
}

TEST(AudioClipTest, DecodesPcmWav) {
    struct Case {
        int channels, rate, bits;
        std::vector<int> samples;
        std::vector<float> expected;
    };
    const Case cases[] = {
        {1, 22050, 16, {0, 16384, -16384, 32767}, {0.0f, 0.5f, -0.5f, 1.0f}},
        {2, 44100, 16, {16384, -32768, 0, 8192}, {0.5f, -1.0f, 0.0f, 0.25f}},
        {1, 8000, 8, {128, 192, 64, 255}, {0.0f, 0.5f, -0.5f, 1.0f}}, // unsigned 8-bit
    };
    for (const Case& c : cases) {
        const std::string bytes = Wav(c.channels, c.rate, c.bits, c.samples);
        std::string error;
        auto clip = AudioClip::LoadWavFromMemory("t", bytes.data(), bytes.size(), &error);
        ASSERT_TRUE(clip) << error;
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_EQ(clip->sampleRate(), c.rate);
        // Counts samples over both channels, interleaved: the stereo case has 4 samples in 2
        // frames. It is an ASSERT because the loop below indexes by the expected size.
        ASSERT_EQ(clip->samples().size(), c.expected.size());
        // The tolerance covers full scale, which falls just short of 1: 32767 / 32768 is 0.99997,
        // and in 8 bits (255 - 128) / 128 is 0.992.
        for (std::size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_NEAR(clip->samples()[i], c.expected[i], 0.01f)
                << "sample " << i << " of " << c.bits << " bit";
    }
}

TEST(AudioClipTest, LoadsAFileAndNamesItByItsStem) {
    test_support::TempFolder dir;
    test_support::WriteFile(dir / "horn.wav", Wav(1, 16000, 16, {1, 2, 3, 4, 5, 6}));
    auto clip = AudioClip::LoadWav(dir / "horn.wav");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "horn");
    EXPECT_EQ(clip->frames(), 6);
    EXPECT_FLOAT_EQ(clip->length(), 6.0f / 16000.0f);
}

TEST(AudioClipTest, RefusesWhatIsNotASound) {
    const std::string good = Wav(1, 22050, 16, {0, 100, 200, 300});
    // The offsets follow from Wav(): 12 bytes of RIFF header and 8 of the fmt chunk's header put
    // the format tag at byte 20 and the channel count at 22. Changing the low byte is enough, as
    // the high byte is already 0.
    std::string noChannels = good;
    noChannels[22] = 0; // fmt: channel count 0
    std::string badFormat = good;
    badFormat[20] = 0x55; // fmt: an audio format nobody knows
    // The first 36 bytes end exactly after the fmt chunk (12 + 24), so the data chunk is gone
    // while the format stays valid.
    std::string noData = good.substr(0, 36);
    std::string emptyData = Wav(1, 22050, 16, {});
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"text", "this is not a sound file at all"},
        {"header only", "RIFF\x04\0\0\0WAVE"},
        {"no channels", noChannels},
        {"unknown format", badFormat},
        {"no data chunk", noData},
        {"no samples", emptyData},
        {"other RIFF", std::string("RIFF\x10\0\0\0AVI LIST\x04\0\0\0abcd", 24)},
    };
    for (const auto& [what, bytes] : cases) {
        // A fresh capture for each case, so a message logged for an earlier one cannot satisfy the
        // check.
        engine::ScopedLogCapture log;
        std::string error;
        auto clip = AudioClip::LoadWavFromMemory("bad", bytes.data(), bytes.size(), &error);
        EXPECT_FALSE(clip) << what;
        EXPECT_NE(error.find("AudioClip bad: "), std::string::npos) << what << ": " << error;
        EXPECT_TRUE(log.Contains("AudioClip bad: ")) << what;
    }
    std::string error;
    EXPECT_FALSE(AudioClip::LoadWav("/nonexistent/folder/x.wav", &error));
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
}

// The refused shapes are 2 samples over 3 channels, a rate of zero, and 3 samples that do not fill
// whole stereo frames. In the accepted clip, frame 1 of channel 1 is the last of the four
// interleaved samples.
TEST(AudioClipTest, FromSamplesChecksItsShape) {
    EXPECT_THROW(AudioClip::FromSamples("x", {0.0f, 0.0f}, 3, 48000), std::invalid_argument);
    EXPECT_THROW(AudioClip::FromSamples("x", {0.0f, 0.0f}, 1, 0), std::invalid_argument);
    EXPECT_THROW(AudioClip::FromSamples("x", {0.0f, 0.0f, 0.0f}, 2, 48000), std::invalid_argument);
    auto clip = AudioClip::FromSamples("x", {0.1f, 0.2f, 0.3f, 0.4f}, 2, 48000);
    EXPECT_EQ(clip->frames(), 2);
    EXPECT_FLOAT_EQ(clip->Sample(1, 1), 0.4f);
}

} // namespace
