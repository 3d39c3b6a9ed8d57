#include "KOggDecoder.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>

struct KOggDecoder::File {
    OggVorbis_File vf{};
    bool open = false;
    ~File() {
        if (open) ov_clear(&vf);
    }
};

namespace {
int16_t toSample(float value) {
    long v = std::lrint(value * 32767.0f);
    return static_cast<int16_t>(std::clamp(v, -32768L, 32767L));
}
// Source frames decoded per step.
constexpr int kDecodeChunk = 1024;
} // namespace

KOggDecoder::KOggDecoder(int outputRate) : outputRate_(outputRate) {}
KOggDecoder::~KOggDecoder() = default;

bool KOggDecoder::open(const std::string& path) {
    file_.reset();
    auto file = std::make_unique<File>();
    if (ov_fopen(path.c_str(), &file->vf) != 0) return false;
    file->open = true;
    vorbis_info* info = ov_info(&file->vf, -1);
    if (!info || info->channels < 1 || info->rate <= 0) return false;
    sourceRate_ = static_cast<int>(info->rate);
    file_ = std::move(file);
    path_ = path;
    atEnd_ = false;
    pending_.clear();
    pendingStart_ = 0;
    position_ = 0.0;
    return true;
}

bool KOggDecoder::isOpen() const {
    return file_ != nullptr;
}
int KOggDecoder::sourceRate() const {
    return sourceRate_;
}

bool KOggDecoder::rewind(bool resetInterpolation) {
    if (!file_) return false;
    if (resetInterpolation) {
        pending_.clear();
        pendingStart_ = 0;
        position_ = 0.0;
    }
    // Opened again rather than seeked: libvorbisfile's seek can go round without end on a damaged file, and
    // a fresh open stands on the first frame having done no more than the first open of this file did.
    auto file = std::make_unique<File>();
    if (ov_fopen(path_.c_str(), &file->vf) != 0) {
        atEnd_ = true;
        return false;
    }
    file->open = true;
    file_ = std::move(file);
    atEnd_ = false;
    return true;
}

bool KOggDecoder::decodeMore() {
    if (!file_ || atEnd_) return false;
    for (;;) {
        float** pcm = nullptr;
        int link = 0;
        long frames = ov_read_float(&file_->vf, &pcm, kDecodeChunk, &link);
        if (frames == OV_HOLE) continue; // a gap in the data: skip it, as players do
        if (frames <= 0) {
            atEnd_ = true;
            return false;
        }
        vorbis_info* info = ov_info(&file_->vf, link);
        int channels = info ? info->channels : 1;
        const float* left = pcm[0];
        const float* right = channels > 1 ? pcm[1] : pcm[0];
        size_t at = pending_.size();
        pending_.resize(at + static_cast<size_t>(frames) * 2);
        for (long i = 0; i < frames; ++i) {
            pending_[at + 2 * i] = toSample(left[i]);
            pending_[at + 2 * i + 1] = toSample(right[i]);
        }
        return true;
    }
}

int KOggDecoder::read(int16_t* out, int maxFrames) {
    if (!file_) return 0;
    int produced = 0;
    if (sourceRate_ == outputRate_) {
        while (produced < maxFrames) {
            size_t available = pending_.size() / 2 - pendingStart_;
            if (available == 0) {
                pending_.clear();
                pendingStart_ = 0;
                if (!decodeMore()) break;
                continue;
            }
            size_t n = std::min(available, static_cast<size_t>(maxFrames - produced));
            std::copy_n(pending_.begin() + static_cast<ptrdiff_t>(pendingStart_ * 2), n * 2,
                        out + produced * 2);
            pendingStart_ += n;
            produced += static_cast<int>(n);
        }
        return produced;
    }
    const double step = static_cast<double>(sourceRate_) / outputRate_;
    while (produced < maxFrames) {
        size_t available = pending_.size() / 2 - pendingStart_;
        auto index = static_cast<size_t>(position_);
        // Interpolating needs the frame after the current one; at the end of the file the last one is held.
        if (index + 1 >= available && decodeMore()) continue;
        if (index >= available) break;
        double frac = position_ - static_cast<double>(index);
        const int16_t* a = &pending_[(pendingStart_ + index) * 2];
        const int16_t* b = index + 1 < available ? a + 2 : a;
        for (int c = 0; c < 2; ++c)
            out[produced * 2 + c] = static_cast<int16_t>(std::lrint(a[c] + (b[c] - a[c]) * frac));
        ++produced;
        position_ += step;
        // Drop what interpolation no longer needs, now and then, so pending_ stays small.
        auto passed = static_cast<size_t>(position_);
        if (passed >= 4096) {
            pendingStart_ += passed;
            position_ -= static_cast<double>(passed);
            pending_.erase(pending_.begin(), pending_.begin() + static_cast<ptrdiff_t>(pendingStart_ * 2));
            pendingStart_ = 0;
        }
    }
    return produced;
}

bool KOggDecoder::decodeFile(const std::string& path, int outputRate, std::vector<int16_t>& out) {
    out.clear();
    KOggDecoder decoder(outputRate);
    if (!decoder.open(path)) return false;
    // Reserve for the whole file when its length is known, so a long sample is not copied again and again.
    ogg_int64_t total = ov_pcm_total(&decoder.file_->vf, -1);
    if (total > 0) out.reserve(static_cast<size_t>(total * outputRate / decoder.sourceRate_ + 2) * 2);
    int16_t chunk[4096 * 2];
    for (;;) {
        int n = decoder.read(chunk, 4096);
        if (n <= 0) break;
        out.insert(out.end(), chunk, chunk + n * 2);
    }
    return true;
}
