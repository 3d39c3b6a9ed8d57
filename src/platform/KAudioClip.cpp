#include "KAudioClip.h"

#include "KOggDecoder.h"
#include "KSideBySide.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr int kRate = 44100;
// The stream's ring buffer: 32 KB of stereo 16-bit frames in two halves. The refill thread decodes into
// the half the mixer has just finished while the mixer plays the other.
constexpr int kRingFrames = 32 * 1024 / 4;
constexpr int kHalfFrames = kRingFrames / 2;
constexpr auto kRefillWait = std::chrono::milliseconds(50);

std::atomic<int> liveThreads{0};

std::mutex recorderMutex;
std::function<void(const std::string&)>& recorder() {
    static auto* r = new std::function<void(const std::string&)>();
    return *r;
}

} // namespace

// A music stream of one clip. The decoder belongs to the refill thread while it runs and to the main thread
// otherwise; everything else here is guarded by the mixer's mutex.
struct KAudioStream {
    KOggDecoder decoder{kRate};
    bool loop = true;
    std::thread thread;
    std::condition_variable wake; // the mixer finished a half, or the thread is told to stop
    bool stop = false;
    bool active = false; // playing: the mixer reads the ring
    bool ended = false;  // no more data will come (the end of a track that does not loop)
    int16_t ring[kRingFrames * 2] = {};
    bool halfFull[2] = {false, false};
    int halfFrames[2] = {0, 0};
    int readPos = 0;  // frame of the ring the mixer reads next
    int nextFill = 0; // half the thread fills next

    void refill();
};

struct KAudioClipImpl {
    std::string path;
    std::atomic<int> volume{100};
    // Guarded by the mixer's mutex.
    std::vector<int16_t> sample; // stereo frames at the mixer's rate
    size_t samplePos = 0;
    bool sampleLoop = false;
    bool samplePlaying = false;
    std::unique_ptr<KAudioStream> stream;

    void mixSample(int32_t* acc, int frames);
    void mixStream(int32_t* acc, int frames);
    void stopStreamThread();
    // The decoded frames become the clip's sample, stopped at its start.
    void adoptSample(const std::string& file, int level, bool loop, std::vector<int16_t>& frames);
};

namespace {

// The one mixer of the process. Never destroyed: the device's thread may still run while the process
// exits, and it must then find the mixer intact.
struct Mixer {
    std::mutex mutex;
    std::vector<KAudioClipImpl*> clips;
    std::condition_variable filled; // a stream filled a half (waitForStreamsFilled)
    std::once_flag deviceOnce;
    SDL_AudioDeviceID device = 0;
};

Mixer& mixer() {
    static Mixer* m = new Mixer;
    return *m;
}

void mixFrames(int16_t* out, int frames) {
    constexpr int kChunk = 512;
    int32_t acc[kChunk * 2];
    Mixer& m = mixer();
    std::lock_guard lock(m.mutex);
    while (frames > 0) {
        int n = std::min(frames, kChunk);
        std::fill_n(acc, n * 2, 0);
        for (KAudioClipImpl* clip : m.clips) {
            clip->mixSample(acc, n);
            clip->mixStream(acc, n);
        }
        for (int i = 0; i < n * 2; ++i)
            out[i] = static_cast<int16_t>(std::clamp(acc[i], -32768, 32767));
        out += n * 2;
        frames -= n;
    }
}

void audioCallback(void*, Uint8* stream, int length) {
    mixFrames(reinterpret_cast<int16_t*>(stream), length / 4);
}

// Opens the device once, on first use. Never called with the mixer's mutex held: SDL's device lock is
// taken around our callback, which then takes the mixer's mutex, so the order must stay SDL first.
void ensureDevice() {
    Mixer& m = mixer();
    std::call_once(m.deviceOnce, [&m] {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
        const char* driver = SDL_GetCurrentAudioDriver();
        // The dummy driver would consume the mixer at its own pace; tests drive the mixer through mixInto.
        if (!driver || std::strcmp(driver, "dummy") == 0) return;
        SDL_AudioSpec want{};
        want.freq = kRate;
        want.format = AUDIO_S16SYS;
        want.channels = 2;
        want.samples = 1024;
        want.callback = audioCallback;
        SDL_AudioSpec have{};
        m.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (m.device != 0) SDL_PauseAudioDevice(m.device, 0);
    });
}

int effectiveVolume(const std::atomic<int>& volume) {
    return std::clamp(volume.load(), 0, 100);
}

} // namespace

void KAudioClipImpl::mixSample(int32_t* acc, int frames) {
    if (!samplePlaying) return;
    const int vol = effectiveVolume(volume);
    const size_t total = sample.size() / 2;
    int done = 0;
    while (done < frames) {
        if (samplePos >= total) {
            if (!sampleLoop || total == 0) {
                samplePlaying = false;
                return;
            }
            samplePos = 0;
        }
        size_t n = std::min(total - samplePos, static_cast<size_t>(frames - done));
        const int16_t* src = &sample[samplePos * 2];
        int32_t* dst = acc + done * 2;
        for (size_t i = 0; i < n * 2; ++i)
            dst[i] += src[i] * vol / 100;
        samplePos += n;
        done += static_cast<int>(n);
    }
    if (samplePos >= total && !sampleLoop) samplePlaying = false;
}

void KAudioClipImpl::mixStream(int32_t* acc, int frames) {
    KAudioStream* s = stream.get();
    if (!s || !s->active) return;
    const int vol = effectiveVolume(volume);
    int done = 0;
    while (done < frames) {
        int half = s->readPos / kHalfFrames;
        if (!s->halfFull[half]) {
            // Either the track is over, or the thread is late (an underrun: silence until it catches up).
            if (s->ended) s->active = false;
            return;
        }
        int offset = s->readPos - half * kHalfFrames;
        int n = std::min(s->halfFrames[half] - offset, frames - done);
        const int16_t* src = &s->ring[s->readPos * 2];
        int32_t* dst = acc + done * 2;
        for (int i = 0; i < n * 2; ++i)
            dst[i] += src[i] * vol / 100;
        s->readPos += n;
        done += n;
        if (offset + n >= s->halfFrames[half]) {
            s->halfFull[half] = false;
            s->readPos = (1 - half) * kHalfFrames;
            s->wake.notify_one();
        }
    }
}

void KAudioStream::refill() {
    Mixer& m = mixer();
    std::vector<int16_t> buffer(kHalfFrames * 2);
    std::unique_lock lock(m.mutex);
    while (!stop) {
        if (halfFull[nextFill]) {
            wake.wait_for(lock, kRefillWait);
            continue;
        }
        lock.unlock();
        int frames = 0;
        bool atEnd = false;
        bool rewound = false;
        while (frames < kHalfFrames) {
            int n = decoder.read(buffer.data() + frames * 2, kHalfFrames - frames);
            frames += n;
            if (n > 0) {
                rewound = false;
                continue;
            }
            // A second rewind in a row with nothing read between means an empty track: end it.
            if (!loop || rewound || !decoder.rewind(false)) {
                atEnd = true;
                break;
            }
            rewound = true;
        }
        lock.lock();
        std::copy_n(buffer.data(), frames * 2, &ring[nextFill * kHalfFrames * 2]);
        halfFrames[nextFill] = frames;
        halfFull[nextFill] = frames > 0;
        nextFill = 1 - nextFill;
        if (atEnd) ended = true;
        m.filled.notify_all();
        if (atEnd) break;
    }
    lock.unlock();
    liveThreads.fetch_sub(1);
}

void KAudioClipImpl::stopStreamThread() {
    if (!stream) return;
    Mixer& m = mixer();
    {
        std::lock_guard lock(m.mutex);
        stream->stop = true;
        stream->active = false;
        stream->wake.notify_all();
    }
    if (stream->thread.joinable()) stream->thread.join();
}

void KAudioClipImpl::adoptSample(const std::string& file, int level, bool loop,
                                 std::vector<int16_t>& frames) {
    path = file;
    volume = level;
    std::lock_guard lock(mixer().mutex);
    sample.swap(frames);
    samplePos = 0;
    sampleLoop = loop;
    samplePlaying = false;
}

KAudioClip::KAudioClip() : impl_(std::make_unique<KAudioClipImpl>()) {
    Mixer& m = mixer();
    std::lock_guard lock(m.mutex);
    m.clips.push_back(impl_.get());
}

KAudioClip::~KAudioClip() {
    impl_->stopStreamThread();
    Mixer& m = mixer();
    std::lock_guard lock(m.mutex);
    m.clips.erase(std::remove(m.clips.begin(), m.clips.end(), impl_.get()), m.clips.end());
}

bool KAudioClip::loadSample(const std::string& path, int volume, bool loop, int) {
    ensureDevice();
    std::vector<int16_t> frames;
    const bool ok = KOggDecoder::decodeFile(path, kRate, frames);
    impl_->adoptSample(path, volume, loop, frames);
    return ok;
}

void KAudioClip::loadSamples(std::vector<SampleLoad>& loads, const std::function<void(size_t done)>& done) {
    ensureDevice();
    const size_t batch = 2 * kit::sideBySideWorkers();
    for (size_t first = 0; first < loads.size(); first += batch) {
        const size_t count = std::min(loads.size() - first, batch);
        std::vector<std::vector<int16_t>> frames(count);
        std::unique_ptr<bool[]> ok(new bool[count]());
        kit::runSideBySide(count, [&](size_t i) {
            ok[i] = KOggDecoder::decodeFile(loads[first + i].path, kRate, frames[i]);
        });
        for (size_t i = 0; i < count; ++i) {
            SampleLoad& load = loads[first + i];
            load.clip->impl_->adoptSample(load.path, load.volume, load.loop, frames[i]);
            load.loaded = ok[i];
        }
        if (done) done(first + count);
    }
}

void KAudioClip::playSample() {
    {
        std::lock_guard lock(recorderMutex);
        if (recorder()) recorder()(impl_->path);
    }
    ensureDevice();
    std::lock_guard lock(mixer().mutex);
    impl_->samplePos = 0;
    impl_->samplePlaying = !impl_->sample.empty();
}

void KAudioClip::stopSample() {
    std::lock_guard lock(mixer().mutex);
    impl_->samplePlaying = false;
    impl_->samplePos = 0;
}

bool KAudioClip::isPlaying() const {
    std::lock_guard lock(mixer().mutex);
    return impl_->samplePlaying || (impl_->stream && impl_->stream->active);
}

bool KAudioClip::loadStream(const std::string& path) {
    ensureDevice();
    impl_->stopStreamThread();
    std::unique_ptr<KAudioStream> old;
    auto fresh = std::make_unique<KAudioStream>();
    bool ok = fresh->decoder.open(path);
    if (!ok) {
        std::fprintf(stderr, "error could not detect ogg file: %s\n", path.c_str());
        fresh.reset();
    }
    {
        std::lock_guard lock(mixer().mutex);
        old = std::move(impl_->stream);
        impl_->stream = std::move(fresh);
    }
    impl_->path = path;
    return ok;
}

void KAudioClip::playStream(bool loop) {
    if (!impl_->stream) return;
    ensureDevice();
    impl_->stopStreamThread();
    KAudioStream* s = impl_->stream.get();
    // The thread is joined: the decoder is the main thread's until the new thread starts.
    s->decoder.rewind(true);
    s->loop = loop;
    {
        std::lock_guard lock(mixer().mutex);
        s->stop = false;
        s->ended = false;
        s->halfFull[0] = s->halfFull[1] = false;
        s->halfFrames[0] = s->halfFrames[1] = 0;
        s->readPos = 0;
        s->nextFill = 0;
        s->active = true;
    }
    liveThreads.fetch_add(1);
    s->thread = std::thread([s] { s->refill(); });
}

void KAudioClip::stopStream() {
    impl_->stopStreamThread();
}

void KAudioClip::setVolume(int volume) {
    impl_->volume = volume;
}
int KAudioClip::volume() const {
    return impl_->volume;
}
const std::string& KAudioClip::path() const {
    return impl_->path;
}

void KAudioClip::setPlayRecorder(std::function<void(const std::string&)> r) {
    std::lock_guard lock(recorderMutex);
    recorder() = std::move(r);
}

void KAudioClip::mixInto(short* stereoFrames, int frameCount) {
    if (!stereoFrames || frameCount <= 0) return;
    mixFrames(stereoFrames, frameCount);
}

int KAudioClip::mixerRate() {
    return kRate;
}
int KAudioClip::liveStreamThreads() {
    return liveThreads.load();
}

bool KAudioClip::waitForStreamsFilled(int timeoutMs) {
    Mixer& m = mixer();
    std::unique_lock lock(m.mutex);
    return m.filled.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&m] {
        for (KAudioClipImpl* clip : m.clips) {
            KAudioStream* s = clip->stream.get();
            if (s && s->active && !s->ended && !(s->halfFull[0] && s->halfFull[1])) return false;
        }
        return true;
    });
}
