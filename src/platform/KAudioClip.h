#pragma once
#include <functional>
#include <memory>
#include <string>

struct KAudioClipImpl;

// A sound: either a sample decoded whole from an Ogg Vorbis file, or a music stream decoded on a refill
// thread of its own while it plays. Every clip plays through one SDL audio device and our own mixer.
// The stream's thread is stopped and joined on stopStream, on loading another stream and on destruction.
class KAudioClip {
public:
    KAudioClip();
    ~KAudioClip();
    KAudioClip(const KAudioClip&) = delete;
    KAudioClip& operator=(const KAudioClip&) = delete;

    bool loadSample(const std::string& path, int volume = 100, bool loop = false, int copies = 1);
    // Restarts the sample from its beginning when it is already playing.
    void playSample();
    void stopSample();
    bool isPlaying() const;

    // Opens a stream; stops and replaces the track this clip was playing.
    bool loadStream(const std::string& path);
    void playStream(bool loop = true);
    void stopStream();

    // 0..100; values outside are clamped at the device.
    void setVolume(int volume);
    int volume() const;

    const std::string& path() const;

    // Test seam: told the path of every sample started with playSample (nullptr to stop recording).
    static void setPlayRecorder(std::function<void(const std::string& path)> recorder);
    // Test seam: mixes the next frames of every playing clip into interleaved stereo 16-bit samples at
    // the mixer's rate, as the device callback does (headless tests read it instead of a device).
    static void mixInto(short* stereoFrames, int frameCount);
    static int mixerRate();
    // The number of refill threads currently alive (tests check that none is left behind).
    static int liveStreamThreads();

private:
    std::unique_ptr<KAudioClipImpl> impl_;
};
