/*
 * Defines the parts a bed builds around itself: pillow, blanket, lower rail, aura and lamps. The
 * drawing shared by the models sits in the base classes, and the model classes hand them a setup
 * and, for blankets and rails, some drawing options. The bed asks for its parts by name and later
 * finds them by kind, 35 for a pillow, 14 for a blanket and 34 for a rail, so these must match
 * Postel.cpp and PostelController.cpp. A rail stores no bed state; it reads number, colour and
 * bonus from its containing bed at each draw.
 */
#include "PostelParts.h"

#include "Postel.h"

#include <core/BitmapFont.h>
#include <core/Colours.h>
#include <core/FontManager.h>
#include <core/GameContext.h>
#include <core/Logger.h>

// The call names CMapEntity directly, so the drawOverlay of a class between it and the pillow is
// not run.
void CMapEntity_PostelPolstarClass::drawOverlay(KGraphic* graphic) {
    CMapEntity::drawOverlay(graphic);
}

// Only stores the look. The skin sprite is made by the copy constructor, so a blanket built here
// draws through the base class.
CMapEntity_PostelPrikryvkaClass::CMapEntity_PostelPrikryvkaClass(uint16_t x, uint16_t y, bool blocksPath,
                                                                 const SEntitySetup& setup,
                                                                 SBlanketSkin skinLook)
    : CMapEntity_Game(x, y, blocksPath, setup), look(skinLook) {}

// Makes a new skin for each copy and does not take over the source's: drawOverlay writes position
// and frameset into the skin, and two blankets sharing one would overwrite each other's values.
CMapEntity_PostelPrikryvkaClass::CMapEntity_PostelPrikryvkaClass(
    const CMapEntity_PostelPrikryvkaClass& source)
    : CMapEntity_Game(source), look(source.look) {
    if (look.hasSkin && source.sprite()) {
        // The skin is named after the sprite, not the entity: POSTEL2PRIKRYVKA uses the sprite
        // POSTEL1PRIKRYVKA and so gets POSTEL1PRIKRYVKA_SKIN. A new blanket sprite needs a
        // matching _SKIN sprite unless its look turns the skin off.
        skinSprite = spriteCollection->createCopy(source.sprite()->name() + "_SKIN");
        skinSprite->setFrameset("FRAMESET1");
    }
    // The bed names the blanket's frameset itself in setOccupied and setClean.
    setFollowsFrameset(false);
}

// With a skin, the base overlay is not called; the skin is placed and drawn here in its stead. The
// blanket's own sprite then only supplies the frameset index.
void CMapEntity_PostelPrikryvkaClass::drawOverlay(KGraphic* graphic) {
    if (!skinSprite) {
        CMapEntity_Game::drawOverlay(graphic);
        return;
    }
    // The skin lists its framesets in the blanket's order.
    if (sprite()) skinSprite->setFramesetIndex(sprite()->currentFramesetIndex());
    // The position is copied at each draw, so the skin follows a blanket that has moved. The
    // fraction is cut off before the rise is subtracted: y 300.7 with a skinRise of 40 puts the
    // skin at 260.
    skinSprite->x = static_cast<int32_t>(x());
    skinSprite->y = static_cast<int32_t>(y()) - look.skinRise;
    // An opaque look is drawn at full strength whatever the blanket's alpha is. Otherwise the
    // alpha is passed on, with -1 counting as 1.
    if (look.opaque)
        skinSprite->draw(1.0f, -1, -1, -1, -1);
    else
        skinSprite->drawBlended(alpha() == -1.0f ? 1.0f : alpha(), 1.0f, -1, -1, -1, -1);
}

// Keeps the positions and options of the texts only. The bed they describe is looked up at draw
// time, because the rail is put into its bed after it has been created.
CMapEntity_PostelDolniMrizClass::CMapEntity_PostelDolniMrizClass(uint16_t x, uint16_t y, bool blocksPath,
                                                                 const SEntitySetup& setup,
                                                                 SRailText railText)
    : CMapEntity_Game(x, y, blocksPath, setup), text(railText) {}

// Replaces the base overlay and does not extend it, so nothing but the two texts is drawn here. A
// rail that is not inside a bed, or that has no font manager, draws nothing.
void CMapEntity_PostelDolniMrizClass::drawOverlay(KGraphic*) {
    const auto* bed = dynamic_cast<const CMapEntity_PostelClass*>(container());
    CFontManager* fonts = gameContext ? gameContext->fontManager() : nullptr;
    if (!bed || !fonts) return;
    const float a = alpha() == -1.0f ? 1.0f : alpha();
    // The comparison is exact, so an alpha of 0.99 already hides the texts; an alpha of -1 became
    // 1 in the line above and passes.
    if (text.onlyOpaque && a != 1.0f) return;
    fonts->selectFont("bed");
    CBitmapFont* font = fonts->currentFont();
    if (!font) return;
    // Every rail sets its own colour, style 5c included, so its number never takes another rail's colour.
    font->setColor(0.0f, 0.0f, 0.0f, a);
    const int32_t x = static_cast<int32_t>(this->x());
    const int32_t y = static_cast<int32_t>(this->y());
    // Offsets count from the rail's own position. For a POSTEL1 rail at 200, 100 the number goes
    // to 263, 176 and the bonus to 280, 185.
    font->drawString(unsignedIntToString(bed->bedNumber), x + text.numberX, y + text.numberY, 0);
    // The colour stays in the font after drawing, so this leaves the bed font white and opaque for
    // the next text drawn with it.
    if (text.whiteAfterNumber) font->setColor(1.0f, 1.0f, 1.0f, 1.0f);
    // A bonus of 1 shows nothing, while 3 goes on and is drawn as x3.
    if (!text.hasBonus || bed->colourChain == 1) return;
    fonts->selectFont("bonus");
    CBitmapFont* bonus = fonts->currentFont();
    if (!bonus) return;
    // The check keeps the lookup inside the table. An index past its end skips the colouring, and
    // the text takes whatever colour the bonus font has at that moment.
    if (bed->colourIndex < kColourTableSize) {
        const ColourRGB& c = colourTable[bed->colourIndex];
        bonus->setColor(c.r, c.g, c.b, 1.0f);
    }
    // The bonus is drawn with alpha 1 even when the rail and its number are partly transparent.
    bonus->drawString("x" + signedIntToString(bed->colourChain), x + text.bonusX, y + text.bonusY, 0);
    // Takes the bed's colour out of the font again, so that a later text in the bonus font does
    // not inherit it.
    bonus->setColor(1.0f, 1.0f, 1.0f, 1.0f);
}

// The pillows of POSTEL2, POSTEL4, POSTEL4B, POSTEL5, POSTEL5B and POSTEL5C use this sprite too,
// so a change to it shows on seven models. The bed selects FRAMESET1, OBSAZENE and ROZHAZENE on it
// by name.
CMapEntity_Postel1Polstar::CMapEntity_Postel1Polstar(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_PostelPolstarClass(
          x, y, blocksPath,
          {.kind = 35, .typeId = 368, .name = "POSTEL1POLSTAR", .sprite = "POSTEL1POLSTAR", .penalty = 0}) {}

std::unique_ptr<CMapEntity> CMapEntity_Postel1Polstar::clone() const {
    return std::make_unique<CMapEntity_Postel1Polstar>(*this);
}

// The empty look keeps the defaults of SBlanketSkin. Blanket and rail of this model carry a
// penalty of 1000, where the parts of the other models have 0.
CMapEntity_Postel1Prikryvka::CMapEntity_Postel1Prikryvka(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_PostelPrikryvkaClass(x, y, blocksPath,
                                      {.kind = 14,
                                       .typeId = 42,
                                       .name = "POSTEL1PRIKRYVKA",
                                       .sprite = "POSTEL1PRIKRYVKA",
                                       .penalty = 1000},
                                      {}) {}

// The copy made here is what gets a skin, so a blanket meant for a bed has to come from clone()
// and not straight from the constructor.
std::unique_ptr<CMapEntity> CMapEntity_Postel1Prikryvka::clone() const {
    return std::make_unique<CMapEntity_Postel1Prikryvka>(*this);
}

// Kind 34 is what lets the controller brighten the rail together with its bed. The bonus is placed
// 17 to the right of the number and 9 below it.
CMapEntity_Postel1DolniMriz::CMapEntity_Postel1DolniMriz(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_PostelDolniMrizClass(
          x, y, blocksPath,
          {.kind = 34,
           .typeId = 43,
           .name = "POSTEL1DOLNIMRIZ",
           .sprite = "POSTEL1DOLNIMRIZ",
           .penalty = 1000},
          {.numberX = 63, .numberY = 76, .bonusX = 80, .bonusY = 85, .whiteAfterNumber = true}) {}

std::unique_ptr<CMapEntity> CMapEntity_Postel1DolniMriz::clone() const {
    return std::make_unique<CMapEntity_Postel1DolniMriz>(*this);
}

// Has a name and type id of its own because the bed builds the name from POSTEL2; only the picture
// is borrowed from POSTEL1.
CMapEntity_Postel2Polstar::CMapEntity_Postel2Polstar(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_PostelPolstarClass(
          x, y, blocksPath,
          {.kind = 35, .typeId = 369, .name = "POSTEL2POLSTAR", .sprite = "POSTEL1POLSTAR", .penalty = 0}) {}

std::unique_ptr<CMapEntity> CMapEntity_Postel2Polstar::clone() const {
    return std::make_unique<CMapEntity_Postel2Polstar>(*this);
}

// Borrowing POSTEL1's blanket sprite also brings its skin, since the skin's name is made from the
// sprite's.
CMapEntity_Postel2Prikryvka::CMapEntity_Postel2Prikryvka(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_PostelPrikryvkaClass(
          x, y, blocksPath,
          {.kind = 14, .typeId = 58, .name = "POSTEL2PRIKRYVKA", .sprite = "POSTEL1PRIKRYVKA", .penalty = 0},
          {}) {}

std::unique_ptr<CMapEntity> CMapEntity_Postel2Prikryvka::clone() const {
    return std::make_unique<CMapEntity_Postel2Prikryvka>(*this);
}

// Repeats the text offsets of POSTEL1's rail on a different sprite; the values are not shared, so
// moving the text on one rail leaves the other as it is.
CMapEntity_Postel2DolniMriz::CMapEntity_Postel2DolniMriz(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_PostelDolniMrizClass(
          x, y, blocksPath,
          {.kind = 34, .typeId = 59, .name = "POSTEL2DOLNIMRIZ", .sprite = "POSTEL2DOLNIMRIZ", .penalty = 0},
          {.numberX = 63, .numberY = 76, .bonusX = 80, .bonusY = 85, .whiteAfterNumber = true}) {}

std::unique_ptr<CMapEntity> CMapEntity_Postel2DolniMriz::clone() const {
    return std::make_unique<CMapEntity_Postel2DolniMriz>(*this);
}

// This sprite is shared with POSTEL3BPOLSTAR; the other models use POSTEL1POLSTAR.
CMapEntity_Postel3Polstar::CMapEntity_Postel3Polstar(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_PostelPolstarClass(
          x, y, blocksPath,
          {.kind = 35, .typeId = 370, .name = "POSTEL3POLSTAR", .sprite = "POSTEL3POLSTAR", .penalty = 0}) {}

std::unique_ptr<CMapEntity> CMapEntity_Postel3Polstar::clone() const {
    return std::make_unique<CMapEntity_Postel3Polstar>(*this);
}

// The skin is drawn 40 above the blanket's own y: a blanket at 250 gets its skin at 210. The
// blanket itself is not moved by this.
CMapEntity_Postel3Prikryvka::CMapEntity_Postel3Prikryvka(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_PostelPrikryvkaClass(
          x, y, blocksPath,
          {.kind = 14, .typeId = 119, .name = "POSTEL3PRIKRYVKA", .sprite = "POSTEL3PRIKRYVKA", .penalty = 0},
          {.skinRise = 40}) {}

std::unique_ptr<CMapEntity> CMapEntity_Postel3Prikryvka::clone() const {
    return std::make_unique<CMapEntity_Postel3Prikryvka>(*this);
}

// The number sits 2 further left and 1 lower than on POSTEL1's rail, 61, 77 against 63, 76, while
// the bonus keeps its place.
CMapEntity_Postel3DolniMriz::CMapEntity_Postel3DolniMriz(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_PostelDolniMrizClass(
          x, y, blocksPath,
          {.kind = 34, .typeId = 120, .name = "POSTEL3DOLNIMRIZ", .sprite = "POSTEL3DOLNIMRIZ", .penalty = 0},
          {.numberX = 61, .numberY = 77, .bonusX = 80, .bonusY = 85, .whiteAfterNumber = true}) {}

std::unique_ptr<CMapEntity> CMapEntity_Postel3DolniMriz::clone() const {
    return std::make_unique<CMapEntity_Postel3DolniMriz>(*this);
}

CMapEntity_Postel3bPolstar::CMapEntity_Postel3bPolstar(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_PostelPolstarClass(
          x, y, blocksPath,
          {.kind = 35, .typeId = 371, .name = "POSTEL3BPOLSTAR", .sprite = "POSTEL3POLSTAR", .penalty = 0}) {}

std::unique_ptr<CMapEntity> CMapEntity_Postel3bPolstar::clone() const {
    return std::make_unique<CMapEntity_Postel3bPolstar>(*this);
}

// Shows the same sprite as POSTEL3's blanket and therefore the same skin, so the rise has to stay
// equal to the 40 given there.
CMapEntity_Postel3bPrikryvka::CMapEntity_Postel3bPrikryvka(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_PostelPrikryvkaClass(x, y, blocksPath,
                                      {.kind = 14,
                                       .typeId = 142,
                                       .name = "POSTEL3BPRIKRYVKA",
                                       .sprite = "POSTEL3PRIKRYVKA",
                                       .penalty = 0},
                                      {.skinRise = 40}) {}

std::unique_ptr<CMapEntity> CMapEntity_Postel3bPrikryvka::clone() const {
    return std::make_unique<CMapEntity_Postel3bPrikryvka>(*this);
}

// Text layout equal to that of POSTEL3's rail; only the sprite and the ids differ.
CMapEntity_Postel3bDolniMriz::CMapEntity_Postel3bDolniMriz(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_PostelDolniMrizClass(
          x, y, blocksPath,
          {.kind = 34,
           .typeId = 143,
           .name = "POSTEL3BDOLNIMRIZ",
           .sprite = "POSTEL3BDOLNIMRIZ",
           .penalty = 0},
          {.numberX = 61, .numberY = 77, .bonusX = 80, .bonusY = 85, .whiteAfterNumber = true}) {}

std::unique_ptr<CMapEntity> CMapEntity_Postel3bDolniMriz::clone() const {
    return std::make_unique<CMapEntity_Postel3bDolniMriz>(*this);
}

CMapEntity_Postel4Polstar::CMapEntity_Postel4Polstar(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_PostelPolstarClass(
          x, y, blocksPath,
          {.kind = 35, .typeId = 372, .name = "POSTEL4POLSTAR", .sprite = "POSTEL1POLSTAR", .penalty = 0}) {}

std::unique_ptr<CMapEntity> CMapEntity_Postel4Polstar::clone() const {
    return std::make_unique<CMapEntity_Postel4Polstar>(*this);
}

// The opaque look makes the skin ignore the blanket's alpha: at 0.3 it is still drawn at full
// strength. It uses POSTEL1's sprite, but the look belongs to the entity, so POSTEL1's blanket is
// not affected.
CMapEntity_Postel4Prikryvka::CMapEntity_Postel4Prikryvka(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_PostelPrikryvkaClass(
          x, y, blocksPath,
          {.kind = 14, .typeId = 78, .name = "POSTEL4PRIKRYVKA", .sprite = "POSTEL1PRIKRYVKA", .penalty = 0},
          {.opaque = true}) {}

std::unique_ptr<CMapEntity> CMapEntity_Postel4Prikryvka::clone() const {
    return std::make_unique<CMapEntity_Postel4Prikryvka>(*this);
}

// CMapEntity_Postel4::drawOverlay searches for type id 79 to tint the rail along with the bed, so
// a new id has to be changed there as well. Number and bonus share one height, 75, with the bonus
// 19 to the right.
CMapEntity_Postel4DolniMriz::CMapEntity_Postel4DolniMriz(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_PostelDolniMrizClass(
          x, y, blocksPath,
          {.kind = 34, .typeId = 79, .name = "POSTEL4DOLNIMRIZ", .sprite = "POSTEL4DOLNIMRIZ", .penalty = 0},
          {.numberX = 61, .numberY = 75, .bonusX = 80, .bonusY = 75}) {}

std::unique_ptr<CMapEntity> CMapEntity_Postel4DolniMriz::clone() const {
    return std::make_unique<CMapEntity_Postel4DolniMriz>(*this);
}

CMapEntity_Postel4bPolstar::CMapEntity_Postel4bPolstar(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_PostelPolstarClass(
          x, y, blocksPath,
          {.kind = 35, .typeId = 373, .name = "POSTEL4BPOLSTAR", .sprite = "POSTEL1POLSTAR", .penalty = 0}) {}

std::unique_ptr<CMapEntity> CMapEntity_Postel4bPolstar::clone() const {
    return std::make_unique<CMapEntity_Postel4bPolstar>(*this);
}

// Sprite and opaque look are the same as for POSTEL4's blanket, so this skin does not fade with
// the blanket either.
CMapEntity_Postel4bPrikryvka::CMapEntity_Postel4bPrikryvka(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_PostelPrikryvkaClass(x, y, blocksPath,
                                      {.kind = 14,
                                       .typeId = 180,
                                       .name = "POSTEL4BPRIKRYVKA",
                                       .sprite = "POSTEL1PRIKRYVKA",
                                       .penalty = 0},
                                      {.opaque = true}) {}

std::unique_ptr<CMapEntity> CMapEntity_Postel4bPrikryvka::clone() const {
    return std::make_unique<CMapEntity_Postel4bPrikryvka>(*this);
}

// Keeps the offsets of POSTEL4's rail. Its type id is 181, so a search for 79 does not find it.
CMapEntity_Postel4bDolniMriz::CMapEntity_Postel4bDolniMriz(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_PostelDolniMrizClass(x, y, blocksPath,
                                      {.kind = 34,
                                       .typeId = 181,
                                       .name = "POSTEL4BDOLNIMRIZ",
                                       .sprite = "POSTEL4BDOLNIMRIZ",
                                       .penalty = 0},
                                      {.numberX = 61, .numberY = 75, .bonusX = 80, .bonusY = 75}) {}

std::unique_ptr<CMapEntity> CMapEntity_Postel4bDolniMriz::clone() const {
    return std::make_unique<CMapEntity_Postel4bDolniMriz>(*this);
}

CMapEntity_Postel5Polstar::CMapEntity_Postel5Polstar(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_PostelPolstarClass(
          x, y, blocksPath,
          {.kind = 35, .typeId = 374, .name = "POSTEL5POLSTAR", .sprite = "POSTEL1POLSTAR", .penalty = 0}) {}

std::unique_ptr<CMapEntity> CMapEntity_Postel5Polstar::clone() const {
    return std::make_unique<CMapEntity_Postel5Polstar>(*this);
}

// Keeps the default look, unlike POSTEL4's blanket, although both are drawn from the same sprite
// and skin.
CMapEntity_Postel5Prikryvka::CMapEntity_Postel5Prikryvka(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_PostelPrikryvkaClass(
          x, y, blocksPath,
          {.kind = 14, .typeId = 147, .name = "POSTEL5PRIKRYVKA", .sprite = "POSTEL1PRIKRYVKA", .penalty = 0},
          {}) {}

std::unique_ptr<CMapEntity> CMapEntity_Postel5Prikryvka::clone() const {
    return std::make_unique<CMapEntity_Postel5Prikryvka>(*this);
}

// The number is at 62, 74 and the bonus at 80, 85, so here the bonus stands 11 below the number.
// whiteAfterNumber is left at its default, as on the rails of POSTEL4 and POSTEL4B.
CMapEntity_Postel5DolniMriz::CMapEntity_Postel5DolniMriz(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_PostelDolniMrizClass(
          x, y, blocksPath,
          {.kind = 34, .typeId = 148, .name = "POSTEL5DOLNIMRIZ", .sprite = "POSTEL5DOLNIMRIZ", .penalty = 0},
          {.numberX = 62, .numberY = 74, .bonusX = 80, .bonusY = 85}) {}

std::unique_ptr<CMapEntity> CMapEntity_Postel5DolniMriz::clone() const {
    return std::make_unique<CMapEntity_Postel5DolniMriz>(*this);
}

CMapEntity_Postel5bPolstar::CMapEntity_Postel5bPolstar(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_PostelPolstarClass(
          x, y, blocksPath,
          {.kind = 35, .typeId = 375, .name = "POSTEL5BPOLSTAR", .sprite = "POSTEL1POLSTAR", .penalty = 0}) {}

std::unique_ptr<CMapEntity> CMapEntity_Postel5bPolstar::clone() const {
    return std::make_unique<CMapEntity_Postel5bPolstar>(*this);
}

// Differs from POSTEL5's blanket in name and type id only, which the bed needs because it asks for
// POSTEL5B plus PRIKRYVKA.
CMapEntity_Postel5bPrikryvka::CMapEntity_Postel5bPrikryvka(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_PostelPrikryvkaClass(x, y, blocksPath,
                                      {.kind = 14,
                                       .typeId = 167,
                                       .name = "POSTEL5BPRIKRYVKA",
                                       .sprite = "POSTEL1PRIKRYVKA",
                                       .penalty = 0},
                                      {}) {}

std::unique_ptr<CMapEntity> CMapEntity_Postel5bPrikryvka::clone() const {
    return std::make_unique<CMapEntity_Postel5bPrikryvka>(*this);
}

// Has the same text offsets as POSTEL5's rail; a shift of the text meant for both models has to be
// made in both constructors.
CMapEntity_Postel5bDolniMriz::CMapEntity_Postel5bDolniMriz(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_PostelDolniMrizClass(x, y, blocksPath,
                                      {.kind = 34,
                                       .typeId = 168,
                                       .name = "POSTEL5BDOLNIMRIZ",
                                       .sprite = "POSTEL5BDOLNIMRIZ",
                                       .penalty = 0},
                                      {.numberX = 62, .numberY = 74, .bonusX = 80, .bonusY = 85}) {}

std::unique_ptr<CMapEntity> CMapEntity_Postel5bDolniMriz::clone() const {
    return std::make_unique<CMapEntity_Postel5bDolniMriz>(*this);
}

CMapEntity_Postel5cPolstar::CMapEntity_Postel5cPolstar(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_PostelPolstarClass(
          x, y, blocksPath,
          {.kind = 35, .typeId = 376, .name = "POSTEL5CPOLSTAR", .sprite = "POSTEL1POLSTAR", .penalty = 0}) {}

std::unique_ptr<CMapEntity> CMapEntity_Postel5cPolstar::clone() const {
    return std::make_unique<CMapEntity_Postel5cPolstar>(*this);
}

// With hasSkin off, the copy constructor leaves skinSprite empty and drawOverlay takes the base
// class path, so POSTEL1PRIKRYVKA is shown here without its skin.
CMapEntity_Postel5cPrikryvka::CMapEntity_Postel5cPrikryvka(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_PostelPrikryvkaClass(x, y, blocksPath,
                                      {.kind = 14,
                                       .typeId = 191,
                                       .name = "POSTEL5CPRIKRYVKA",
                                       .sprite = "POSTEL1PRIKRYVKA",
                                       .penalty = 0},
                                      {.hasSkin = false}) {}

std::unique_ptr<CMapEntity> CMapEntity_Postel5cPrikryvka::clone() const {
    return std::make_unique<CMapEntity_Postel5cPrikryvka>(*this);
}

// With hasBonus off, drawing ends after the number, so no bonus position is needed and a
// colourChain of 3 on the bed is not shown. onlyOpaque hides the number as well while the rail is
// partly transparent: at alpha 0.5 no text is drawn.
CMapEntity_Postel5cDolniMriz::CMapEntity_Postel5cDolniMriz(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_PostelDolniMrizClass(x, y, blocksPath,
                                      {.kind = 34,
                                       .typeId = 192,
                                       .name = "POSTEL5CDOLNIMRIZ",
                                       .sprite = "POSTEL5CDOLNIMRIZ",
                                       .penalty = 0},
                                      {.numberX = 57, .numberY = 67, .hasBonus = false, .onlyOpaque = true}) {
}

std::unique_ptr<CMapEntity> CMapEntity_Postel5cDolniMriz::clone() const {
    return std::make_unique<CMapEntity_Postel5cDolniMriz>(*this);
}

// Named as aura by both POSTEL1 and POSTEL2, so a new sprite here shows on both. The bed sets the
// alpha to 0 after creating it, so the aura is not visible at first.
CMapEntity_Postel1Aura::CMapEntity_Postel1Aura(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_PostelAuraClass(
          x, y, blocksPath,
          {.kind = 12, .typeId = 51, .name = "POSTEL1AURA", .sprite = "POSTEL1AURA", .penalty = 0}) {}

std::unique_ptr<CMapEntity> CMapEntity_Postel1Aura::clone() const {
    return std::make_unique<CMapEntity_Postel1Aura>(*this);
}

// Serves POSTEL3 and POSTEL3B. The name has to equal the auraName in their bed models, which is
// the text the bed passes to the factory.
CMapEntity_Postel3Aura::CMapEntity_Postel3Aura(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_PostelAuraClass(
          x, y, blocksPath,
          {.kind = 12, .typeId = 121, .name = "POSTEL3AURA", .sprite = "POSTEL3AURA", .penalty = 0}) {}

std::unique_ptr<CMapEntity> CMapEntity_Postel3Aura::clone() const {
    return std::make_unique<CMapEntity_Postel3Aura>(*this);
}

// Used by POSTEL4 alone; POSTEL4B names an aura of its own.
CMapEntity_Postel4Aura::CMapEntity_Postel4Aura(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_PostelAuraClass(
          x, y, blocksPath,
          {.kind = 12, .typeId = 80, .name = "POSTEL4AURA", .sprite = "POSTEL4AURA", .penalty = 0}) {}

std::unique_ptr<CMapEntity> CMapEntity_Postel4Aura::clone() const {
    return std::make_unique<CMapEntity_Postel4Aura>(*this);
}

CMapEntity_Postel4bAura::CMapEntity_Postel4bAura(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_PostelAuraClass(
          x, y, blocksPath,
          {.kind = 12, .typeId = 182, .name = "POSTEL4BAURA", .sprite = "POSTEL4BAURA", .penalty = 0}) {}

std::unique_ptr<CMapEntity> CMapEntity_Postel4bAura::clone() const {
    return std::make_unique<CMapEntity_Postel4bAura>(*this);
}

// Belongs to POSTEL5 only, as POSTEL5B and POSTEL5C each have their own aura.
CMapEntity_Postel5Aura::CMapEntity_Postel5Aura(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_PostelAuraClass(
          x, y, blocksPath,
          {.kind = 12, .typeId = 149, .name = "POSTEL5AURA", .sprite = "POSTEL5AURA", .penalty = 0}) {}

std::unique_ptr<CMapEntity> CMapEntity_Postel5Aura::clone() const {
    return std::make_unique<CMapEntity_Postel5Aura>(*this);
}

CMapEntity_Postel5bAura::CMapEntity_Postel5bAura(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_PostelAuraClass(
          x, y, blocksPath,
          {.kind = 12, .typeId = 169, .name = "POSTEL5BAURA", .sprite = "POSTEL5BAURA", .penalty = 0}) {}

std::unique_ptr<CMapEntity> CMapEntity_Postel5bAura::clone() const {
    return std::make_unique<CMapEntity_Postel5bAura>(*this);
}

// The last part POSTEL5C adds, since that model has no lamps to follow it.
CMapEntity_Postel5cAura::CMapEntity_Postel5cAura(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_PostelAuraClass(
          x, y, blocksPath,
          {.kind = 12, .typeId = 193, .name = "POSTEL5CAURA", .sprite = "POSTEL5CAURA", .penalty = 0}) {}

std::unique_ptr<CMapEntity> CMapEntity_Postel5cAura::clone() const {
    return std::make_unique<CMapEntity_Postel5cAura>(*this);
}

// The name has no model prefix, so every bed with lamps gets this same type, and the bed model
// supplies the position: 58, 24 on POSTEL1, for instance, and 62, 26 on POSTEL5.
CMapEntity_RedLight::CMapEntity_RedLight(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath, {.typeId = 248, .name = "REDLIGHT", .sprite = "REDLIGHT"}) {}

std::unique_ptr<CMapEntity> CMapEntity_RedLight::clone() const {
    return std::make_unique<CMapEntity_RedLight>(*this);
}

// Placed on the same point as the red lamp and, like it, set to alpha 0 by the bed, so neither
// shows until its alpha is raised.
CMapEntity_GreenLight::CMapEntity_GreenLight(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath, {.typeId = 252, .name = "GREENLIGHT", .sprite = "GREENLIGHT"}) {}

std::unique_ptr<CMapEntity> CMapEntity_GreenLight::clone() const {
    return std::make_unique<CMapEntity_GreenLight>(*this);
}
