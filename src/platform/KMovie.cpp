/*
 * Runs text commands that open, play and close a movie, decoding it with FFmpeg and drawing it
 * through KWindow. mciSendStringA cuts a command into words, and runCommand checks its form and
 * acts on one shared slot, openMovie(), which is empty while no movie is open. Open fills the
 * slot, Play builds a Player for that single run and leaves its result in the Movie, and Close
 * hands the result back and empties the slot. Play blocks its caller until the run is over, so the
 * Player pumps the window's events itself.
 */
#include "KMovie.h"

#include "KPaths.h"
#include "KWindow.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}
#include <SDL.h>

#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// Error numbers in the range the Windows calls use, each with a text of our own.
constexpr uint32_t kUnrecognizedKeyword = 259;
constexpr uint32_t kUnrecognizedCommand = 261;
constexpr uint32_t kDeviceNotOpen = 263;
constexpr uint32_t kMissingCommand = 267;
constexpr uint32_t kBadInteger = 270;
constexpr uint32_t kFileNotFound = 275;
constexpr uint32_t kDuplicateAlias = 289;
constexpr uint32_t kInvalidFile = 296;

struct ErrorText {
    uint32_t error;
    const char* text;
};
constexpr ErrorText kErrorTexts[] = {
    {kUnrecognizedKeyword, "A word of the command is not recognised."},
    {kUnrecognizedCommand, "The command is not recognised."},
    {kDeviceNotOpen, "The movie alias is not open."},
    {kMissingCommand, "No command was given."},
    {kBadInteger, "A number of the command is not valid."},
    {kFileNotFound, "The movie file cannot be found."},
    {kDuplicateAlias, "The movie alias is already open."},
    {kInvalidFile, "The movie file cannot be played: it is unreadable or in a format without a decoder."},
};

// Owns the demuxer context; the codec pointer refers to FFmpeg's own static table and is not
// freed. The destructor also covers an open that fails halfway, since closing a null context does
// nothing.
struct Movie {
    AVFormatContext* format = nullptr;
    int stream = -1;
    const AVCodec* codec = nullptr;
    uintptr_t window = 0;
    // Set by the first play, so that a later play knows it must seek back to the start.
    bool played = false;
    // The last play's result: a movie that opened but showed nothing must not close as if it had played.
    uint32_t playResult = 0;
    ~Movie() { avformat_close_input(&format); }
};

// The slot for the one open movie; null is how the commands tell that the alias is not open.
std::unique_ptr<Movie>& openMovie() {
    static std::unique_ptr<Movie> movie;
    return movie;
}

std::function<void(const uint32_t*, int, int)>& frameObserver() {
    static std::function<void(const uint32_t*, int, int)> observer;
    return observer;
}

bool same(const std::string& word, const char* keyword) {
    return ::strcasecmp(word.c_str(), keyword) == 0;
}

// Words separated by blanks; a word in double quotes may hold blanks. False on an unclosed quote.
bool splitWords(const char* command, std::vector<std::string>& words) {
    // A quote counts only at the start of a word. Open "a b.avi" Alias Movie gives four words, the
    // second being a b.avi without its quotes, and an empty pair of quotes gives an empty word.
    const char* p = command;
    for (;;) {
        while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n')
            ++p;
        if (!*p) return true;
        std::string word;
        if (*p == '"') {
            const char* end = std::strchr(p + 1, '"');
            if (!end) return false;
            word.assign(p + 1, end);
            p = end + 1;
        } else {
            while (*p && *p != ' ' && *p != '\t' && *p != '\r' && *p != '\n')
                word += *p++;
        }
        words.push_back(word);
    }
}

// The slot is filled only after every check has passed, so a failed open leaves no movie behind,
// and a second open leaves the first movie as it was.
uint32_t openCommand(const std::string& path) {
    if (openMovie()) return kDuplicateAlias;
    std::string native = KPaths::makeFilePath(path);
    struct stat st;
    if (::stat(native.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return kFileNotFound;
    // The decoders' own notes on stderr are not the game's to show.
    av_log_set_level(AV_LOG_QUIET);
    auto movie = std::make_unique<Movie>();
    // Only a local AVI file is read: the name must not reach ffmpeg's network or pipe protocols, nor
    // formats that pull in other files.
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    av_dict_set(&options, "format_whitelist", "avi", 0);
    // The explicit prefix keeps a colon in the file name from being read as the end of a protocol
    // name.
    std::string url = "file:" + native;
    // On failure FFmpeg frees the context and nulls the pointer. Options it did not use stay in
    // the dictionary, which is why that is freed on both outcomes.
    int result = avformat_open_input(&movie->format, url.c_str(), nullptr, &options);
    av_dict_free(&options);
    if (result < 0) return kInvalidFile;
    if (avformat_find_stream_info(movie->format, nullptr) < 0) return kInvalidFile;
    // Picks the video stream and its decoder together; the result is negative when there is no
    // video stream or no decoder for it.
    movie->stream = av_find_best_stream(movie->format, AVMEDIA_TYPE_VIDEO, -1, -1, &movie->codec, 0);
    if (movie->stream < 0 || !movie->codec) return kInvalidFile;
    openMovie() = std::move(movie);
    return 0;
}

// SDL returns a null driver name while its video part is not initialised, which counts as headless
// too.
bool headlessVideo() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return !driver || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0;
}

struct CodecDeleter {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameDeleter {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketDeleter {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct ScalerDeleter {
    void operator()(SwsContext* s) const { sws_freeContext(s); }
};

// Decodes the open movie from its start and hands every frame on. Returns 0 or an error number.
class Player {
public:
    explicit Player(Movie& movie) : movie_(movie) {}

    // The order matters: decoder first, then the seek, then the clock, so that the time spent on
    // opening does not make the first frames late.
    uint32_t run() {
        AVStream* stream = movie_.format->streams[movie_.stream];
        codec_.reset(avcodec_alloc_context3(movie_.codec));
        if (!codec_ || avcodec_parameters_to_context(codec_.get(), stream->codecpar) < 0 ||
            avcodec_open2(codec_.get(), movie_.codec, nullptr) < 0)
            return kInvalidFile;
        // A first play already stands at the start. A replay has read to the end, or to where it
        // was stopped, and goes back to the key frame at or before timestamp 0.
        if (movie_.played) av_seek_frame(movie_.format, movie_.stream, 0, AVSEEK_FLAG_BACKWARD);
        movie_.played = true;
        avcodec_flush_buffers(codec_.get());

        timeBase_ = av_q2d(stream->time_base);
        // Taken off every timestamp, so a stream whose first timestamp is not zero still starts at
        // once.
        startPts_ = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
        AVRational rate = stream->avg_frame_rate.num ? stream->avg_frame_rate : stream->r_frame_rate;
        // Seconds per frame, the inverse of the rate: 15/1 gives about 0.067. Without a usable
        // rate, 25 frames a second are assumed.
        frameSeconds_ = rate.num > 0 && rate.den > 0 ? av_q2d(av_inv_q(rate)) : 1.0 / 25;
        window_ = KWindow::current();
        show_ = window_ && !headlessVideo();
        start_ = std::chrono::steady_clock::now();

        frame_.reset(av_frame_alloc());
        std::unique_ptr<AVPacket, PacketDeleter> packet(av_packet_alloc());
        if (!frame_ || !packet) return kInvalidFile;
        // A negative result means the end of the file or a read error; both end the loop, and the
        // frames decoded so far count.
        while (!stopped_ && av_read_frame(movie_.format, packet.get()) >= 0) {
            if (packet->stream_index == movie_.stream) {
                // A damaged packet is skipped; the frames around it still play.
                if (avcodec_send_packet(codec_.get(), packet.get()) >= 0) receiveFrames();
            }
            av_packet_unref(packet.get());
        }
        // Drain: a decoder with reordered frames still holds the last ones.
        if (!stopped_ && avcodec_send_packet(codec_.get(), nullptr) >= 0) receiveFrames();
        // Quitting is a success even before the first frame; otherwise a run that produced no
        // frame is reported as an invalid file.
        return framesShown_ > 0 || stopped_ ? 0 : kInvalidFile;
    }

private:
    // One packet may yield no frame or several. A negative result means that the decoder wants
    // more input or, after the drain, that it is empty.
    void receiveFrames() {
        while (!stopped_ && avcodec_receive_frame(codec_.get(), frame_.get()) >= 0) {
            present();
            av_frame_unref(frame_.get());
        }
    }

    // Converts the frame before waiting, so that the conversion time is absorbed by the wait
    // instead of delaying the picture.
    void present() {
        const int w = frame_->width, h = frame_->height;
        if (w <= 0 || h <= 0) return;
        // The call takes over the old scaler: it returns it when size and format are unchanged,
        // and otherwise frees it and makes a new one. Hence release(), as keeping ownership here
        // would free it twice.
        scaler_.reset(sws_getCachedContext(scaler_.release(), w, h,
                                           static_cast<AVPixelFormat>(frame_->format), w, h, AV_PIX_FMT_RGB32,
                                           SWS_BILINEAR, nullptr, nullptr, nullptr));
        if (!scaler_) return;
        pixels_.resize(static_cast<size_t>(w) * h);
        uint8_t* planes[4] = {reinterpret_cast<uint8_t*>(pixels_.data()), nullptr, nullptr, nullptr};
        // Strides are in bytes, four for each pixel: a row 320 pixels wide takes 1280.
        int strides[4] = {w * 4, 0, 0, 0};
        sws_scale(scaler_.get(), frame_->data, frame_->linesize, 0, h, planes, strides);
        // Forces full opacity, whatever the conversion left in the top byte.
        for (uint32_t& p : pixels_)
            p |= 0xFF000000u;

        if (show_) waitUntil(frameTime());
        if (stopped_) return;
        // Counted after the wait, so the frame number used for timing starts at 0, and counted
        // without a window too, so that a headless run succeeds.
        ++framesShown_;
        if (frameObserver()) frameObserver()(pixels_.data(), w, h);
        if (show_) window_->showVideoFrame(pixels_.data(), w, h);
        // Events are pumped even when nothing is shown, so a quit also ends a headless run that
        // has a window.
        if (window_) {
            window_->processEvents();
            if (window_->isQuit()) stopped_ = true;
        }
    }

    // Seconds from the movie's start at which the current frame is due.
    double frameTime() const {
        // With a time base of 1/15, a start of 0 and a timestamp of 30, the frame is due at 2.0
        // seconds. A frame without a timestamp is placed by its number: frame 10 at 0.04 seconds
        // each is due at 0.4.
        int64_t pts = frame_->best_effort_timestamp;
        if (pts == AV_NOPTS_VALUE) return framesShown_ * frameSeconds_;
        return static_cast<double>(pts - startPts_) * timeBase_;
    }

    // Waits for the frame's time, keeping the window responsive; the quit flag ends the wait and the movie.
    void waitUntil(double seconds) {
        // Due times count from the start of the run, not from the previous frame, so small delays
        // do not add up. A late frame is shown at once and none is dropped.
        auto due = start_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                std::chrono::duration<double>(seconds));
        for (;;) {
            // Comes before the time check, so events are handled at least once for each frame even
            // when playback is behind.
            window_->processEvents();
            if (window_->isQuit()) {
                stopped_ = true;
                return;
            }
            auto now = std::chrono::steady_clock::now();
            if (now >= due) return;
            // Sleeps at most 10 milliseconds at a time, so that input and quitting are noticed
            // during a long wait.
            std::this_thread::sleep_for(
                std::min<std::chrono::steady_clock::duration>(due - now, std::chrono::milliseconds(10)));
        }
    }

    Movie& movie_;
    std::unique_ptr<AVCodecContext, CodecDeleter> codec_;
    std::unique_ptr<AVFrame, FrameDeleter> frame_;
    std::unique_ptr<SwsContext, ScalerDeleter> scaler_;
    std::vector<uint32_t> pixels_;
    KWindow* window_ = nullptr;
    bool show_ = false;
    bool stopped_ = false;
    int framesShown_ = 0;
    double timeBase_ = 0;
    int64_t startPts_ = 0;
    double frameSeconds_ = 0;
    std::chrono::steady_clock::time_point start_;
};

// Each verb checks the number of words and the keywords first, then the alias, then any number;
// the first failure decides the error returned.
uint32_t runCommand(const std::vector<std::string>& w) {
    if (w.empty()) return kMissingCommand;
    const std::string& verb = w[0];
    if (same(verb, "open")) {
        if (w.size() != 4 || !same(w[2], "alias") || !same(w[3], "movie")) return kUnrecognizedKeyword;
        return openCommand(w[1]);
    }
    if (same(verb, "window")) {
        if (w.size() != 4 || !same(w[2], "handle")) return kUnrecognizedKeyword;
        if (!same(w[1], "movie") || !openMovie()) return kDeviceNotOpen;
        const std::string& number = w[3];
        // strtoull would accept leading blanks and a sign, and would turn -1 into a huge value, so
        // only plain digits get through.
        if (number.empty() ||
            !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return kBadInteger;
        // strtoull sets errno on overflow but does not clear it on success, so an old ERANGE would
        // otherwise reject a good number.
        errno = 0;
        unsigned long long handle = std::strtoull(number.c_str(), nullptr, 10);
        if (errno == ERANGE || handle > UINTPTR_MAX) return kBadInteger;
        openMovie()->window = static_cast<uintptr_t>(handle);
        return 0;
    }
    if (same(verb, "play")) {
        if (w.size() != 3 || !same(w[2], "wait")) return kUnrecognizedKeyword;
        if (!same(w[1], "movie") || !openMovie()) return kDeviceNotOpen;
        openMovie()->playResult = Player(*openMovie()).run();
        return openMovie()->playResult;
    }
    if (same(verb, "close")) {
        if (w.size() != 2) return kUnrecognizedKeyword;
        if (!same(w[1], "movie") || !openMovie()) return kDeviceNotOpen;
        // Copied before the reset destroys the movie. A movie that was never played closes with 0.
        const uint32_t result = openMovie()->playResult;
        openMovie().reset();
        return result;
    }
    return kUnrecognizedCommand;
}

} // namespace

uint32_t mciSendStringA(const char* command, char* returnBuffer, unsigned returnLength, uintptr_t) {
    if (returnBuffer && returnLength) returnBuffer[0] = '\0';
    if (!command) return kMissingCommand;
    std::vector<std::string> words;
    if (!splitWords(command, words)) return kUnrecognizedKeyword;
    return runCommand(words);
}

// An unknown number still writes the terminator, so the buffer holds a valid empty string.
bool mciGetErrorStringA(uint32_t error, char* buffer, unsigned length) {
    const char* text = nullptr;
    for (const ErrorText& e : kErrorTexts)
        if (e.error == error) text = e.text;
    if (buffer && length) {
        // Keeps one byte for the terminator: a length of 10 copies at most 9 characters, and a
        // length of 1 gives an empty text.
        size_t n = text ? std::min<size_t>(std::strlen(text), length - 1) : 0;
        if (text) std::memcpy(buffer, text, n);
        buffer[n] = '\0';
    }
    return text != nullptr;
}

void setMovieFrameObserver(std::function<void(const uint32_t*, int, int)> observer) {
    frameObserver() = std::move(observer);
}
