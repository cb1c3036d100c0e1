// Writes a small video at test time with FFmpeg's own encoders: `frames` grey pictures getting
// lighter (frame i has luma 16 + i * 200 / frames) and a 440 Hz tone over the same time.
#pragma once

#include <filesystem>
#include <string>

struct TestVideoSpec {
    std::string videoEncoder = "mpeg4"; // "libvpx" for WebM
    std::string audioEncoder = "aac";   // "libopus" for WebM; empty: silent
    int width = 64, height = 48, frames = 10, fps = 10;
};

// False (and `error`) when the encoders are missing or writing fails.
bool WriteTestVideo(const std::filesystem::path& file, const TestVideoSpec& spec, std::string& error);
