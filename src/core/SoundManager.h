#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class KAudioClip;

// Every sound of the game is played by key: sound effects decoded whole at registration, music tracks
// remembered by path and streamed, one at a time, by a music clip of its own. The switches of CAudioOptions
// are honoured at each request. Keys are compared exactly; an unregistered key plays nothing.
class CSoundManager {
public:
    struct MusicRecord {
        std::string key;
        std::string path;
    };
    struct SoundRecord {
        std::unique_ptr<KAudioClip> clip;
        std::string key;
    };

    CSoundManager();
    // The music clip goes first (its streaming thread is stopped and joined), then every sound clip.
    ~CSoundManager();
    CSoundManager(const CSoundManager&) = delete;
    CSoundManager& operator=(const CSoundManager&) = delete;

    // Registers one sound effect from an absolute path and advances the loading bar's second half. A file
    // that does not load is logged and its key plays silence.
    void loadSound(const std::string& path, const std::string& key);
    // Registers many, each as loadSound does, in the order given; their files are decoded side by side.
    struct SoundFile {
        std::string path;
        std::string key;
    };
    void loadSounds(const std::vector<SoundFile>& sounds);
    // Remembers a music track; nothing is read until it plays.
    void addMusic(const std::string& path, const std::string& key);

    // Restarts the sample of every record of that key, while sound is on.
    void playSound(const std::string& key);
    // While music is on: replaces the playing track with this key's and loops it (the same key restarts
    // it). With music off or an unknown key the playing track goes on.
    void playMusic(const std::string& key);
    void setSoundVolume(int32_t volume);
    void setMusicVolume(int32_t volume);
    // Stops every sound effect that is playing; the music goes on.
    void stopAllSounds();

    // The music clip, nullptr until the first track plays.
    KAudioClip* musicClip() const { return music.get(); }

    int32_t registeredCount = 0;
    std::vector<MusicRecord> musicList;
    std::vector<SoundRecord> soundList;

private:
    std::unique_ptr<KAudioClip> music;
};
