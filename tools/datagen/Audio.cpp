/*
 * Generates sound as float samples and stores it as Ogg Vorbis. Effects and tunes are computed
 * from sine, sawtooth and noise formulas, while spoken words come from the external espeak-ng
 * program through a WAV file. Each of the three routes fills an Audio whose channels are
 * interleaved and scales it to a fixed peak, so parts can be summed freely beforehand. writeOgg
 * then encodes any such Audio. Random numbers come from seeded generators, so equal arguments
 * repeat the same noise with the same standard library.
 */
#include "Audio.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <spawn.h>
#include <sys/wait.h>

// Declared at global scope so that it names the C library's variable and not one inside datagen;
// speak passes it on to the child process.
extern char** environ;

namespace datagen {

namespace {

constexpr double kTau = 6.283185307179586;

// Loudness from 0 to 1: a straight rise during the attack, then a curved fall that reaches 0 at
// length. With length 0.105 and the default attack, t = 0.055 is halfway down the fall and gives
// 0.5 to the power 1.6, about 0.33.
double envelope(double t, double length, double attack = 0.005) {
    if (t < attack) return t / attack;
    // The lower bound avoids dividing by zero when a note is no longer than its attack.
    const double rest = std::max(1e-4, length - attack);
    const double x = (t - attack) / rest;
    return x >= 1 ? 0 : std::pow(1 - x, 1.6);
}

// Scales the whole buffer by one factor, so the balance between its parts is kept. A silent or
// empty buffer is left as it is, since there is no peak to divide by.
void normalise(std::vector<float>& s, float peak = 0.8f) {
    float top = 0;
    for (float v : s)
        top = std::max(top, std::fabs(v));
    if (top > 0)
        for (float& v : s)
            v *= peak / top;
}

enum class Colour { Square, Bell, Flute, Organ, Saw, Pluck };

// Any name not listed, "pluck" included, gives Pluck, so a misspelt name is not reported.
Colour colourOf(const std::string& name) {
    if (name == "square") return Colour::Square;
    if (name == "bell") return Colour::Bell;
    if (name == "flute") return Colour::Flute;
    if (name == "organ") return Colour::Organ;
    if (name == "saw") return Colour::Saw;
    return Colour::Pluck;
}

// A note of a given frequency with a bell-ish or plucked colour, added into `s` at `start`.
void addNote(std::vector<float>& s, double start, double length, double freq, double gain,
             const std::string& name) {
    const Colour colour = colourOf(name);
    // The sustained colours swell in over 30 ms; the others start almost at once, which makes them
    // sound struck.
    const double attack = colour == Colour::Flute || colour == Colour::Organ ? 0.03 : 0.004;
    const size_t from = size_t(start * kSampleRate);
    const size_t count = size_t(length * kSampleRate);
    // A note that runs past the end lengthens the buffer, so the caller's size is a minimum.
    if (s.size() < from + count) s.resize(from + count, 0);
    double phase = 0;
    for (size_t i = 0; i < count; ++i) {
        const double t = double(i) / kSampleRate;
        phase += kTau * freq / kSampleRate;
        double v;
        switch (colour) {
        case Colour::Square:
            // The first three odd harmonics at 1, 1/3 and 1/5 approximate a square wave.
            v = (std::sin(phase) + std::sin(3 * phase) / 3 + std::sin(5 * phase) / 5) * 0.8;
            break;
        case Colour::Bell:
            // The partial at 2.76 times the pitch is not a whole multiple, which gives the
            // metallic ring, and it fades sooner than the main tone.
            v = std::sin(phase) + 0.4 * std::sin(2.76 * phase) * std::exp(-t * 8);
            break;
        case Colour::Flute:
            // The inner sine shifts the phase five times a second, a light vibrato.
            v = std::sin(phase + 0.08 * std::sin(kTau * 5 * t)) + 0.15 * std::sin(2 * phase);
            break;
        case Colour::Organ:
            v = std::sin(phase) + 0.5 * std::sin(2 * phase) + 0.25 * std::sin(4 * phase);
            break;
        case Colour::Saw:
            v = 2 * std::fmod(phase / kTau, 1.0) - 1;
            break;
        default:
            // The overtone decays faster than the main tone, so the note turns duller as it fades,
            // on top of the common envelope.
            v = std::sin(phase) * std::exp(-t * 5) + 0.3 * std::sin(2 * phase) * std::exp(-t * 9);
            break;
        }
        // Added, not assigned, so overlapping notes mix. Sums may exceed 1 until the caller
        // normalises.
        s[from + i] += float(v * gain * envelope(t, length, attack));
    }
}

// Frequency of a note name such as "C4", "F#5", "Bb3"; 0 for a rest or a name that is no note.
double noteFrequency(const std::string& name) {
    static const int semitone[7] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G from C
    if (name.empty() || name[0] < 'A' || name[0] > 'G') return 0;
    int n = semitone[name[0] - 'A'];
    size_t i = 1;
    if (i < name.size() && name[i] == '#')
        ++n, ++i;
    else if (i < name.size() && name[i] == 'b')
        --n, ++i;
    // The octave defaults to 4, so "C" means "C4".
    const int octave = i < name.size() ? std::atoi(name.c_str() + i) : 4;
    // MIDI numbering, where C4 is 60 and A4 is 69. "Bb3" gives (3 + 1) * 12 + 10 = 58, which is 11
    // semitones below A4 and about 233 Hz.
    const int midi = (octave + 1) * 12 + n;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

} // namespace

// The first kinds are built from whole notes by addNote; the rest are computed sample by sample.
// An unknown kind ends up as a plain tone with a faint octave. Durations below 20 ms are raised to
// 20.
Audio synthesize(const std::string& kind, double f0, int ms, unsigned seed) {
    Audio a;
    const double length = std::max(20, ms) / 1000.0;
    const size_t n = size_t(length * kSampleRate);
    std::vector<float>& s = a.samples;
    s.assign(n, 0);
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> white(-1, 1);
    double phase = 0, low = 0, band = 0;
    auto note = [&](double start, double len, double freq, double gain, const char* colour) {
        addNote(s, start, len, freq, gain, colour);
    };
    if (kind == "chime") {
        note(0, length * 0.55, f0, 1, "bell");
        note(length * 0.3, length * 0.7, f0 * 1.5, 1, "bell");
    } else if (kind == "fanfare") {
        // Steps of a major chord up to the octave. The last note starts at 3/5 and lasts 2/5,
        // ending with the sound, while the others overlap the next by a twentieth of the length.
        const double steps[4] = {1, 1.25, 1.5, 2};
        for (int i = 0; i < 4; ++i)
            note(i * length / 5, i == 3 ? length * 2 / 5 : length / 4, f0 * steps[i], 1, "square");
    } else if (kind == "sad") {
        const double steps[4] = {1, 0.94, 0.89, 0.8};
        for (int i = 0; i < 4; ++i)
            note(i * length / 4.5, length / 4, f0 * steps[i], 1, "saw");
    } else if (kind == "coin") {
        note(0, length * 0.3, f0, 1, "bell");
        note(length * 0.2, length * 0.8, f0 * 1.335, 1, "bell");
    } else if (kind == "alarm") {
        // Notes start every 0.15 s while the start lies within the length, so the last may run
        // over: for 1 s it starts at 0.9 and ends at 1.04, and the buffer grows to fit.
        for (int i = 0; double(i) * 0.15 < length; ++i)
            note(i * 0.15, 0.14, f0 * (i % 2 ? 1.25 : 1), 1, "square");
    } else if (kind == "arpeggio") {
        const double steps[6] = {1, 1.25, 1.5, 2, 2.5, 3};
        for (int i = 0; i < 6; ++i)
            note(i * length / 7, length / 5, f0 * steps[i], 1, "bell");
    } else {
        for (size_t i = 0; i < n; ++i) {
            const double t = double(i) / kSampleRate, x = t / length;
            // f is the pitch at this moment. Over the sound it rises to twice f0 for the up kinds,
            // falls to 0.55 of it for the down kinds, and drops from double to f0 for "pop".
            double f = f0, v = 0, env = envelope(t, length);
            if (kind == "chirpup" || kind == "voiceup")
                f = f0 * (1 + x);
            else if (kind == "chirpdown" || kind == "voicedown")
                f = f0 * (1 - 0.45 * x);
            else if (kind == "wobble")
                f = f0 * (1 + 0.15 * std::sin(kTau * 11 * t));
            else if (kind == "gulp")
                f = f0 * (0.7 + 0.6 * std::fabs(std::sin(kTau * 2 / length * t)));
            else if (kind == "pop")
                f = f0 * (2 - x);
            // Phase is summed step by step because f changes; computing it as f * t would give a
            // wrong pitch during a glide.
            phase += kTau * f / kSampleRate;
            const double noise = white(random);
            if (kind == "noise" || kind == "whoosh" || kind == "murmur" || kind == "snore" ||
                kind == "patter") {
                const double cut = kind == "whoosh" ? 0.02 + 0.3 * x : kind == "snore" ? 0.02 : 0.15;
                // A one-pole low-pass filter: the smaller the cut, the duller the noise. For
                // "whoosh" it opens from 0.02 to 0.32, so the sound brightens as it goes.
                low += cut * (noise - low);
                band += 0.5 * (low - band);
                // The snore swells twice over the length; the offset of -1.5 makes it start near
                // silence. The other kinds subtract half of a smoother copy, which thins out the
                // low end.
                v = kind == "snore" ? low * (0.5 + 0.5 * std::sin(kTau * t / length * 2 - 1.5)) +
                                          0.3 * std::sin(phase * 0.5)
                                    : low - band * 0.5;
                if (kind == "murmur") v *= 0.6 + 0.4 * std::sin(kTau * 3 * t + std::sin(kTau * 0.7 * t));
                // Nine bursts a second, each open for a quarter of its cycle, about 28 ms.
                if (kind == "patter") v *= std::fmod(t * 9, 1.0) < 0.25 ? 1 : 0;
                // These kinds replace the quick attack and decay with a half sine that swells and
                // fades evenly.
                if (kind == "whoosh") env = std::sin(M_PI * x);
                if (kind == "murmur" || kind == "snore") env = std::sin(M_PI * x);
            } else if (kind == "click") {
                v = (t < 0.012 ? noise : 0) + std::sin(phase) * std::exp(-t * 60);
                // The click already decays by its own exponent, so the common envelope is switched
                // off.
                env = 1;
            } else if (kind == "buzz") {
                v = (std::sin(phase) > 0 ? 1 : -1) * (0.6 + 0.4 * std::sin(kTau * 8 * t));
            } else if (kind == "voiceup" || kind == "voicedown") {
                // A sawtooth through a gentle low-pass reads as a voice-like "ooh" or "aah".
                const double saw = 2 * std::fmod(phase / kTau, 1.0) - 1;
                low += 0.12 * (saw - low);
                v = low * (1 + 0.3 * std::sin(kTau * 6 * t));
                // The half sine is run 1.2 times too fast and held at its end, so the voice falls
                // silent after five sixths of the length.
                env = std::sin(M_PI * std::min(1.0, x * 1.2));
            } else {
                v = std::sin(phase) + 0.25 * std::sin(2 * phase);
            }
            s[i] = float(v * env);
        }
    }
    normalise(s);
    return a;
}

// Each entry of notes takes one beat, and a rest or unreadable name takes its beat in silence.
// Tempos below 30 are treated as 30.
Audio composeMusic(double tempo, const std::string& instrument, const std::vector<std::string>& notes) {
    Audio a;
    a.channels = 2;
    const double beat = 60.0 / std::max(30.0, tempo);
    const bool drums = instrument.find("+drums") != std::string::npos;
    // "flute+drums" gives "flute"; without a plus sign find returns npos and substr keeps the
    // whole string.
    const std::string lead = instrument.substr(0, instrument.find('+'));
    // At least four beats, so an empty list gives one silent bar.
    const double total = beat * std::max<size_t>(notes.size(), 4);
    // The mix at the end reads all three tracks up to melody's size, so they must stay equally
    // long.
    std::vector<float> melody(size_t(total * kSampleRate), 0), bass(melody.size(), 0), perc(melody.size(), 0);
    double lastFreq = 0;
    for (size_t i = 0; i < notes.size(); ++i) {
        const double f = noteFrequency(notes[i]);
        if (f > 0) {
            // A note rings 0.6 of a beat into the next one, but is cut at the end of the piece.
            addNote(melody, i * beat, std::min(beat * 1.6, total - i * beat), f, 0.6, lead);
            // Kept across rests, so a bar that opens with a rest can still take its bass from the
            // last note heard.
            lastFreq = f;
        }
        if (i % 4 == 0 && lastFreq > 0) { // the bass keeps the bar's first note two octaves down
            double root = (f > 0 ? f : lastFreq) / 4;
            // Raised by octaves to at least 55 Hz: C3 gives 130.8 / 4 = 32.7 and is doubled to
            // 65.4, while C4 stays at 65.4.
            while (root < 55)
                root *= 2;
            addNote(bass, i * beat, std::min(beat * 3.5, total - i * beat), root, 0.5, "pluck");
            addNote(bass, i * beat + beat * 2, std::min(beat * 1.5, total - i * beat - beat * 2), root * 1.5,
                    0.35, "pluck");
        }
    }
    if (drums) {
        std::mt19937 random(7);
        std::uniform_real_distribution<double> white(-1, 1);
        for (size_t b = 0; b < notes.size(); ++b) {
            const size_t start = size_t(b * beat * kSampleRate);
            for (size_t i = 0; i < size_t(0.12 * kSampleRate) && start + i < perc.size(); ++i) {
                const double t = double(i) / kSampleRate;
                // Odd beats are bursts of noise. Even ones are a sine whose pitch drops from 90 Hz
                // to 18 Hz within the 0.12 s, since the rate of change of (90 - 300t)t is 90 -
                // 600t.
                perc[start + i] += float((b % 2 ? white(random) * 0.4 : std::sin(kTau * (90 - 300 * t) * t)) *
                                         std::exp(-t * 30) * 0.8);
            }
        }
    }
    a.samples.resize(melody.size() * 2);
    for (size_t i = 0; i < melody.size(); ++i) {
        // Melody leans to the left and bass to the right, with the drums in the middle.
        a.samples[2 * i] = melody[i] * 0.8f + bass[i] * 0.6f + perc[i] * 0.5f;
        a.samples[2 * i + 1] = melody[i] * 0.6f + bass[i] * 0.8f + perc[i] * 0.5f;
    }
    normalise(a.samples, 0.7f);
    return a;
}

namespace {

// Reads a 16-bit PCM WAV file as espeak-ng writes it and resamples it to the generator's rate.
bool readWav(const std::filesystem::path& path, Audio& out) {
    // A file that cannot be opened gives no bytes and is turned down by the size check. 44 bytes
    // is the RIFF header of 12, a format chunk of 8 + 16 and a data chunk's header of 8.
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 44 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return false;
    // WAV numbers are little-endian and are put together byte by byte. Neither helper checks
    // bounds, so the caller must do so first.
    auto u16 = [&](size_t at) { return unsigned(bytes[at]) | unsigned(bytes[at + 1]) << 8; };
    auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
    unsigned channels = 1, rate = 22050, bits = 16;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const unsigned size = u32(at + 4);
        const size_t body = at + 8;
        if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0 && body + 16 <= bytes.size()) {
            channels = u16(body + 2);
            rate = u32(body + 4);
            bits = u16(body + 14);
        } else if (std::memcmp(bytes.data() + at, "data", 4) == 0) {
            if (bits != 16 || channels == 0 || rate == 0) return false;
            // A declared size beyond the end of the file is cut to the bytes that are there.
            const size_t end = std::min(bytes.size(), body + size);
            std::vector<float> mono;
            // Takes the first channel and steps over the others.
            for (size_t p = body; p + 2 * channels <= end; p += 2 * channels)
                mono.push_back(float(int16_t(u16(p))) / 32768.0f);
            if (mono.empty()) return false;
            const double step = double(rate) / kSampleRate;
            out.channels = 1;
            out.samples.clear();
            // Linear interpolation between neighbours. Stopping while pos + 1 is inside the data
            // keeps mono[k + 1] valid.
            for (double pos = 0; pos + 1 < mono.size(); pos += step) {
                const size_t k = size_t(pos);
                const double f = pos - k;
                out.samples.push_back(float(mono[k] * (1 - f) + mono[k + 1] * f));
            }
            normalise(out.samples);
            return true;
        }
        // RIFF chunks are padded to an even length: a chunk of size 5 takes up 6 bytes.
        at = body + size + (size & 1);
    }
    return false;
}

} // namespace

// Has espeak-ng write its WAV to scratch, then reads that and deletes it. Returns false, with out
// untouched, if the program cannot be started, reports an error or leaves a file that readWav
// rejects.
bool speak(const std::string& words, int pitch, int speed, const std::filesystem::path& scratch, Audio& out) {
    // Run directly, never through a shell: the words are data, not a command.
    const std::string file = scratch.string(), p = std::to_string(pitch), s = std::to_string(speed);
    // No "-q": it silences the WAV file as well as the speaker.
    std::vector<char*> argv = {const_cast<char*>("espeak-ng"),   const_cast<char*>("-w"),
                               const_cast<char*>(file.c_str()),  const_cast<char*>("-p"),
                               const_cast<char*>(p.c_str()),     const_cast<char*>("-s"),
                               const_cast<char*>(s.c_str()),     const_cast<char*>("--"),
                               const_cast<char*>(words.c_str()), nullptr};
    pid_t pid;
    // Looks the program up in PATH. The argument list points into the local strings above, so they
    // must live until this call. The "--" before the words lets them begin with a dash without
    // being read as an option.
    if (posix_spawnp(&pid, "espeak-ng", nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
    const bool ok = readWav(scratch, out);
    std::error_code ec;
    std::filesystem::remove(scratch, ec);
    return ok;
}

// Writes to a ".part" file beside the target and renames it when complete, so a failed run leaves
// an existing file at path as it was. On failure error says why.
bool writeOgg(const Audio& audio, const std::filesystem::path& path, std::string& error) {
    std::filesystem::path temporary = path;
    temporary += ".part";
    FILE* f = std::fopen(temporary.c_str(), "wb");
    if (!f) {
        error = "cannot write " + path.string();
        return false;
    }
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, audio.channels, kSampleRate, 0.3f) != 0) {
        vorbis_info_clear(&info);
        std::fclose(f);
        error = "vorbis encoder refused the settings for " + path.string();
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "plumora datagen");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    // The stream's serial number comes from the file name and not from chance, so repeated runs
    // give it the same one. The mask keeps it non-negative.
    ogg_stream_init(&stream, int(std::hash<std::string>{}(path.filename().string()) & 0x7fffffff));
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    bool ok = true;
    auto writePage = [&] {
        // After the first failed write nothing more is written, but encoding runs on to the common
        // clean-up below.
        ok = ok && std::fwrite(page.header, 1, page.header_len, f) == size_t(page.header_len) &&
             std::fwrite(page.body, 1, page.body_len, f) == size_t(page.body_len);
    };
    // Flush forces the three header packets out even though the page is not full, so that audio
    // starts on a fresh page, as Vorbis in Ogg requires.
    while (ogg_stream_flush(&stream, &page) != 0)
        writePage();
    const size_t frames = audio.samples.size() / audio.channels;
    const size_t chunk = 4096;
    // The condition is <= so that one last turn with a count of 0 tells the encoder the stream has
    // ended. 5000 frames take turns of 4096, 904 and 0.
    for (size_t done = 0; done <= frames;) {
        const size_t count = std::min(chunk, frames - done);
        if (count == 0) {
            vorbis_analysis_wrote(&dsp, 0); // end of stream
        } else {
            // The encoder owns this buffer and wants one array per channel, so the interleaved
            // samples are split up.
            float** buffer = vorbis_analysis_buffer(&dsp, int(count));
            for (size_t i = 0; i < count; ++i)
                for (int c = 0; c < audio.channels; ++c)
                    buffer[c][i] = audio.samples[(done + i) * audio.channels + c];
            vorbis_analysis_wrote(&dsp, int(count));
        }
        // A chunk may yield no block or several, so each stage is drained until it has nothing
        // more to give.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0)
                    writePage();
            }
        }
        if (count == 0) break;
        done += count;
    }
    // pageout hands over pages as they fill, so whatever is left in the last one is pushed out
    // here.
    while (ogg_stream_flush(&stream, &page) != 0)
        writePage();
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    // fclose stands first so that it runs even after an error. It can itself fail while writing
    // out buffered data, and that counts as a failed file.
    ok = std::fclose(f) == 0 && ok;
    std::error_code ec;
    if (ok) std::filesystem::rename(temporary, path, ec);
    if (!ok || ec) {
        std::filesystem::remove(temporary, ec);
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

} // namespace datagen
