/*
 * Mixes sound by summing samples into float buffers. AddTone picks a cached waveform table, steps
 * through it with a phase accumulator, shapes it with the envelope and hands each sample to
 * AddPanned; Add then wraps or drops frames outside the buffer. Noise and the two filters carry
 * state from sample to sample, so their output depends on the order of calls. Sums may pass 1, so
 * Normalize belongs after the last addition.
 */
#include "game/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace synth {

Buffer::Buffer(int frames_, int channels_, int rate_, bool circular_)
    : frames(frames_), channels(channels_), rate(rate_), circular(circular_),
      data(static_cast<std::size_t>(frames_) * static_cast<std::size_t>(channels_), 0.0f) {}

void Buffer::Add(long i, int ch, float v) {
    if (frames <= 0)
        return;
    if (circular) {
        // % keeps the sign of i, so a negative frame needs the extra step: with 100 frames, -3
        // stays -3 and then becomes 97.
        i %= frames;
        if (i < 0)
            i += frames;
    } else if (i < 0 || i >= frames) {
        return;
    }
    data[static_cast<std::size_t>(i) * static_cast<std::size_t>(channels) + static_cast<std::size_t>(ch)] +=
        v;
}

void Buffer::AddPanned(long i, float v, float pan) {
    if (channels == 1) {
        Add(i, 0, v);
        return;
    }
    // The near side keeps full gain and only the far side drops: pan 0.5 gives 0.5 left and 1
    // right, the centre 1 on both.
    Add(i, 0, v * std::min(1.0f, 1.0f - pan));
    Add(i, 1, v * std::min(1.0f, 1.0f + pan));
}

void Buffer::Normalize(float peak) {
    float m = 0.0f;
    for (float x : data)
        m = std::max(m, std::fabs(x));
    if (m > 0.0f)
        for (float& x : data)
            x *= peak / m;
}

float Noise::Next() {
    // The state must not be 0, since these shifts would keep it there; the constructor replaces a
    // zero seed.
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state) / 2147483648.0f - 1.0f;
}

LowPass::LowPass(float cutoff, int rate)
    : a(1.0f - std::exp(-2.0f * Pi * cutoff / static_cast<float>(rate))) {}

BandPass::BandPass(float centre, float q, int rate) {
    const float w = 2.0f * Pi * centre / static_cast<float>(rate);
    const float alpha = std::sin(w) / (2.0f * q);
    const float a0 = 1.0f + alpha;
    b0 = alpha / a0;
    b2 = -alpha / a0;
    a1 = -2.0f * std::cos(w) / a0;
    a2 = (1.0f - alpha) / a0;
}

float BandPass::Process(float x) {
    const float y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
}

namespace {

// One period of a tone's waveform, sampled finely; notes read it with a phase accumulator,
// which costs one lookup a sample whatever the number of partials.
constexpr int TableSize = 4096;

const std::vector<float>& WaveTable(int partials, float tilt, bool oddOnly) {
    static std::map<std::tuple<int, float, bool>, std::vector<float>> tables;
    // An empty vector means not built yet. References into a std::map survive later insertions, so
    // callers may keep theirs.
    auto& t = tables[{partials, tilt, oddOnly}];
    if (t.empty()) {
        // The extra entry closes the period, so interpolation from index 4095 can read its
        // neighbour without wrapping.
        t.resize(TableSize + 1);
        for (int i = 0; i <= TableSize; ++i) {
            const double ph = 2.0 * 3.14159265358979323846 * i / TableSize;
            double v = 0.0;
            for (int k = 1, n = 0; n < partials; k += oddOnly ? 2 : 1, ++n)
                v += std::sin(ph * k) / std::pow(static_cast<double>(k), tilt);
            t[static_cast<std::size_t>(i)] = static_cast<float>(v);
        }
    }
    return t;
}

} // namespace

void AddTone(Buffer& buf, const Tone& tone) {
    const double rate = static_cast<double>(buf.rate);
    const long first = std::lround(tone.start * static_cast<float>(buf.rate));
    const long count = std::lround(tone.length * static_cast<float>(buf.rate));
    const int copies = tone.detuneCents != 0.0f ? 2 : 1;
    for (int c = 0; c < copies; ++c) {
        const double f = tone.freq * (c == 0 ? 1.0 : std::pow(2.0, tone.detuneCents / 1200.0));
        // The chorus copy leans the other way, which widens the stereo image.
        const float pan =
            copies == 2 ? std::clamp(tone.pan + (c == 0 ? -0.35f : 0.35f), -1.0f, 1.0f) : tone.pan;
        const float g = tone.gain / static_cast<float>(copies);
        // Only the partials below the guard band: a high note has fewer, never an alias.
        int partials = 0;
        // At 44100 Hz the limit is 18522 Hz: a 5000 Hz tone gets partials 1, 2 and 3, or 1 and 3
        // with oddOnly.
        for (int k = 1; k <= tone.harmonics && f * k < 0.42 * rate; k += tone.oddOnly ? 2 : 1)
            ++partials;
        if (partials == 0)
            continue;
        const std::vector<float>& table = WaveTable(partials, tone.tilt, tone.oddOnly);
        const double step = f * TableSize / rate;
        double phase = 0.0;
        // The decay's exponential stepped by a running product (one multiply a sample).
        const float decayStep =
            std::exp(-1.0f / (std::max(tone.decay, 1e-4f) * static_cast<float>(buf.rate)));
        float decayed = 1.0f;
        for (long i = 0; i < count; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(buf.rate);
            float env;
            if (t < tone.attack) {
                env = t / tone.attack;
            } else {
                // decayed is still 1 when the attack ends, so the envelope goes on from 1 without
                // a jump; with sustain 0.6 and decay 0.2 it is near 0.75 after another 0.2 s.
                env = tone.sustain + (1.0f - tone.sustain) * decayed;
                decayed *= decayStep;
            }
            if (tone.length - t < tone.release)
                env *= std::max(tone.length - t, 0.0f) / tone.release;
            const int idx = static_cast<int>(phase);
            const float frac = static_cast<float>(phase - idx);
            const float v =
                table[static_cast<std::size_t>(idx)] +
                (table[static_cast<std::size_t>(idx) + 1] - table[static_cast<std::size_t>(idx)]) * frac;
            phase += step;
            // One subtraction is enough: a tone with any partial has f below 0.42 of the rate, so
            // step stays under the table size.
            if (phase >= TableSize)
                phase -= TableSize;
            if (env > 0.0f)
                buf.AddPanned(first + i, g * env * v, pan);
        }
    }
}

Buffer CrossfadeLoop(const Buffer& src, int loopFrames, int fade) {
    Buffer out(loopFrames, src.channels, src.rate, true);
    for (int i = 0; i < loopFrames; ++i)
        for (int ch = 0; ch < src.channels; ++ch) {
            float v = src.data[static_cast<std::size_t>(i * src.channels + ch)];
            // Frame 0 is purely src frame loopFrames, the one that follows the loop's last frame,
            // so the jump back is continuous. With fade 100, frame 25 is a quarter head and three
            // quarters tail; from frame 100 on it is plain src.
            if (i < fade && loopFrames + i < src.frames) {
                const float w = static_cast<float>(i) / static_cast<float>(fade);
                v = v * w +
                    src.data[static_cast<std::size_t>((loopFrames + i) * src.channels + ch)] * (1.0f - w);
            }
            out.data[static_cast<std::size_t>(i * src.channels + ch)] = v;
        }
    return out;
}

} // namespace synth
