#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct KAudioClipImpl;

// A sound: either a sample decoded whole from an Ogg Vorbis file, or a music stream decoded on a refill
// thread of its own while it plays. Every clip plays through one SDL audio device (44100 Hz, stereo,
// 16-bit) and our own mixer: each playing clip adds its frames scaled by its volume, saturating.
// The stream's thread is stopped and joined on stopStream, on loading another stream and on destruction.
//
// The device is opened on first use. When SDL's audio driver is "dummy" or no device can be opened (no
// sound card), there is no device: nothing is heard, every call works as with one, and the mixer moves
// only when mixInto is called (headless tests drive it). Until then a started sample counts as playing.
class KAudioClip {
public:
    KAudioClip();
    ~KAudioClip();
    KAudioClip(const KAudioClip&) = delete;
    KAudioClip& operator=(const KAudioClip&) = delete;

    // Decodes the whole file into memory at the mixer's rate (mono becomes stereo). False when the file is
    // missing or not Ogg Vorbis; the clip then plays nothing. A looping sample plays until stopped. One
    // copy of the sample plays at a time: copies is accepted and ignored.
    bool loadSample(const std::string& path, int volume = 100, bool loop = false, int copies = 1);
    // Many samples loaded as loadSample loads each, their files decoded side by side on the machine's
    // processors. `loaded` tells each one's result; `done`, when given, is told how many are loaded so far
    // after each few.
    struct SampleLoad {
        KAudioClip* clip = nullptr;
        std::string path;
        int volume = 100;
        bool loop = false;
        bool loaded = false;
    };
    static void loadSamples(std::vector<SampleLoad>& loads,
                            const std::function<void(size_t done)>& done = {});
    // Restarts the sample from its beginning when it is already playing.
    void playSample();
    void stopSample();
    // True from playSample until the sample (or the stream, when not looping) ended or was stopped.
    bool isPlaying() const;

    // Opens a stream; stops (joining its thread) and replaces the track this clip was playing. False when
    // the file is missing or not Ogg Vorbis: one line goes to stderr and the clip plays no music.
    bool loadStream(const std::string& path);
    // Starts the opened stream from its beginning on a refill thread of its own; restarts it when playing.
    void playStream(bool loop = true);
    void stopStream();

    // 0..100; the value is kept as given and clamped to 0..100 when mixed.
    void setVolume(int volume);
    int volume() const;

    const std::string& path() const;

    // Test seam: told the path of every playSample call, also on a clip whose sample did not load (it plays
    // silence); nullptr to stop recording.
    static void setPlayRecorder(std::function<void(const std::string& path)> recorder);
    // Test seam: mixes the next frames of every playing clip into interleaved stereo 16-bit samples at
    // the mixer's rate, as the device callback does (headless tests read it instead of a device).
    static void mixInto(short* stereoFrames, int frameCount);
    static int mixerRate();
    // The number of refill threads currently alive (tests check that none is left behind).
    static int liveStreamThreads();
    // Test seam: waits until every playing stream has filled its whole buffer (or reached its end), so
    // that mixInto then reads decoded music rather than an underrun. False after timeoutMs.
    static bool waitForStreamsFilled(int timeoutMs);

private:
    std::unique_ptr<KAudioClipImpl> impl_;
};
