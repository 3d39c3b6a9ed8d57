#pragma once
#include <core/Timing.h>
#include <engine/EntityRef.h>
#include <engine/MapEntityGame.h>

#include <cstdint>
#include <memory>
#include <string>

class TSSprite;

// Base of every patient (kind 15): the tunables each kind exports to the variables file, the mood with its
// band, the hearts row and the head that show it, the illness meter and its bar, the pyjama arm, and the
// untinted skin overlay drawn over the colour-tinted body. Every patient in play is a copy of its kind's
// prototype; the copy builds the head, the arm and the hearts row.
//
// The body's framesets are set on the body sprite and on the head and arm that follow it; the hearts row
// keeps its own frameset (one per mood band) whatever the body shows.
class CMapEntity_PacientClass : public CMapEntity_Game {
public:
    static constexpr int32_t kKind = 15;
    static constexpr uint16_t kHeadKind = 10;
    static constexpr uint16_t kArmKind = 26;
    static constexpr uint16_t kHeartsTypeId = 92;
    static constexpr uint16_t kArmTypeId = 196;
    static constexpr uint16_t kMeterBarTypeId = 19;
    static constexpr uint16_t kCharismaTypeId = 902;

    CMapEntity_PacientClass(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_PacientClass(const CMapEntity_PacientClass& source);
    ~CMapEntity_PacientClass() override;

    std::unique_ptr<CMapEntity> clone() const override;
    void drawOverlay(KGraphic* graphic) override;
    void playAnimation() override;

    // Every rule's mood change: gains and losses scaled by the charisma upgrade, the mood kept in 0..1,
    // the band and the hearts row follow.
    void changeMood(float delta);
    // Holds a mood without touching the hearts (tips and tutorial steps use it).
    void setMood(float value);
    void updateHearts();
    // A rising heart over the patient, not yet added to the level (the caller adds it); nullptr when the
    // game has no heart.
    static std::unique_ptr<CMapEntity> createHeartIcon(const CMapEntity& patient);
    // A sinking blue heart over the patient, not yet added to the level; nullptr when the game has none.
    std::unique_ptr<CMapEntity> createBlueHeart() const;
    // Each of the patient's two voice lines of a kind, with equal chance.
    std::string exitAngrySound() const;
    std::string exitHappySound() const;
    std::string medsSound() const;
    // What a patient says when it starts calling: a panic line, or its body kind's disgust; empty for the
    // big body kinds, which then stay silent.
    std::string callSound() const;
    // The bored face; a patient without a head cannot go on.
    void setBored();
    void updateHeadMood();
    void setMeter(float value);
    // The meter's value alone: the bar and the face catch up at the next change.
    void setMeterValue(float value) { meterValue = value; }
    // The meter moved by delta and kept in 0..1; the bar follows.
    void changeMeter(float delta);
    void refreshMeterBar();
    void setDiseaseName(const std::string& text) { diseasename = text; }
    const std::string& diseaseName() const { return diseasename; }
    void changeIntoPyjamas();
    void setColour(uint16_t index);

    // The band of a mood: 5 from 0.8, 4 from 0.6, 3 from 0.4, 2 from 0.2, 1 from 0.1, else 0. The limits are
    // double constants, so the float nearest to 0.4 (a little above it) lies in band 3.
    static int32_t moodBand(float mood);
    // "MAN", "WOMAN", "BMAN", "BWOMAN" or "DITE" for the body kinds 0 to 4.
    static std::string bodyPrefix(uint16_t bodyKind);

    // The level of the player's owned upgrade of that type id, -1 when not owned. The shop's code installs
    // it; without it no upgrade is owned.
    static inline int32_t (*ownedUpgradeLevel)(uint16_t typeId) = nullptr;

    float mood() const { return moodValue; }
    int32_t moodLevel() const { return moodLevelValue; }
    int32_t previousMoodLevel() const { return previousMoodLevelValue; }
    float meter() const { return meterValue; }
    const TSSprite* skinOverlay() const { return skinOverlaySprite.get(); }
    CMapEntity* head() { return findChildByKind(kHeadKind); }

    uint16_t colourIndex = 1;
    uint16_t bodyKind = 0;
    uint8_t phase = 0;
    uint8_t illness = 10;
    float callsMade = 0.0f;
    float outbreakmaxcount = 2.0f;
    float outbreaktimer = 5000.0f;
    float cekanitimer = 0.0f;
    uint8_t hasCalled = 0;
    int32_t symptomKind = 0;

protected:
    int32_t moodLevelValue = 4;
    int32_t previousMoodLevelValue = 5;

public:
    float colorbonus = 0.0f;
    float fastservice = 0.0f;
    uint8_t adjusterCounted = 0;
    uint8_t runner = 0;

protected:
    float meterValue = 0.5f;

public:
    float recoveryspeed = 0.5f;
    float money = 0.5f;
    float patience = 0.02f;

protected:
    float moodValue = 0.65f;

public:
    std::unique_ptr<CTimer> quickCallTimer;
    std::unique_ptr<CTimer> quickMedicineTimer;
    std::string diseasename = "Disease";
    int32_t duration = 0;
    float colourRed = 0.0f, colourGreen = 0.0f, colourBlue = 0.0f;
    float pressurespeed = 0.012f;

protected:
    std::unique_ptr<TSSprite> skinOverlaySprite;

public:
    std::string soundexitangry1 = "LEVELDONE", soundexitangry2 = "LEVELDONE";
    std::string soundexithappy1 = "LEVELDONE", soundexithappy2 = "LEVELDONE";
    std::string soundmeds1 = "LEVELDONE", soundmeds2 = "LEVELDONE";
    std::string soundpanic1 = "LEVELDONE", soundpanic2 = "LEVELDONE";
    int32_t coughCount = 0;
    int32_t maxkaselcount = 1;
    uint8_t extraSavedKind = 0;
    std::unique_ptr<CTimer> escapeTimer;
    std::unique_ptr<CTimer> wakeTimer;
    EntityRef<CMapEntity> chair;
    EntityRef<CMapEntity> bed;
    EntityRef<CMapEntity> monkey;

protected:
    // The shared steps of a kind's prototype constructor, in their fixed order.
    struct KindSetup {
        float recoveryspeed;
        float patience;
        float money;
        bool extraSavedKind = false;
        bool runner = false;
        uint16_t bodyKind;
        int32_t typeId;
        const char* sprite;
        const char* name;
        const char* diseasename = nullptr;
        float pressurespeed = 0.012f;
    };
    void setUpKind(uint16_t x, uint16_t y, const KindSetup& setup);
    // The extra copy step of the kinds that arrive with a full meter.
    void startWithFullMeter();
    // Sets the body's frameset on its sprite only, and on the arm.
    void setBodyFrameset(const std::string& name);
};

// Draws an untinted skin picture over an entity whose own picture is tinted: same frameset index, same
// frame, same place, the entity's alpha (1 when unset), zoom 1.
void drawSkinOverlay(TSSprite& overlay, const CMapEntity& body);
