// Small building blocks for the game's generated sounds: a circular sample buffer (a loop's
// notes that ring past its end come back in at its start, so loops are seamless), a seeded
// noise source, filters and tone voices. Deterministic: the same calls give the same samples.
#pragma once

#include <cstdint>
#include <vector>

namespace synth {

constexpr float Pi = 3.14159265358979f;

// A buffer of `frames` frames × `channels` (1 or 2), interleaved. With `circular`, writes
// past the end wrap to the start.
struct Buffer {
    Buffer(int frames, int channels, int rate, bool circular);
    int frames, channels, rate;
    bool circular;
    std::vector<float> data;

    // Adds `v` to channel `ch` of frame `i` (dropped outside the buffer unless circular).
    void Add(long i, int ch, float v);
    // Adds `v` panned: pan -1 left .. 1 right (mono buffers ignore the pan).
    void AddPanned(long i, float v, float pan);
    // Scales so that the largest magnitude is `peak`.
    void Normalize(float peak);
};

// xorshift32: deterministic white noise in -1..1.
struct Noise {
    explicit Noise(std::uint32_t seed) : state(seed ? seed : 0x9E3779B9u) {}
    std::uint32_t state;
    float Next();
    float Range(float lo, float hi) { return lo + (hi - lo) * (0.5f * Next() + 0.5f); }
};

// One-pole low-pass; `cutoff` in Hz.
struct LowPass {
    LowPass(float cutoff, int rate);
    float a, z = 0.0f;
    float Process(float x) { return z += a * (x - z); }
};

// Resonant band-pass (RBJ biquad, constant peak gain).
struct BandPass {
    BandPass(float centre, float q, int rate);
    float b0, b2, a1, a2;
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    float Process(float x);
};

// A band-limited tone of `harmonics` partials with amplitude 1/k^tilt (tilt 1: saw-like, 2:
// soft, odd-only for square-like), added from `start` seconds for `length` seconds.
// The envelope: linear attack, exponential decay towards `sustain`, linear release at the end.
struct Tone {
    float freq = 440.0f;
    float start = 0.0f, length = 0.5f;
    float gain = 0.3f, pan = 0.0f;
    float attack = 0.005f, decay = 0.2f, sustain = 0.6f, release = 0.05f;
    int harmonics = 8;
    float tilt = 1.0f;
    bool oddOnly = false;
    float detuneCents = 0.0f; // a second copy this much sharper (chorus), 0 = none
};
void AddTone(Buffer& buf, const Tone& tone);

// Seamless loop out of a longer render: the last `fade` frames past `loopFrames` are crossfaded
// into the head. `src` holds loopFrames + fade frames; the result holds loopFrames.
Buffer CrossfadeLoop(const Buffer& src, int loopFrames, int fade);

} // namespace synth
