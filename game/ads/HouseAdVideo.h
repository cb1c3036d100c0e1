// A house ad's video creative (WebM or MP4) decoded with FFmpeg: its pictures one after another as
// RGBA frames with their times, and its sound, resampled at open, as interleaved float stereo.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct VideoFrame {
    int Width = 0, Height = 0;
    double Time = 0;                // seconds from the start
    std::vector<std::uint8_t> Rgba; // rows top to bottom
};

class HouseAdVideo {
public:
    static constexpr int MaxSide = 4096;        // pixels; larger videos are refused
    static constexpr double MaxSeconds = 120.0; // sound beyond this is not decoded

    ~HouseAdVideo();
    HouseAdVideo(const HouseAdVideo&) = delete;
    HouseAdVideo& operator=(const HouseAdVideo&) = delete;

    // Opens the file and decodes its sound at `sampleRate`; nullptr (and `error`) when it is not a
    // video FFmpeg can play.
    static std::unique_ptr<HouseAdVideo> Open(const std::filesystem::path& file, int sampleRate,
                                              std::string* error = nullptr);

    int Width() const;
    int Height() const;
    double Duration() const; // seconds; 0 when the file does not say
    // The next picture; false at the end (or on a damaged packet past which nothing decodes).
    bool NextFrame(VideoFrame& frame);
    // The sound, interleaved stereo at the rate given to Open; empty when the video is silent.
    const std::vector<float>& Sound() const { return sound_; }

private:
    struct Impl;
    explicit HouseAdVideo(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
    std::vector<float> sound_;
};
