#include "support/Harness.h"

#include <KAudioClip.h>
#include <KOggDecoder.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// 0.2 s of a 441 Hz sine at half of full scale, mono at 22050 Hz (rate conversion and mono to stereo).
std::string monoTone() {
    return testing_support::testDataDir() + "/sounds/tone_mono_22050.ogg";
}
// 0.2 s at 44100 Hz: the same tone at half scale on the left, an eighth on the right.
std::string stereoTone() {
    return testing_support::testDataDir() + "/sounds/tone_stereo_44100.ogg";
}

constexpr int kToneFrames = 8820; // 0.2 s at the mixer's rate

std::vector<short> mix(int frames) {
    std::vector<short> out(static_cast<size_t>(frames) * 2, 12345);
    KAudioClip::mixInto(out.data(), frames);
    return out;
}

// Frames up to the last one that is not silent.
int soundingFrames(const std::vector<short>& s) {
    for (size_t i = s.size(); i > 0; --i)
        if (s[i - 1] != 0) return static_cast<int>((i + 1) / 2);
    return 0;
}

int peak(const std::vector<short>& s, int channel) {
    int p = 0;
    for (size_t i = channel; i < s.size(); i += 2)
        p = std::max(p, std::abs(static_cast<int>(s[i])));
    return p;
}

int signChanges(const std::vector<short>& s, int channel) {
    int changes = 0;
    int last = 0;
    for (size_t i = channel; i < s.size(); i += 2) {
        int sign = s[i] > 0 ? 1 : s[i] < 0 ? -1 : 0;
        if (sign != 0 && last != 0 && sign != last) ++changes;
        if (sign != 0) last = sign;
    }
    return changes;
}

// What one clip of the file sounds like at full volume, mixed alone.
std::vector<short> reference(const std::string& path, int frames) {
    KAudioClip clip;
    EXPECT_TRUE(clip.loadSample(path));
    clip.playSample();
    return mix(frames);
}

// Samples loaded together (decoded side by side, in batches) sound as each loaded alone: more of them than
// a batch holds, a missing file among them.
TEST(AudioSample, SamplesLoadedTogetherSoundAsEachLoadedAlone) {
    const std::string missing = testing_support::testDataDir() + "/sounds/no_such_sound.ogg";
    const std::string files[] = {monoTone(), stereoTone(), missing};
    std::vector<std::unique_ptr<KAudioClip>> clips;
    std::vector<KAudioClip::SampleLoad> loads;
    for (int i = 0; i < 40; ++i) {
        clips.push_back(std::make_unique<KAudioClip>());
        loads.push_back({clips.back().get(), files[i % 3], 100 - i, false});
    }
    std::vector<size_t> progress;
    KAudioClip::loadSamples(loads, [&](size_t done) { progress.push_back(done); });
    ASSERT_EQ(progress.size(), loads.size());
    for (size_t i = 0; i < progress.size(); ++i)
        EXPECT_EQ(progress[i], i + 1);
    for (size_t i = 0; i < loads.size(); ++i) {
        SCOPED_TRACE(loads[i].path);
        EXPECT_EQ(loads[i].loaded, loads[i].path != missing);
        EXPECT_EQ(clips[i]->path(), loads[i].path);
        EXPECT_EQ(clips[i]->volume(), loads[i].volume);
        std::vector<short> alone;
        {
            KAudioClip single;
            EXPECT_EQ(single.loadSample(loads[i].path, loads[i].volume), loads[i].loaded);
            single.playSample();
            alone = mix(kToneFrames);
        }
        clips[i]->playSample();
        EXPECT_EQ(mix(kToneFrames), alone);
    }
}

TEST(AudioSample, MonoFileAtAnotherRateBecomesStereoAtTheMixerRate) {
    KAudioClip clip;
    ASSERT_TRUE(clip.loadSample(monoTone()));
    EXPECT_EQ(clip.path(), monoTone());
    EXPECT_FALSE(clip.isPlaying());
    clip.playSample();
    EXPECT_TRUE(clip.isPlaying()); // no device: the mixer moves only through mixInto
    std::vector<short> out = mix(kToneFrames + 2000);
    EXPECT_FALSE(clip.isPlaying());

    EXPECT_NEAR(soundingFrames(out), kToneFrames, 4);
    for (size_t i = 0; i < out.size(); i += 2)
        ASSERT_EQ(out[i], out[i + 1]) << "frame " << i / 2;
    EXPECT_NEAR(peak(out, 0), 16384, 1200);
    // 441 Hz over 0.2 s: 176 sign changes whatever the rate, when the conversion keeps the pitch.
    EXPECT_NEAR(signChanges(out, 0), 176, 3);
}

TEST(AudioSample, StereoChannelsKeepTheirSide) {
    std::vector<short> out = reference(stereoTone(), kToneFrames + 100);
    EXPECT_NEAR(soundingFrames(out), kToneFrames, 2);
    EXPECT_NEAR(peak(out, 0), 16384, 1200);
    EXPECT_NEAR(peak(out, 1), 4096, 400);
}

TEST(AudioSample, VolumeScalesTheMixAndIsClampedOnlyThere) {
    const std::vector<short> full = reference(stereoTone(), kToneFrames);
    struct Case {
        int volume;
        double scale;
    };
    const Case cases[] = {{100, 1.0}, {50, 0.5}, {25, 0.25}, {0, 0.0}, {150, 1.0}, {-20, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.volume);
        KAudioClip clip;
        ASSERT_TRUE(clip.loadSample(stereoTone()));
        clip.setVolume(c.volume);
        EXPECT_EQ(clip.volume(), c.volume);
        clip.playSample();
        std::vector<short> out = mix(kToneFrames);
        for (size_t i = 0; i < out.size(); ++i)
            ASSERT_NEAR(out[i], full[i] * c.scale, 1.0) << i;
    }
    // The volume given to loadSample is the clip's volume.
    KAudioClip quiet;
    ASSERT_TRUE(quiet.loadSample(stereoTone(), 50));
    EXPECT_EQ(quiet.volume(), 50);
    quiet.playSample();
    EXPECT_NEAR(peak(mix(kToneFrames), 0), peak(full, 0) / 2, 2);
}

TEST(AudioSample, ClipsAddUpAndSaturateInsteadOfWrapping) {
    const std::vector<short> one = reference(monoTone(), kToneFrames);
    KAudioClip a, b, c;
    for (KAudioClip* clip : {&a, &b, &c}) {
        ASSERT_TRUE(clip->loadSample(monoTone()));
        clip->playSample();
    }
    std::vector<short> out = mix(kToneFrames);
    int saturated = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        ASSERT_EQ(out[i], std::clamp(3 * one[i], -32768, 32767)) << i;
        saturated += out[i] == 32767 || out[i] == -32768;
    }
    EXPECT_GT(saturated, 1000);
}

TEST(AudioSample, PlayRestartsStopSilencesAndLoopRepeats) {
    const std::vector<short> ref = reference(stereoTone(), kToneFrames);
    KAudioClip clip;
    ASSERT_TRUE(clip.loadSample(stereoTone()));
    clip.playSample();
    mix(3000);
    clip.playSample(); // already playing: from the beginning again
    std::vector<short> again = mix(1000);
    EXPECT_TRUE(std::equal(again.begin(), again.end(), ref.begin()));
    clip.stopSample();
    EXPECT_FALSE(clip.isPlaying());
    EXPECT_EQ(soundingFrames(mix(1000)), 0);

    KAudioClip looping;
    ASSERT_TRUE(looping.loadSample(stereoTone(), 100, true));
    looping.playSample();
    std::vector<short> out = mix(3 * kToneFrames + 500);
    EXPECT_TRUE(looping.isPlaying());
    for (size_t i = 0; i < out.size(); ++i)
        ASSERT_EQ(out[i], ref[i % ref.size()]) << i;
    looping.stopSample();
}

TEST(AudioSample, RecorderHearsEveryPlayRequest) {
    std::vector<std::string> played;
    KAudioClip::setPlayRecorder([&played](const std::string& path) { played.push_back(path); });
    KAudioClip good, missing;
    ASSERT_TRUE(good.loadSample(monoTone()));
    EXPECT_FALSE(missing.loadSample("/no/such/file.ogg"));
    good.playSample();
    missing.playSample();
    good.playSample();
    KAudioClip::setPlayRecorder(nullptr);
    good.playSample();
    EXPECT_EQ(played, (std::vector<std::string>{monoTone(), "/no/such/file.ogg", monoTone()}));
    good.stopSample();
}

TEST(AudioFiles, MissingOrNonOggFilesFailAndPlayNothing) {
    testing_support::TempDir dir;
    dir.write("text.ogg", "this is not an Ogg Vorbis file at all\n");
    dir.write("empty.ogg", "");
    for (const std::string& path : {dir.file("text.ogg"), dir.file("empty.ogg"), dir.file("missing.ogg")}) {
        SCOPED_TRACE(path);
        KAudioClip clip;
        EXPECT_FALSE(clip.loadSample(path));
        clip.playSample();
        EXPECT_FALSE(clip.isPlaying());

        testing::internal::CaptureStderr();
        EXPECT_FALSE(clip.loadStream(path));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "error could not detect ogg file: " + path + "\n");
        clip.playStream(true);
        EXPECT_EQ(KAudioClip::liveStreamThreads(), 0);
        EXPECT_FALSE(clip.isPlaying());
        EXPECT_EQ(soundingFrames(mix(2000)), 0);
    }
}

// Mixes one buffer half at a time, each time after the refill thread caught up.
std::vector<short> mixStream(int frames) {
    std::vector<short> out;
    while (static_cast<int>(out.size() / 2) < frames) {
        EXPECT_TRUE(KAudioClip::waitForStreamsFilled(10000));
        std::vector<short> part = mix(std::min(4096, frames - static_cast<int>(out.size() / 2)));
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

TEST(AudioStream, LoopsPastTheEndOnItsOwnThreadAndFollowsTheVolume) {
    const std::vector<short> ref = reference(stereoTone(), kToneFrames);
    KAudioClip music;
    ASSERT_TRUE(music.loadStream(stereoTone()));
    EXPECT_EQ(KAudioClip::liveStreamThreads(), 0);
    music.playStream(true);
    EXPECT_EQ(KAudioClip::liveStreamThreads(), 1);
    EXPECT_TRUE(music.isPlaying());

    std::vector<short> out = mixStream(3 * kToneFrames);
    for (size_t i = 0; i < out.size(); ++i)
        ASSERT_NEAR(out[i], ref[i % ref.size()], 2) << i;

    // The volume is read by the mixer while the thread goes on decoding.
    music.setVolume(50);
    std::vector<short> quieter = mixStream(kToneFrames);
    for (size_t i = 0; i < quieter.size(); ++i) {
        size_t at = (out.size() + i) % ref.size();
        ASSERT_NEAR(quieter[i], ref[at] * 0.5, 2) << i;
    }

    music.stopStream();
    EXPECT_EQ(KAudioClip::liveStreamThreads(), 0);
    EXPECT_FALSE(music.isPlaying());
    EXPECT_EQ(soundingFrames(mix(5000)), 0);
}

TEST(AudioStream, WithoutLoopingEndsAfterOnePass) {
    const std::vector<short> ref = reference(monoTone(), kToneFrames + 10);
    KAudioClip music;
    ASSERT_TRUE(music.loadStream(monoTone()));
    music.playStream(false);
    std::vector<short> out = mixStream(3 * kToneFrames);
    EXPECT_FALSE(music.isPlaying());
    EXPECT_EQ(soundingFrames(out), soundingFrames(ref));
    for (size_t i = 0; i < ref.size(); ++i)
        ASSERT_NEAR(out[i], ref[i], 2) << i;
    music.stopStream();
    EXPECT_EQ(KAudioClip::liveStreamThreads(), 0);
}

TEST(AudioStream, ThreadsAreJoinedOnStopReplaceAndDestroy) {
    KAudioClip loading;
    auto level = std::make_unique<KAudioClip>();
    ASSERT_TRUE(loading.loadStream(stereoTone()));
    loading.playStream(true);
    ASSERT_TRUE(level->loadStream(monoTone()));
    level->playStream(true);
    EXPECT_EQ(KAudioClip::liveStreamThreads(), 2); // two streams at once
    mixStream(6000);

    // Replacing the track joins the old thread before the new file is opened.
    ASSERT_TRUE(level->loadStream(stereoTone()));
    EXPECT_EQ(KAudioClip::liveStreamThreads(), 1);
    EXPECT_FALSE(level->isPlaying());
    level->playStream(true);
    level->playStream(true); // playing again restarts it on a fresh thread
    EXPECT_EQ(KAudioClip::liveStreamThreads(), 2);

    // A replacement that fails leaves no track and no thread.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(loading.loadStream("/no/such/music.ogg"));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(KAudioClip::liveStreamThreads(), 1);
    loading.playStream(true);
    EXPECT_EQ(KAudioClip::liveStreamThreads(), 1);

    level.reset(); // destroying a playing clip joins its thread
    EXPECT_EQ(KAudioClip::liveStreamThreads(), 0);
}

// A damaged track (made by the fuzzer from a track of ours) on which libvorbisfile's seek to the start goes
// round without end while the file lies on a memory file system, as files in /dev/shm or a tmpfs /tmp do:
// the loop starts the track over all the same, on its first frames.
TEST(AudioStream, ADamagedTrackStartsOverWithoutSeekingIntoItsDamage) {
    namespace fs = std::filesystem;
    if (!fs::is_directory("/dev/shm")) GTEST_SKIP() << "needs /dev/shm";
    const fs::path folder = fs::path("/dev/shm") / ("plumora-test-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const std::string path = (folder / "damaged.ogg").string();
    fs::copy_file(testing_support::testDataDir() + "/sounds/damaged_seek.ogg", path,
                  fs::copy_options::overwrite_existing);

    KOggDecoder decoder(44100);
    ASSERT_TRUE(decoder.open(path));
    std::vector<int16_t> first(2 * 4096), again(2 * 4096), rest(2 * 4096);
    const int got = decoder.read(first.data(), 4096);
    ASSERT_GT(got, 0);
    while (decoder.read(rest.data(), 4096) > 0) {
    }
    EXPECT_TRUE(decoder.rewind(true));
    EXPECT_EQ(decoder.read(again.data(), 4096), got);
    EXPECT_EQ(again, first);
    fs::remove_all(folder);
}

} // namespace
