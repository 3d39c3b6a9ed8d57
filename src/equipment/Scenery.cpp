/*
 * Supplies the data that tells one prop from another: each constructor hands CSceneryProp a setup
 * with type id, name and sprite, and fields left out keep their defaults. Cloning comes from the
 * template, so most props need nothing more. The notice board also draws text, taking the font
 * from the game context and the day from the current level's name on each draw.
 */
#include "Scenery.h"

#include <core/BitmapFont.h>
#include <core/FontManager.h>
#include <core/GameContext.h>
#include <engine/Level.h>

// The type id is what findByTypeId() searches by elsewhere, so it must stay distinct from the ids
// of other entities.
CMapEntity_Notes::CMapEntity_Notes(uint16_t x, uint16_t y, bool blocksPath)
    : CSceneryProp(x, y, blocksPath, {.typeId = 367, .name = "NOTES", .sprite = "NOTES", .penalty = 1000}) {}

void CMapEntity_Notes::drawOverlay(KGraphic*) {
    CFontManager* fonts = gameContext ? gameContext->fontManager() : nullptr;
    if (!fonts) return;
    // Must come before currentFont(), which returns whichever font was selected last.
    fonts->selectFont("bed");
    CBitmapFont* font = fonts->currentFont();
    if (!font) return;
    // With its alpha unset the board takes whatever colour the bed numbers left on the font.
    if (alpha() != -1.0f) font->setColor(0.29f, 0.53f, 0.64f, alpha());
    // gameContext needs no second test: a null one gives null fonts and has already returned.
    const CLevel* level = gameContext->currentLevel();
    const std::string name = level ? level->name() : std::string();
    // Skips four characters: "Day 12" gives "12". A name of four characters or fewer, or no level,
    // gives an empty string; without the size test substr(4) would throw on a shorter name.
    const std::string day = name.size() > 4 ? name.substr(4) : std::string();
    // The text is centred between two edges, so one and two digits both sit in the middle: a board
    // at x 100 gives 130 and 160, centre 145.
    const int left = static_cast<int>(x() + 30.0f);
    const int right = static_cast<int>(x() + 60.0f);
    font->drawStringCentered(day, left, right, static_cast<int>(y() + 60.0f), 0);
}

CMapEntity_Balcony::CMapEntity_Balcony(uint16_t x, uint16_t y, bool blocksPath)
    : CSceneryProp(x, y, blocksPath, {.typeId = 358, .name = "BALCONY", .sprite = "BALCONY"}) {}

CMapEntity_Kukatko::CMapEntity_Kukatko(uint16_t x, uint16_t y, bool blocksPath)
    : CSceneryProp(x, y, blocksPath, {.typeId = 322, .name = "KUKATKO", .sprite = "KUKATKO", .depth = 4}) {}

CMapEntity_Plant1::CMapEntity_Plant1(uint16_t x, uint16_t y, bool blocksPath)
    : CSceneryProp(x, y, blocksPath, {.typeId = 56, .name = "PLANT1", .sprite = "PLANT1"}) {}

CMapEntity_Propadlina::CMapEntity_Propadlina(uint16_t x, uint16_t y, bool blocksPath)
    : CSceneryProp(x, y, blocksPath, {.typeId = 159, .name = "PROPADLINA", .sprite = "PROPADLINA"}) {
    setUsePoint(32, 50);
}

// Wards 1 and 2 name the RIGHT frameset; the desks of wards 3 and 4 leave it at the default.
CMapEntity_Clinic1Stul::CMapEntity_Clinic1Stul(uint16_t x, uint16_t y, bool blocksPath)
    : CSceneryProp(x, y, blocksPath,
                   {.typeId = 225,
                    .name = "CLINIC1STUL",
                    .sprite = "CLINIC1STUL",
                    .frameset = "RIGHT",
                    .playing = true}) {
    setUsePoint(32, 50);
}

CMapEntity_Clinic2Stul::CMapEntity_Clinic2Stul(uint16_t x, uint16_t y, bool blocksPath)
    : CSceneryProp(x, y, blocksPath,
                   {.typeId = 243,
                    .name = "CLINIC2STUL",
                    .sprite = "CLINIC2STUL",
                    .frameset = "RIGHT",
                    .playing = true}) {
    setUsePoint(32, 50);
}

CMapEntity_Clinic3Stul::CMapEntity_Clinic3Stul(uint16_t x, uint16_t y, bool blocksPath)
    : CSceneryProp(x, y, blocksPath,
                   {.typeId = 278, .name = "CLINIC3STUL", .sprite = "CLINIC3STUL", .playing = true}) {
    setUsePoint(32, 50);
}

CMapEntity_Clinic4Stul::CMapEntity_Clinic4Stul(uint16_t x, uint16_t y, bool blocksPath)
    : CSceneryProp(x, y, blocksPath,
                   {.typeId = 288, .name = "CLINIC4STUL", .sprite = "CLINIC4STUL", .playing = true}) {
    setUsePoint(32, 50);
}

CMapEntity_Parrot::CMapEntity_Parrot(uint16_t x, uint16_t y, bool blocksPath)
    : CSceneryProp(x, y, blocksPath,
                   {.typeId = 289, .name = "PARROT", .sprite = "PARROT", .playing = true, .depth = -1}) {}

// Unlike the parrot it does not set playing, though both share depth -1.
CMapEntity_Masozravka::CMapEntity_Masozravka(uint16_t x, uint16_t y, bool blocksPath)
    : CSceneryProp(x, y, blocksPath,
                   {.typeId = 290, .name = "MASOZRAVKA", .sprite = "MASOZRAVKA", .depth = -1}) {}
