#pragma once
#include <engine/MapEntityGame.h>

#include <cstdint>
#include <memory>

// Ward scenery: props that the level's entities file places and that do nothing but stand (some animate).
// The ward decorations that upgrades bring (Decorations.h) are built the same way.
template <class Self> class CSceneryProp : public CMapEntity_Game {
public:
    using CMapEntity_Game::CMapEntity_Game;
    std::unique_ptr<CMapEntity> clone() const override {
        return std::make_unique<Self>(static_cast<const Self&>(*this));
    }
};

// The notice board: shows the day's number, the level's name without its first word ("Day 12" shows 12).
class CMapEntity_Notes : public CSceneryProp<CMapEntity_Notes> {
public:
    CMapEntity_Notes(uint16_t x, uint16_t y, bool blocksPath);
    // Instead of the glow pulse: the day's number in the bed numbers' font.
    void drawOverlay(KGraphic* graphic) override;
};

class CMapEntity_Balcony : public CSceneryProp<CMapEntity_Balcony> {
public:
    CMapEntity_Balcony(uint16_t x, uint16_t y, bool blocksPath);
};

class CMapEntity_Kukatko : public CSceneryProp<CMapEntity_Kukatko> {
public:
    CMapEntity_Kukatko(uint16_t x, uint16_t y, bool blocksPath);
};

class CMapEntity_Plant1 : public CSceneryProp<CMapEntity_Plant1> {
public:
    CMapEntity_Plant1(uint16_t x, uint16_t y, bool blocksPath);
};

// The trapdoor the doctor slows down on.
class CMapEntity_Propadlina : public CSceneryProp<CMapEntity_Propadlina> {
public:
    CMapEntity_Propadlina(uint16_t x, uint16_t y, bool blocksPath);
};

// The desks of the four wards.
class CMapEntity_Clinic1Stul : public CSceneryProp<CMapEntity_Clinic1Stul> {
public:
    CMapEntity_Clinic1Stul(uint16_t x, uint16_t y, bool blocksPath);
};

class CMapEntity_Clinic2Stul : public CSceneryProp<CMapEntity_Clinic2Stul> {
public:
    CMapEntity_Clinic2Stul(uint16_t x, uint16_t y, bool blocksPath);
};

class CMapEntity_Clinic3Stul : public CSceneryProp<CMapEntity_Clinic3Stul> {
public:
    CMapEntity_Clinic3Stul(uint16_t x, uint16_t y, bool blocksPath);
};

class CMapEntity_Clinic4Stul : public CSceneryProp<CMapEntity_Clinic4Stul> {
public:
    CMapEntity_Clinic4Stul(uint16_t x, uint16_t y, bool blocksPath);
};

// The parrot and the carnivorous plant stand beneath everything else, wherever they stand.
class CMapEntity_Parrot : public CSceneryProp<CMapEntity_Parrot> {
public:
    CMapEntity_Parrot(uint16_t x, uint16_t y, bool blocksPath);
};

class CMapEntity_Masozravka : public CSceneryProp<CMapEntity_Masozravka> {
public:
    CMapEntity_Masozravka(uint16_t x, uint16_t y, bool blocksPath);
};
