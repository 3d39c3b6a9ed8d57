/*
 * Defines three map entities as little more than setup records passed to the shared base
 * constructor, with clones made through the copy constructor. They carry looks and use points;
 * movement and changes of frameset come from whatever drives them.
 */
#include "Staff.h"

CMapEntity_SestraDiagnoza::CMapEntity_SestraDiagnoza(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath,
                      {.typeId = kTypeId, .name = "SESTRADIAGNOZA", .sprite = "SESTRADIAGNOZA"}) {}

std::unique_ptr<CMapEntity> CMapEntity_SestraDiagnoza::clone() const {
    return std::make_unique<CMapEntity_SestraDiagnoza>(*this);
}

CMapEntity_Sasek::CMapEntity_Sasek(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(
          x, y, blocksPath,
          {.typeId = kTypeId, .name = "SASEK", .sprite = "SASEK", .frameset = "OBJEVENISE", .depth = 2}) {
    // The clown alone is made clickable here, and he is built without the playing flag because his
    // controller starts his animations when he arrives.
    clickable_ = true;
    setUsePoint(32, 50);
}

std::unique_ptr<CMapEntity> CMapEntity_Sasek::clone() const {
    return std::make_unique<CMapEntity_Sasek>(*this);
}

CMapEntity_Doktorka::CMapEntity_Doktorka(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath,
                      {.typeId = kTypeId,
                       .name = "DOKTORKA",
                       .sprite = "DOKTORKA",
                       .frameset = "RIGHT",
                       .playing = true}) {
    setUsePoint(32, 50);
}

std::unique_ptr<CMapEntity> CMapEntity_Doktorka::clone() const {
    return std::make_unique<CMapEntity_Doktorka>(*this);
}
