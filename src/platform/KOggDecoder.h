#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Reads an Ogg Vorbis file as interleaved stereo 16-bit frames at a fixed output rate: mono is doubled,
// channels past the second are dropped, and another rate is converted by linear interpolation. The
// interpolation keeps its state across rewind, so a looping track joins without a click.
// Not thread-safe: one thread at a time uses a decoder.
class KOggDecoder {
public:
    explicit KOggDecoder(int outputRate);
    ~KOggDecoder();
    KOggDecoder(const KOggDecoder&) = delete;
    KOggDecoder& operator=(const KOggDecoder&) = delete;

    // False when the file cannot be read or is not Ogg Vorbis.
    bool open(const std::string& path);
    bool isOpen() const;
    // Up to maxFrames frames into stereoOut; fewer only at the end of the file (0 once it is over).
    int read(int16_t* stereoOut, int maxFrames);
    // Back to the first frame of the file. resetInterpolation drops what was pending (a fresh start);
    // without it the next read continues smoothly from the last frame read (a loop).
    bool rewind(bool resetInterpolation);
    int sourceRate() const;

    // Decodes a whole file; false (and out empty) when it cannot be read.
    static bool decodeFile(const std::string& path, int outputRate, std::vector<int16_t>& stereoOut);

private:
    // Appends decoded source frames to pending_; false at the end of the file or on an error.
    bool decodeMore();

    struct File;
    std::unique_ptr<File> file_;
    std::string path_;
    int outputRate_;
    int sourceRate_ = 0;
    bool atEnd_ = false;
    std::vector<int16_t> pending_; // stereo source frames not yet passed, rate conversion only
    size_t pendingStart_ = 0;      // frames of pending_ already passed
    double position_ = 0.0;        // interpolation point, in source frames from pendingStart_
};
