// The sound output: every live AudioSource mixed into stereo float frames through the
// current AudioListener, scaled by MasterVolume, and queued to an SDL audio device.
//
// Mixing happens on the main thread in Update(), once a frame: it tops the device's queue
// up to LeadSeconds of sound ahead with SDL_QueueAudio. The driver's thread only drains
// that queue, so play state (positions, one-shots ending) is deterministic and never
// touched from another thread. MixInto() mixes offline into a buffer (tests, tools); it
// works with the device closed.
#pragma once

namespace engine {

class AudioDevice {
public:
    // The engine's master listener volume, 0..1: scales everything.
    static inline float MasterVolume = 1.0f;
    // Sound kept queued ahead of the device, seconds.
    static inline float LeadSeconds = 0.06f;

    // Opens the output (SDL's audio subsystem is initialised when needed). `driver` is an
    // SDL audio driver name ("dummy", "pulseaudio", "alsa"...), nullptr for SDL's choice; it
    // applies when SDL's audio is not running yet (someone else's SDL_Init keeps theirs).
    // false, with the reason in the engine log, when no device can be opened; the game then
    // runs silent. Opening an open device closes it first.
    static bool Open(const char* driver = nullptr, int sampleRate = 48000);
    static void Close();
    static bool IsOpen();
    // Output rate in Hz: the open device's, else the rate offline mixing uses.
    static int SampleRate();
    // The rate of offline mixing while no device is open (Hz, > 0).
    static void SetOfflineSampleRate(int sampleRate);

    // Once a frame on the main thread: mixes what the device needs and queues it (peaks
    // above 0.8 softly limited below full scale). Does nothing while no device is open.
    static void Update();
    // Frames queued and not yet played by the open device (0 when closed).
    static int QueuedFrames();
    // Mixes `frames` stereo frames (interleaved L R, `out` holds 2 × frames floats,
    // overwritten) and advances every live source by that much.
    static void MixInto(float* out, int frames);
};

} // namespace engine
