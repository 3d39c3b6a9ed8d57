/*
 * Registers sounds and music under keys and plays them on request. Effects each own a loaded clip,
 * while tracks are only paths that share one streaming clip, created by the first playMusic that
 * finds its key. Both kinds raise one registration count, which drives the loading bar.
 */
#include "SoundManager.h"

#include "EventLog.h"
#include "LoadProgress.h"
#include "Logger.h"
#include "Options.h"

#include <KAudioClip.h>

// Defined here, where KAudioClip is complete, because the unique_ptr members need its destructor.
CSoundManager::CSoundManager() = default;

CSoundManager::~CSoundManager() {
    music.reset();
    soundList.clear();
    musicList.clear();
}

void CSoundManager::loadSound(const std::string& path, const std::string& key) {
    auto clip = std::make_unique<KAudioClip>();
    // The count excludes this sound: 0 gives 0.5, and 250 gives about 0.965.
    CLoadProgress::getInstance()->setProgress(0.5f + static_cast<float>(registeredCount) / 250.0f / 2.15f);
    if (!clip->loadSample(path, 100, false, 1))
        CLogger::getInstance()->log("Warning! Sound " + path + " not loaded.");
    CLoadProgress::getInstance()->setCaption("LOADING");
    ++registeredCount;
    // Added even after a failed load, so the record exists either way.
    soundList.push_back({std::move(clip), key});
}

void CSoundManager::loadSounds(const std::vector<SoundFile>& sounds) {
    std::vector<KAudioClip::SampleLoad> loads;
    for (const SoundFile& sound : sounds) {
        soundList.push_back({std::make_unique<KAudioClip>(), sound.key});
        // The raw pointer stays valid while soundList grows: reallocation moves the unique_ptr,
        // not the clip it owns.
        loads.push_back({soundList.back().clip.get(), sound.path, 100, false});
    }
    const int32_t before = registeredCount;
    // The bar shows the last sound begun, as one by one.
    KAudioClip::loadSamples(loads, [&](size_t done) {
        // Matches loadSound's value: with 10 registered before, done = 3 uses 12, the count before
        // the third sound.
        CLoadProgress::getInstance()->setProgress(
            0.5f + static_cast<float>(before + static_cast<int32_t>(done) - 1) / 250.0f / 2.15f);
        CLoadProgress::getInstance()->setCaption("LOADING");
    });
    for (const KAudioClip::SampleLoad& load : loads)
        if (!load.loaded) CLogger::getInstance()->log("Warning! Sound " + load.path + " not loaded.");
    registeredCount += static_cast<int32_t>(sounds.size());
}

void CSoundManager::addMusic(const std::string& path, const std::string& key) {
    musicList.push_back({key, path});
    ++registeredCount;
}

void CSoundManager::playSound(const std::string& key) {
    // Tested before the event log, so a request made while sound is off leaves no record.
    if (!CAudioOptions::getInstance()->soundOn()) return;
    if (CEventLog::enabled()) CEventLog::record("sound " + key);
    for (SoundRecord& record : soundList)
        if (record.key == key) record.clip->playSample();
}

void CSoundManager::playMusic(const std::string& key) {
    if (!CAudioOptions::getInstance()->musicOn()) return;
    if (CEventLog::enabled()) CEventLog::record("music " + key);
    for (const MusicRecord& record : musicList) {
        // The scan goes on after a match, so with duplicate keys the last record's track is loaded
        // last.
        if (record.key != key) continue;
        if (!music) music = std::make_unique<KAudioClip>();
        music->loadStream(record.path);
        music->playStream(true);
    }
}

void CSoundManager::setSoundVolume(int32_t volume) {
    for (SoundRecord& record : soundList)
        record.clip->setVolume(volume);
}

void CSoundManager::setMusicVolume(int32_t volume) {
    if (music) music->setVolume(volume);
}

void CSoundManager::stopAllSounds() {
    for (SoundRecord& record : soundList)
        if (record.clip->isPlaying()) record.clip->stopSample();
}
