#include "KAudioClip.h"

// Placeholder until the mixer lands.
struct KAudioClipImpl {
    std::string path;
    int volume = 100;
};

KAudioClip::KAudioClip() : impl_(std::make_unique<KAudioClipImpl>()) {}
KAudioClip::~KAudioClip() = default;
bool KAudioClip::loadSample(const std::string& path, int, bool, int) {
    impl_->path = path;
    return false;
}
void KAudioClip::playSample() {}
void KAudioClip::stopSample() {}
bool KAudioClip::isPlaying() const { return false; }
bool KAudioClip::loadStream(const std::string& path) {
    impl_->path = path;
    return false;
}
void KAudioClip::playStream(bool) {}
void KAudioClip::stopStream() {}
void KAudioClip::setVolume(int volume) { impl_->volume = volume; }
int KAudioClip::volume() const { return impl_->volume; }
const std::string& KAudioClip::path() const { return impl_->path; }
void KAudioClip::setPlayRecorder(std::function<void(const std::string&)>) {}
void KAudioClip::mixInto(short* frames, int count) {
    for (int i = 0; i < count * 2; ++i) frames[i] = 0;
}
int KAudioClip::mixerRate() { return 44100; }
int KAudioClip::liveStreamThreads() { return 0; }
