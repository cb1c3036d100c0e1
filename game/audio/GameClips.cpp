/*
 * Synthesises the game's sounds and music in code. Catalogue pairs each clip name with a function
 * that renders it, and GameClip runs that function on the first request and caches the result. The
 * makers add samples to a Buffer, normalise it and turn it into an AudioClip. Noise is seeded from
 * the clip's name, so a clip comes out the same on every run. GameClip changes its cache without a
 * lock, so calls must not overlap on different threads.
 */
#include "game/audio/GameClips.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "game/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

using synth::Buffer;
using synth::Noise;
using synth::Pi;

namespace {

constexpr int Rate = 32000; // every generated clip; the mixer resamples to the device

// Consumes the buffer: its samples are moved into the clip, so the caller must not use them
// afterwards.
std::shared_ptr<engine::AudioClip> ToClip(const std::string& name, Buffer&& buf) {
    return engine::AudioClip::FromSamples(name, std::move(buf.data), buf.channels, buf.rate);
}

// ---------------------------------------------------------------- engines

// The sound of one engine family at the top of its rev range (pitch 1): when its cylinders
// fire within the 720° of a four-stroke cycle, how the exhaust rings, how rough it is.
struct EngineVoice {
    const char* family;
    // Multiply by 720 for the crank angle: the Twin's 0.375 is 270°, which leaves 450° until its
    // first cylinder fires again.
    std::vector<float> firing; // fractions of the cycle
    // For example, 75 cycles per second is 75 × 120 = 9000 rpm.
    float cycleHz;             // cycles per second at pitch 1 (rpm / 120)
    float ringHz;              // exhaust resonance
    float ringDecay;           // seconds
    float bodyHz;              // the low thump of each firing
    float roughness;           // firing-to-firing variation, 0..1
    float noise;               // combustion noise share
    float brightness;          // low-pass cutoff of the whole, Hz
    int whineHarmonic;         // supercharger whine at this multiple of the cycle rate, 0 = none
};

// The catalogue's makers keep pointers to these elements, so the vector must stay static and
// unchanged after construction.
const std::vector<EngineVoice>& EngineVoices() {
    static const std::vector<EngineVoice> v = {
        {"Single", {0.0f}, 75.0f, 210.0f, 0.012f, 75.0f, 0.10f, 0.35f, 2600.0f, 0},
        {"Twin", {0.0f, 0.375f}, 80.0f, 260.0f, 0.010f, 90.0f, 0.08f, 0.30f, 3000.0f, 0},
        {"Twin Small", {0.0f, 0.5f}, 100.0f, 420.0f, 0.007f, 120.0f, 0.06f, 0.30f, 3800.0f, 0},
        {"Boxer", {0.0f, 0.5f}, 70.0f, 190.0f, 0.014f, 70.0f, 0.06f, 0.20f, 2200.0f, 0},
        {"Triple", {0.0f, 1.0f / 3.0f, 2.0f / 3.0f}, 95.0f, 520.0f, 0.006f, 140.0f, 0.05f, 0.25f, 4200.0f, 0},
        {"Four", {0.0f, 0.25f, 0.5f, 0.75f}, 110.0f, 780.0f, 0.005f, 160.0f, 0.04f, 0.25f, 5200.0f, 0},
        {"Four Big", {0.0f, 0.25f, 0.5f, 0.75f}, 95.0f, 620.0f, 0.006f, 120.0f, 0.05f, 0.25f, 4600.0f, 0},
        {"V4", {0.0f, 0.21f, 0.5f, 0.71f}, 92.0f, 480.0f, 0.007f, 110.0f, 0.06f, 0.28f, 4000.0f, 0},
        {"Crossplane",
         {0.0f, 0.375f, 0.625f, 0.75f},
         100.0f,
         560.0f,
         0.006f,
         130.0f,
         0.05f,
         0.25f,
         4400.0f,
         0},
        {"Supercharged",
         {0.0f, 0.25f, 0.5f, 0.75f},
         105.0f,
         700.0f,
         0.005f,
         150.0f,
         0.04f,
         0.22f,
         5000.0f,
         23},
    };
    return v;
}

// Going through unsigned char gives bytes above 127 the same value on platforms where plain char
// is signed, and unsigned arithmetic makes the overflow a defined wrap.
std::uint32_t Seed(const std::string& s) {
    std::uint32_t h = 2166136261u; // FNV-1a: a stable seed per clip name
    for (unsigned char c : s)
        h = (h ^ c) * 16777619u;
    return h;
}

// A seamless engine loop: a whole number of cycles rendered into a circular buffer, so the
// last firing's ring continues into the first. `off`: closed throttle, lower and darker,
// with the odd pop of unburnt fuel.
std::shared_ptr<engine::AudioClip> EngineLoop(const std::string& name, const EngineVoice& e, bool off) {
    const float cycleHz = e.cycleHz * (off ? 0.55f : 1.0f);
    // A cycle is rounded to whole frames so that every one has equal length. For the Single at
    // full throttle, 32000 / 75 = 426.7 becomes 427 frames, a pitch shift too small to matter.
    const int perCycle = std::max(8, static_cast<int>(std::lround(Rate / cycleHz)));
    // Aims at about 0.8 s of sound: for the Single 25600 / 427 rounds to 60 cycles, or 25620
    // frames.
    const int cycles = std::max(1, static_cast<int>(std::lround(0.8f * Rate / perCycle)));
    Buffer buf(perCycle * cycles, 1, Rate, true);
    Noise rng(Seed(name));

    // A firing may ring on into later ones, but for two cycles or 1/12 s at most, whichever is
    // shorter. For the Single on throttle that is 854 frames, against a cap of 2666.
    const int pulseLen = std::min(perCycle * 2, Rate / 12);
    const float ringHz = e.ringHz * (off ? 0.8f : 1.0f);
    for (int c = 0; c < cycles; ++c) {
        for (float f : e.firing) {
            // Start frame of this firing: the Twin has 400 frames per cycle, so its second
            // cylinder fires at frame 150, then 550, and so on.
            const long at = std::lround((static_cast<float>(c) + f) * static_cast<float>(perCycle));
            float amp = 1.0f + e.roughness * rng.Next() * (off ? 2.5f : 1.0f);
            if (off)
                amp *= 0.45f;
            // About 6 percent of closed-throttle firings pop. With the throttle open the short
            // circuit draws no random number, so changing this test would alter the noise that
            // follows.
            const bool pop = off && rng.Range(0.0f, 1.0f) < 0.06f;
            synth::LowPass noiseTone(pop ? 3000.0f : 1800.0f, Rate);
            for (int i = 0; i < pulseLen; ++i) {
                const float t = static_cast<float>(i) / Rate;
                // Three layers make up a firing: the exhaust ring with an overtone at 1.52 times
                // its pitch, a low thump that fades 2.5 times more slowly, and a burst of filtered
                // noise lasting a few milliseconds.
                float v = std::exp(-t / e.ringDecay) *
                          (std::sin(2 * Pi * ringHz * t) + 0.45f * std::sin(2 * Pi * 1.52f * ringHz * t));
                v += 1.3f * std::exp(-t / (e.ringDecay * 2.5f)) * std::sin(2 * Pi * e.bodyHz * t);
                v += e.noise * std::exp(-t / 0.004f) * noiseTone.Process(rng.Next()) * 3.0f;
                if (pop)
                    v += 2.5f * std::exp(-t / 0.006f) * rng.Next();
                buf.Add(at + i, 0, amp * v);
            }
        }
    }
    if (e.whineHarmonic > 0 && !off)
        for (int i = 0; i < buf.frames; ++i) {
            // The phase restarts with each cycle and the harmonics are whole numbers, so the whine
            // has no jump at the loop point. With harmonic 23 at 105 cycles per second the two
            // tones lie near 2.4 and 4.9 kHz.
            const float ph = 2 * Pi * static_cast<float>(i % perCycle) / static_cast<float>(perCycle);
            buf.Add(i, 0,
                    0.12f * std::sin(ph * static_cast<float>(e.whineHarmonic)) +
                        0.05f * std::sin(ph * static_cast<float>(2 * e.whineHarmonic + 1)));
        }

    // Circular smoothing: a warm-up lap sets the filter state, the second lap writes.
    synth::LowPass lp(off ? e.brightness * 0.45f : e.brightness, Rate);
    for (int i = 0; i < buf.frames; ++i)
        lp.Process(buf.data[static_cast<std::size_t>(i)]);
    float mean = 0.0f;
    for (int i = 0; i < buf.frames; ++i) {
        float& x = buf.data[static_cast<std::size_t>(i)];
        x = lp.Process(x);
        mean += x;
    }
    // Subtracting the mean removes a constant offset, which would take up headroom and could click
    // when the loop starts or stops.
    mean /= static_cast<float>(buf.frames);
    for (float& x : buf.data)
        x -= mean;
    buf.Normalize(off ? 0.55f : 0.7f);
    return ToClip(name, std::move(buf));
}

// A gear change: the clutch's clunk, the click of the lever and a short blip of the engine.
std::shared_ptr<engine::AudioClip> ShiftGear(const std::string& name, const EngineVoice& e) {
    Buffer buf(static_cast<int>(0.35f * Rate), 1, Rate, false);
    Noise rng(Seed(name));
    for (int i = 0; i < buf.frames; ++i) {
        const float t = static_cast<float>(i) / Rate;
        // The clunk is slightly tuned to the engine: a bodyHz of 75 gives 60 + 15 = 75 Hz.
        float v = 0.9f * std::exp(-t / 0.03f) * std::sin(2 * Pi * (60.0f + 0.2f * e.bodyHz) * t);
        v += 0.6f * std::exp(-t / 0.003f) * rng.Next();
        const float tc = t - 0.012f; // the lever's click, a hair later
        if (tc > 0)
            v += 0.5f * std::exp(-tc / 0.002f) * std::sin(2 * Pi * 3200.0f * tc);
        buf.Add(i, 0, v);
    }
    // Time between firings at 80 percent of the engine's top speed: 1 / (75 × 0.8) = 16.7 ms for
    // the Single, 1 / (110 × 4 × 0.8) = 2.8 ms for the Four.
    const float gap = 1.0f / (e.cycleHz * static_cast<float>(e.firing.size()) * 0.8f);
    // The blip is four firings from 90 ms on, falling in level from 0.5 to 0.26. Even the Single's
    // last one ends near 180 ms, well inside the 350 ms buffer.
    for (int k = 0; k < 4; ++k) {
        const long at = std::lround((0.09f + static_cast<float>(k) * gap) * Rate);
        for (int i = 0; i < Rate / 25; ++i) {
            const float t = static_cast<float>(i) / Rate;
            buf.Add(at + i, 0,
                    (0.5f - 0.08f * static_cast<float>(k)) * std::exp(-t / e.ringDecay) *
                        std::sin(2 * Pi * e.ringHz * 0.9f * t));
        }
    }
    // Scales the last 30 ms, 960 frames, linearly towards zero so the clip does not stop on a
    // step.
    for (int i = 0; i < buf.frames; ++i) { // a clean end
        const float t = static_cast<float>(buf.frames - i) / Rate;
        if (t < 0.03f)
            buf.data[static_cast<std::size_t>(i)] *= t / 0.03f;
    }
    buf.Normalize(0.8f);
    return ToClip(name, std::move(buf));
}

// ---------------------------------------------------------------- road and impacts

std::shared_ptr<engine::AudioClip> Skid(const std::string& name) {
    // Noise has no natural loop point, so 0.2 s more than the 1.6 s loop is rendered for
    // CrossfadeLoop to blend over the seam.
    const int loop = static_cast<int>(1.6f * Rate), fade = Rate / 5;
    Buffer raw(loop + fade, 1, Rate, false);
    Noise rng(Seed(name));
    // Both filters are fed the same noise: a broad band for the hiss and a much narrower one for
    // the squeal.
    synth::BandPass hiss(2100.0f, 3.0f, Rate), squeal(1150.0f, 25.0f, Rate);
    float phase = 0.0f;
    for (int i = 0; i < raw.frames; ++i) {
        const float t = static_cast<float>(i) / Rate;
        const float wobble =
            1.0f + 0.03f * std::sin(2 * Pi * 5.3f * t) + 0.015f * std::sin(2 * Pi * 1.7f * t);
        // The phase is accumulated because the pitch wobbles by up to 4.5 percent; multiplying a
        // changing frequency by t would make the swing grow as the clip goes on.
        phase += 2 * Pi * 1150.0f * wobble / Rate;
        const float n = rng.Next();
        const float v = 0.8f * hiss.Process(n) + 1.5f * squeal.Process(n) +
                        0.35f * (0.7f + 0.3f * std::sin(2 * Pi * 3.1f * t)) * std::sin(phase);
        raw.Add(i, 0, v);
    }
    Buffer buf = synth::CrossfadeLoop(raw, loop, fade);
    buf.Normalize(0.6f);
    return ToClip(name, std::move(buf));
}

std::shared_ptr<engine::AudioClip> Dirt(const std::string& name) {
    // As in Skid, the extra fifth of a second is material for the crossfade.
    const int loop = static_cast<int>(1.4f * Rate), fade = Rate / 5;
    Buffer raw(loop + fade, 1, Rate, false);
    Noise rng(Seed(name));
    synth::LowPass rumble(380.0f, Rate);
    for (int i = 0; i < raw.frames; ++i)
        raw.Add(i, 0, 2.2f * rumble.Process(rng.Next()));
    // Gravel: many short bright grains at random.
    const int grains = static_cast<int>(70.0f * raw.frames / Rate);
    for (int g = 0; g < grains; ++g) {
        const long at = static_cast<long>(rng.Range(0.0f, static_cast<float>(raw.frames)));
        const float amp = rng.Range(0.1f, 0.6f);
        // Every grain gets a fresh filter with a random centre, so the stones differ in pitch and
        // no ringing carries over from one to the next.
        synth::BandPass tone(rng.Range(1500.0f, 4500.0f), 4.0f, Rate);
        for (int i = 0; i < Rate / 100; ++i)
            raw.Add(at + i, 0,
                    amp * std::exp(-static_cast<float>(i) / (0.002f * Rate)) * tone.Process(rng.Next()) *
                        3.0f);
    }
    Buffer buf = synth::CrossfadeLoop(raw, loop, fade);
    buf.Normalize(0.55f);
    return ToClip(name, std::move(buf));
}

std::shared_ptr<engine::AudioClip> Crash(const std::string& name) {
    Buffer buf(static_cast<int>(0.8f * Rate), 1, Rate, false);
    Noise rng(Seed(name));
    synth::LowPass body(900.0f, Rate);
    // These frequencies are not multiples of a common pitch, which makes the ring sound like metal
    // and not like a note.
    const float partials[] = {410.0f, 1130.0f, 2350.0f, 3710.0f};
    for (int i = 0; i < buf.frames; ++i) {
        const float t = static_cast<float>(i) / Rate;
        float v = 1.4f * std::exp(-t / 0.06f) * body.Process(rng.Next()) * 3.0f; // the thud
        v += 0.5f * std::exp(-t / 0.02f) * rng.Next();                           // the crack
        // A falling thump: the phase 70t - 30t² has the momentary frequency 70 - 60t, so 70 Hz at
        // the hit and 64 Hz after 0.1 s.
        v += 0.9f * std::exp(-t / 0.08f) * std::sin(2 * Pi * (70.0f - 30.0f * t) * t);
        // Higher partials are weaker and die sooner: from a gain of 0.18 fading over 0.25 s down
        // to 0.045 over 0.13 s.
        for (int k = 0; k < 4; ++k) // bent metal ringing
            v += 0.18f / static_cast<float>(k + 1) * std::exp(-t / (0.25f - 0.04f * static_cast<float>(k))) *
                 std::sin(2 * Pi * partials[k] * t);
        // Scraping bits after the hit.
        if (t > 0.1f)
            v += 0.15f * std::exp(-(t - 0.1f) / 0.15f) * rng.Next() *
                 (rng.Range(0.0f, 1.0f) < 0.3f ? 1.0f : 0.2f);
        // Time left in the clip; over the final 50 ms it fades everything out, since the metal
        // partials are still sounding by then.
        const float tail = static_cast<float>(buf.frames - i) / Rate;
        buf.Add(i, 0, v * std::min(1.0f, tail / 0.05f));
    }
    buf.Normalize(0.9f);
    return ToClip(name, std::move(buf));
}

// ---------------------------------------------------------------- interface sounds

std::shared_ptr<engine::AudioClip> Beep(const std::string& name, float freq, float length) {
    // The extra 0.05 s leaves room after the tone for its 0.03 s release.
    Buffer buf(static_cast<int>((length + 0.05f) * Rate), 1, Rate, false);
    synth::Tone t;
    t.freq = freq;
    t.length = length;
    t.gain = 1.0f;
    t.attack = 0.004f;
    t.decay = length;
    t.sustain = 0.8f;
    t.release = 0.03f;
    t.harmonics = 3;
    t.tilt = 2.0f;
    synth::AddTone(buf, t);
    buf.Normalize(0.7f);
    return ToClip(name, std::move(buf));
}

std::shared_ptr<engine::AudioClip> Gathered(const std::string& name) {
    Buffer buf(static_cast<int>(0.9f * Rate), 2, Rate, false);
    const float notes[] = {1046.5f, 1318.5f, 1568.0f, 2093.0f}; // C6 E6 G6 C7
    for (int k = 0; k < 4; ++k) {
        synth::Tone t;
        t.freq = notes[k];
        t.start = 0.07f * static_cast<float>(k);
        // Later notes are shortened to finish with the first: the fourth starts at 0.21 s and
        // lasts 0.69 s, ending at 0.9 s with the buffer.
        t.length = 0.9f - t.start;
        t.gain = 0.5f;
        // The four notes move across the stereo field from -0.3 to 0.3 in steps of 0.2.
        t.pan = -0.3f + 0.2f * static_cast<float>(k);
        t.attack = 0.003f;
        t.decay = 0.18f;
        // With no sustain level the note simply dies away, like a struck bell.
        t.sustain = 0.0f;
        t.release = 0.05f;
        t.harmonics = 4;
        t.tilt = 2.2f;
        synth::AddTone(buf, t);
        // The same Tone is reused, so the partial keeps the note's start, length and pan; for the
        // first note it lies near 2888 Hz.
        t.freq *= 2.76f; // a bell's inharmonic partial
        t.gain = 0.12f;
        t.decay = 0.07f;
        t.harmonics = 1;
        synth::AddTone(buf, t);
    }
    buf.Normalize(0.7f);
    return ToClip(name, std::move(buf));
}

std::shared_ptr<engine::AudioClip> Click(const std::string& name) {
    // No closing fade is needed: after 50 ms the tone, with its 6 ms decay, has dropped to about
    // 0.0002 of its start.
    Buffer buf(static_cast<int>(0.05f * Rate), 1, Rate, false);
    Noise rng(Seed(name));
    for (int i = 0; i < buf.frames; ++i) {
        const float t = static_cast<float>(i) / Rate;
        buf.Add(i, 0,
                std::exp(-t / 0.006f) * std::sin(2 * Pi * 1800.0f * t) +
                    0.3f * std::exp(-t / 0.001f) * rng.Next());
    }
    buf.Normalize(0.5f);
    return ToClip(name, std::move(buf));
}

// A purchase: two coin chimes over a short register thunk.
std::shared_ptr<engine::AudioClip> Buy(const std::string& name) {
    Buffer buf(static_cast<int>(0.6f * Rate), 2, Rate, false);
    Noise rng(Seed(name));
    for (int i = 0; i < static_cast<int>(0.05f * Rate); ++i) {
        const float t = static_cast<float>(i) / Rate;
        const float v = std::exp(-t / 0.012f) * (0.6f * std::sin(2 * Pi * 140.0f * t) + 0.4f * rng.Next());
        // The same sample goes to both channels, which places the thunk in the centre between the
        // two panned chimes.
        buf.Add(i, 0, v);
        buf.Add(i, 1, v);
    }
    const float notes[] = {1975.5f, 2637.0f}; // B6 E7
    for (int k = 0; k < 2; ++k) {
        synth::Tone t;
        t.freq = notes[k];
        t.start = 0.05f + 0.09f * static_cast<float>(k);
        // The second chime is shorter by as much as it starts later, so both end at 0.55 s in the
        // 0.6 s buffer.
        t.length = 0.5f - 0.09f * static_cast<float>(k);
        t.gain = 0.45f;
        t.pan = k == 0 ? -0.2f : 0.2f;
        t.attack = 0.002f;
        t.decay = 0.2f;
        t.sustain = 0.0f;
        t.release = 0.05f;
        t.harmonics = 3;
        t.tilt = 2.5f;
        synth::AddTone(buf, t);
    }
    buf.Normalize(0.7f);
    return ToClip(name, std::move(buf));
}

// An upgrade: a quick rising sweep of a bright tone.
std::shared_ptr<engine::AudioClip> Upgrade(const std::string& name) {
    const float length = 0.45f;
    Buffer buf(static_cast<int>((length + 0.05f) * Rate), 1, Rate, false);
    float phase = 0.0f;
    for (int i = 0; i < static_cast<int>(length * Rate); ++i) {
        const float t = static_cast<float>(i) / Rate;
        // An exponential sweep over two octaves sounds even to the ear: 330 Hz at the start, 660
        // Hz halfway and 1320 Hz at the end.
        const float f = 330.0f * std::pow(4.0f, t / length);
        // Summing the phase step by step keeps the wave continuous while its frequency changes.
        phase += 2 * Pi * f / Rate;
        const float env = std::min(t / 0.01f, 1.0f) * std::exp(-t / 0.25f);
        buf.Add(i, 0, env * (std::sin(phase) + 0.3f * std::sin(2.0f * phase)));
    }
    buf.Normalize(0.6f);
    return ToClip(name, std::move(buf));
}

// The early-unlock popup opening: a low two-note question.
std::shared_ptr<engine::AudioClip> Unlock(const std::string& name) {
    Buffer buf(static_cast<int>(0.5f * Rate), 1, Rate, false);
    const float notes[] = {523.3f, 784.0f}; // C5 G5
    for (int k = 0; k < 2; ++k) {
        synth::Tone t;
        t.freq = notes[k];
        // The second note enters at 0.12 s while the first, 0.3 s long, is still sounding, so the
        // two overlap.
        t.start = 0.12f * static_cast<float>(k);
        t.length = 0.3f;
        t.gain = 0.5f;
        t.attack = 0.005f;
        t.decay = 0.15f;
        t.sustain = 0.3f;
        t.release = 0.08f;
        t.harmonics = 4;
        t.tilt = 1.8f;
        synth::AddTone(buf, t);
    }
    buf.Normalize(0.6f);
    return ToClip(name, std::move(buf));
}

// A refill: a liquid glug (oil) or an air hiss (tyres).
std::shared_ptr<engine::AudioClip> Fill(const std::string& name, bool tyre) {
    const float length = 0.7f;
    Buffer buf(static_cast<int>(length * Rate), 1, Rate, false);
    Noise rng(Seed(name));
    float low = 0.0f, phase = 0.0f;
    for (int i = 0; i < buf.frames; ++i) {
        const float t = static_cast<float>(i) / Rate;
        // Fades in over 30 ms and out over the last 100 ms, so neither end of the clip clicks.
        const float env = std::min(t / 0.03f, 1.0f) * std::min((length - t) / 0.1f, 1.0f);
        if (tyre) {
            // A running low-pass of the noise; taking it away from new noise below leaves mostly
            // the high part, which sounds like escaping air.
            low += 0.35f * (rng.Next() - low);
            buf.Add(i, 0, env * (rng.Next() - low) * 0.6f);
        } else {
            // Pitch and loudness swing together nine times a second, between 90 and 270 Hz and
            // between 0.2 and 1.0, which makes the glugging.
            const float f = 180.0f + 90.0f * std::sin(2 * Pi * 9.0f * t);
            phase += 2 * Pi * f / Rate;
            buf.Add(i, 0, env * std::sin(phase) * (0.6f + 0.4f * std::sin(2 * Pi * 9.0f * t)));
        }
    }
    buf.Normalize(0.6f);
    return ToClip(name, std::move(buf));
}

// The exit popup: two soft falling tones.
std::shared_ptr<engine::AudioClip> ExitChime(const std::string& name) {
    const float length = 0.32f;
    Buffer buf(static_cast<int>(length * Rate), 1, Rate, false);
    for (int i = 0; i < buf.frames; ++i) {
        const float t = static_cast<float>(i) / Rate;
        const bool second = t >= 0.14f;
        const float f = second ? 660.0f : 880.0f;
        // Time since the current tone began: it restarts both the decay and the sine, so the
        // second tone starts from zero level in the wave.
        const float local = second ? t - 0.14f : t;
        buf.Add(i, 0, std::exp(-local / 0.06f) * std::sin(2 * Pi * f * local));
    }
    buf.Normalize(0.5f);
    return ToClip(name, std::move(buf));
}

// ---------------------------------------------------------------- music
// Three loops in one style: A minor / C major, warm pads, a plucked arpeggio, soft drums.
// Rendered into circular buffers, so the tails of the last notes ring into the first bar.

float Midi(int note) {
    // Note 69 is A at 440 Hz and 12 semitones double the frequency, so 57 gives 220 Hz and 81
    // gives 880 Hz.
    return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f);
}

// Music needs at least one chord, since it takes the bar number modulo their count, and three
// notes in each, since the arpeggio and the tune index notes 0 to 2.
struct Song {
    float bpm;
    int bars;
    std::vector<std::vector<int>> chords; // one per bar, MIDI notes of the triad (low to high)
    // Used mostly as thresholds: above 0.3 a snare joins in, above 0.5 bass, arpeggio, kick and
    // hats switch to their driving patterns. The menu's 0.2 has neither, the finish music's 0.4
    // only the snare.
    float drive;                          // 0 calm .. 1 racing
    bool bright;                          // a topline melody
};

void Kick(Buffer& b, float at, float gain) {
    const long s = std::lround(at * Rate);
    for (int i = 0; i < Rate / 4; ++i) {
        const float t = static_cast<float>(i) / Rate;
        // The pitch falls from 130 Hz to 45 Hz: the phase is the integral of that sweep.
        const float ph = 2 * Pi * (45.0f * t + 85.0f * 0.03f * (1.0f - std::exp(-t / 0.03f)));
        b.AddPanned(s + i, gain * std::exp(-t / 0.11f) * std::sin(ph), 0.0f);
    }
}

void Snare(Buffer& b, float at, float gain, Noise& rng) {
    const long s = std::lround(at * Rate);
    // The filter is new for each hit, but the noise generator is passed on by reference, so
    // successive hits differ.
    synth::BandPass bp(1900.0f, 0.8f, Rate);
    for (int i = 0; i < Rate / 5; ++i) {
        const float t = static_cast<float>(i) / Rate;
        const float v = std::exp(-t / 0.07f) * bp.Process(rng.Next()) * 1.6f +
                        0.5f * std::exp(-t / 0.04f) * std::sin(2 * Pi * 190.0f * t);
        b.AddPanned(s + i, gain * v, 0.05f);
    }
}

void Hat(Buffer& b, float at, float gain, float pan, Noise& rng) {
    const long s = std::lround(at * Rate);
    synth::LowPass lp(6000.0f, Rate);
    for (int i = 0; i < Rate / 20; ++i) {
        const float t = static_cast<float>(i) / Rate;
        const float n = rng.Next();
        // Noise minus its low-passed copy keeps mainly what lies above about 6 kHz.
        b.AddPanned(s + i, gain * std::exp(-t / 0.018f) * (n - lp.Process(n)), pan);
    }
}

std::shared_ptr<engine::AudioClip> Music(const std::string& name, const Song& song) {
    const float beat = 60.0f / song.bpm;
    const float bar = 4.0f * beat;
    // The length follows from tempo and bars: at 96 bpm a bar is 2.5 s, so 8 bars are 20 s or
    // 640000 frames.
    const int frames = static_cast<int>(std::lround(bar * static_cast<float>(song.bars) * Rate));
    Buffer buf(frames, 2, Rate, true);
    Noise rng(Seed(name));
    const float d = song.drive;

    for (int b = 0; b < song.bars; ++b) {
        // A song with fewer chords than bars repeats them: RaceMusic plays its four chords twice
        // in 8 bars.
        const std::vector<int>& chord = song.chords[static_cast<std::size_t>(b) % song.chords.size()];
        const float t0 = static_cast<float>(b) * bar;

        // Pad: the triad held for the bar, chorused and wide.
        for (int n : chord) {
            synth::Tone pad;
            pad.freq = Midi(n);
            pad.start = t0;
            // Held 0.3 s past the bar line so that it overlaps the slow attack of the next chord
            // and leaves no gap.
            pad.length = bar + 0.3f;
            // Pads step back as the drive rises, from 0.09 when calm to 0.06 at full drive.
            pad.gain = 0.09f - 0.03f * d;
            pad.attack = 0.25f;
            pad.decay = 1.0f;
            pad.sustain = 0.7f;
            pad.release = 0.4f;
            pad.harmonics = 7;
            pad.tilt = 1.7f;
            pad.detuneCents = 8.0f;
            synth::AddTone(buf, pad);
        }

        // Bass: the root, on the beat (calm) or in driving eighths with octave jumps.
        const int root = chord[0] - 24 + (chord[0] >= 64 ? -12 : 0);
        const int steps = d > 0.5f ? 8 : 4;
        for (int k = 0; k < steps; ++k) {
            if (d <= 0.5f && (k == 1 || k == 3))
                continue; // calm: on 1 and 3 only, with a pickup below
            synth::Tone bass;
            bass.freq = Midi(root + (d > 0.5f && k % 2 == 1 ? 12 : 0));
            bass.start = t0 + static_cast<float>(k) * bar / static_cast<float>(steps);
            // Driving notes fill 0.8 of their step and sound detached; calm ones last 1.8 steps
            // and nearly reach the next, which is two steps later.
            bass.length = bar / static_cast<float>(steps) * (d > 0.5f ? 0.8f : 1.8f);
            bass.gain = 0.28f;
            bass.attack = 0.006f;
            bass.decay = 0.15f;
            bass.sustain = 0.5f;
            bass.release = 0.05f;
            bass.harmonics = 6;
            bass.tilt = 1.4f;
            synth::AddTone(buf, bass);
        }

        // Arpeggio: chord tones climbing over two octaves, eighths (calm) or sixteenths.
        const int arpSteps = d > 0.5f ? 16 : 8;
        const int pattern[] = {0, 1, 2, 3, 4, 3, 2, 1};
        for (int k = 0; k < arpSteps; ++k) {
            const int idx = pattern[k % 8];
            // idx % 3 picks the chord tone and idx / 3 the octave, all raised by 12. The chord 57,
            // 60, 64 gives 69, 72, 76, 81, 84, 81, 76, 72.
            const int note = chord[static_cast<std::size_t>(idx % 3)] + 12 * (idx / 3) + 12;
            synth::Tone arp;
            arp.freq = Midi(note);
            arp.start = t0 + static_cast<float>(k) * bar / static_cast<float>(arpSteps);
            // Notes last 1.6 steps, so each rings into the following one on the opposite side.
            arp.length = bar / static_cast<float>(arpSteps) * 1.6f;
            arp.gain = 0.075f;
            arp.pan = k % 2 == 0 ? -0.4f : 0.4f;
            arp.attack = 0.003f;
            arp.decay = 0.09f;
            arp.sustain = 0.15f;
            arp.release = 0.05f;
            arp.harmonics = 7;
            arp.oddOnly = true;
            arp.tilt = 1.2f;
            synth::AddTone(buf, arp);
        }

        // Topline: a simple tune on the chord's top notes.
        if (song.bright) {
            const int tune[] = {2, 1, 2, 4};
            for (int k = 0; k < 4; ++k) {
                // Adding the bar number rotates the tune by one beat per bar: 2, 1, 2, 4 is
                // followed by 1, 2, 4, 2. Over the chord 60, 64, 67 the first bar is 79, 76, 79,
                // 88.
                const int idx = tune[(k + b) % 4];
                synth::Tone lead;
                lead.freq = Midi(chord[static_cast<std::size_t>(idx % 3)] + 12 * (idx / 3) + 12);
                lead.start = t0 + static_cast<float>(k) * beat;
                lead.length = beat * 0.95f;
                lead.gain = 0.12f;
                lead.attack = 0.01f;
                lead.decay = 0.3f;
                lead.sustain = 0.5f;
                lead.release = 0.08f;
                lead.harmonics = 5;
                lead.tilt = 1.8f;
                lead.detuneCents = 5.0f;
                synth::AddTone(buf, lead);
            }
        }

        // Drums.
        for (int k = 0; k < 4; ++k) {
            const float tb = t0 + static_cast<float>(k) * beat;
            // Driving songs have a kick on every beat, calm ones on the first and third; the snare
            // below takes the second and fourth.
            if (d > 0.5f || k % 2 == 0)
                Kick(buf, tb, 0.55f);
            if ((k == 1 || k == 3) && d > 0.3f)
                Snare(buf, tb, 0.25f, rng);
            const int hats = d > 0.5f ? 4 : 2;
            for (int h = 0; h < hats; ++h) {
                // The hat in the middle of the beat: h is 2 of 4 when driving, where it is
                // accented at 0.12 against 0.06, and 1 of 2 when calm, where it is the one that
                // plays.
                const bool off = h == hats / 2;
                if (d <= 0.5f && !off)
                    continue; // calm: off-beats only
                Hat(buf, tb + static_cast<float>(h) * beat / static_cast<float>(hats), off ? 0.12f : 0.06f,
                    h % 2 == 0 ? 0.3f : -0.3f, rng);
            }
        }
    }
    buf.Normalize(0.75f);
    return ToClip(name, std::move(buf));
}

// ---------------------------------------------------------------- the catalogue

using Maker = std::function<std::shared_ptr<engine::AudioClip>(const std::string&)>;

const std::vector<std::pair<std::string, Maker>>& Catalogue() {
    // Built once, on first use. It holds just names and makers, so listing or searching it renders
    // no sound.
    static const std::vector<std::pair<std::string, Maker>> list = [] {
        std::vector<std::pair<std::string, Maker>> l;
        for (const EngineVoice& e : EngineVoices()) {
            // Points at the element in the static voice table, not at a loop copy, so it stays
            // valid for as long as the makers do.
            const EngineVoice* v = &e;
            l.emplace_back(std::string("Engine On ") + e.family,
                           [v](const std::string& n) { return EngineLoop(n, *v, false); });
            l.emplace_back(std::string("Engine Off ") + e.family,
                           [v](const std::string& n) { return EngineLoop(n, *v, true); });
            l.emplace_back(std::string("Shift Gear ") + e.family,
                           [v](const std::string& n) { return ShiftGear(n, *v); });
        }
        l.emplace_back("Skid", Skid);
        l.emplace_back("Dirt", Dirt);
        l.emplace_back("Crash", Crash);
        l.emplace_back("clipTrafficRed", [](const std::string& n) { return Beep(n, 880.0f, 0.28f); });
        l.emplace_back("clipTrafficYellow", [](const std::string& n) { return Beep(n, 880.0f, 0.28f); });
        l.emplace_back("clipTrafficGreen", [](const std::string& n) { return Beep(n, 1760.0f, 0.7f); });
        l.emplace_back("clipGathered", Gathered);
        l.emplace_back("Click", Click);
        l.emplace_back("Exit", ExitChime);
        l.emplace_back("clipBuy", Buy);
        l.emplace_back("clipUpgrade", Upgrade);
        l.emplace_back("clipUnlock", Unlock);
        l.emplace_back("clipFillOil", [](const std::string& n) { return Fill(n, false); });
        l.emplace_back("clipFillTyre", [](const std::string& n) { return Fill(n, true); });
        l.emplace_back("clipWheelTick", [](const std::string& n) { return Beep(n, 2600.0f, 0.03f); });
        // A minor: Am F C G.
        const std::vector<std::vector<int>> minor = {{57, 60, 64}, {53, 57, 60}, {55, 60, 64}, {55, 59, 62}};
        // The chords are captured by copy because minor is a local of this initialiser and is gone
        // when the maker runs.
        l.emplace_back("MenuMusic", [minor](const std::string& n) {
            // The chord list starts empty and is filled below with each chord twice, giving one
            // entry for each of the 8 bars.
            Song s{96.0f, 8, {}, 0.2f, false};
            for (const auto& c : minor) { // two bars each
                s.chords.push_back(c);
                s.chords.push_back(c);
            }
            return Music(n, s);
        });
        l.emplace_back("RaceMusic", [minor](const std::string& n) {
            return Music(n, Song{138.0f, 8, minor, 1.0f, false});
        });
        // C major: C G Am F, the same voices, brighter, with a tune.
        l.emplace_back("FinishMusic", [](const std::string& n) {
            return Music(
                n, Song{120.0f, 4, {{60, 64, 67}, {55, 59, 62}, {57, 60, 64}, {53, 57, 60}}, 0.4f, true});
        });
        return l;
    }();
    return list;
}

} // namespace

// Answers from the catalogue alone, so asking for a clip neither renders nor caches it.
bool HasGameClip(const std::string& name) {
    for (const auto& entry : Catalogue())
        if (entry.first == name)
            return true;
    return false;
}

std::vector<std::string> GameClipNames() {
    std::vector<std::string> names;
    for (const auto& entry : Catalogue())
        names.push_back(entry.first);
    return names;
}

// The first request renders the clip on the calling thread, which for the music means many seconds
// of audio, so ask early where a pause would show. Later requests share the same clip, which the
// cache keeps for the rest of the run.
std::shared_ptr<engine::AudioClip> GameClip(const std::string& name) {
    static std::map<std::string, std::shared_ptr<engine::AudioClip>> cache;
    if (auto it = cache.find(name); it != cache.end())
        return it->second;
    for (const auto& entry : Catalogue())
        if (entry.first == name) {
            auto clip = entry.second(name);
            cache.emplace(name, clip);
            return clip;
        }
    // Unknown names are not cached, so each request for one searches the catalogue and logs again.
    engine::Log::Error("GameClip: no sound named \"" + name + "\"");
    return nullptr;
}
