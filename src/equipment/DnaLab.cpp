/*
 * Runs a matching game: coloured pieces drift through a field, and the player drags them onto
 * dishes that each show the piece they want. The generator controller builds a stage of dishes and
 * fills the field, the piece controller handles drifting, picking up and dropping, and the dish
 * set controller waits until the dishes are served, fades them out and has the generator build the
 * next stage. They share the cursor's held slot, each dish's count and the generator's list of
 * orders. That list must exist before spawn() can favour wanted pieces, so init() builds the stage
 * first.
 */
#include "DnaLab.h"

#include "Kurzor.h"

#include <KInput.h>
#include <KMouse.h>
#include <core/BitmapFont.h>
#include <core/Colours.h>
#include <core/FontManager.h>
#include <core/GameContext.h>
#include <core/Logger.h>
#include <core/SoundManager.h>
#include <engine/EntitiesCollection.h>
#include <engine/Level.h>
#include <engine/MapEntitiesFactory.h>
#include <engine/Sprite.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {
constexpr uint16_t kCursorKind = 32;
constexpr uint16_t kLabCursorTypeId = 320;
constexpr int32_t kShapes = 7;
// Randomly placed pieces get x 332 to 668 and y 0 to 452, inside these edges, so none starts
// beyond a wall.
constexpr int32_t kFieldLeft = 330;
constexpr int32_t kFieldRight = 670;
constexpr int32_t kFieldBottom = 460;
constexpr int32_t kMaxDishes = 4;
constexpr float kDishSlots[kMaxDishes][2] = {{205, 68}, {167, 155}, {158, 239}, {200, 333}};

void playSound(CEntityController& controller, const char* key) {
    CGameContext* game = controller.game();
    if (CSoundManager* sounds = game ? game->soundManager() : nullptr) sounds->playSound(key);
}

// Where a cursor keeps what it drags; nullptr for anything that is no cursor.
EntityRef<CMapEntity>* heldSlot(CMapEntity* cursor) {
    if (auto* ward = dynamic_cast<CMapEntity_Kurzor*>(cursor)) return &ward->heldEntity;
    if (auto* lab = dynamic_cast<CMapEntity_Kurzor2*>(cursor)) return &lab->heldEntity;
    return nullptr;
}

std::unique_ptr<CMapEntity_DNA> makePiece() {
    std::unique_ptr<CMapEntity> made = CMapEntitiesFactory::getInstance()->createEntity("DNA");
    auto* piece = dynamic_cast<CMapEntity_DNA*>(made.get());
    // The cast is checked while made still owns the entity, so a product of another type is
    // destroyed on return instead of leaking.
    if (!piece) return nullptr;
    made.release();
    return std::unique_ptr<CMapEntity_DNA>(piece);
}

float randomVelocity(int32_t range) {
    // A range of 20 gives -1.0 to 0.9, about even both ways; the 13 used by spawn() gives -1.0 to
    // 0.2, so its pieces mostly drift left and up.
    return static_cast<float>(std::rand() % range) / 10.0f - 1.0f;
}

// The tail every new field piece shares: velocities, spin and scale, drawn in that order.
void setMotion(CMapEntity_DNA& piece, int32_t velocityRange) {
    piece.velocityX = randomVelocity(velocityRange);
    piece.velocityY = randomVelocity(velocityRange);
    piece.spin = static_cast<float>(std::rand() % 10) / 10.0f;
    // The scale runs from 0.3 to 1.0. This must follow setShape(), since it resizes the action box
    // of the frame that the shape selects.
    piece.setPieceScale(static_cast<float>(std::rand() % 8 + 3) / 10.0f);
}

SEntitySetup labSetup(int32_t typeId, const char* name, const char* sprite) {
    return {.typeId = typeId, .name = name, .sprite = sprite};
}
} // namespace

// ---- Entities

CMapEntity_DNA::CMapEntity_DNA(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath, labSetup(kTypeId, "DNA", "DNA1")) {}

std::unique_ptr<CMapEntity> CMapEntity_DNA::clone() const {
    return std::make_unique<CMapEntity_DNA>(*this);
}

void CMapEntity_DNA::setColourIndex(int32_t index) {
    colourIndex = index;
    if (index < 0 || index >= kMiniGameColourTableSize) return;
    const ColourRGB& c = miniGameColourTable[index];
    setColor(c.r, c.g, c.b, false);
}

void CMapEntity_DNA::setShape(int32_t number) {
    shape = std::clamp(number, 0, 8);
    setSprite("DNA" + std::to_string(shape));
    setFrameset("FRAMESET1");
}

void CMapEntity_DNA::setPieceScale(float s) {
    setScale(s);
    TSFrame* frame = currentFrame();
    if (!frame) return;
    // The box shrinks about its own centre: 40 wide at a scale of 0.5, it becomes 20 wide at x 10,
    // leaving 10 on either side. Its former offset is not taken into account.
    const FrameBox box = frame->actionBox();
    const float w = static_cast<float>(box.width), h = static_cast<float>(box.height);
    frame->setActionWidth(static_cast<int32_t>(w * s));
    frame->setActionHeight(static_cast<int32_t>(h * s));
    frame->setActionX(static_cast<int32_t>(w * 0.5f - w * s * 0.5f));
    frame->setActionY(static_cast<int32_t>(h * 0.5f - h * s * 0.5f));
}

// Takes the action area away from a piece that lies in a dish. It acts on the current frame, so
// call it after setShape().
void CMapEntity_DNA::clearActionBox() {
    if (TSFrame* frame = currentFrame()) {
        frame->setActionWidth(0);
        frame->setActionHeight(0);
    }
}

CMapEntity_Miska::CMapEntity_Miska(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath, labSetup(kTypeId, "MISKA", "MISKA")) {}

std::unique_ptr<CMapEntity> CMapEntity_Miska::clone() const {
    return std::make_unique<CMapEntity_Miska>(*this);
}

CMapEntity_DNA* CMapEntity_Miska::order() const {
    // The wanted piece and the served copy are both DNA pieces, so the result depends on
    // buildStage() adding the order before drop() adds the copy: the first one found is the order.
    for (size_t i = 1; i < contentCount(); ++i)
        if (auto* piece = dynamic_cast<CMapEntity_DNA*>(contentAt(i))) return piece;
    return nullptr;
}

void CMapEntity_Miska::drawOverlay(KGraphic* graphic) {
    CMapEntity_Game::drawOverlay(graphic);
    CFontManager* fonts = gameContext ? gameContext->fontManager() : nullptr;
    if (!fonts) return;
    fonts->selectFont("bonus");
    CBitmapFont* font = fonts->currentFont();
    if (!font) return;
    const CMapEntity_DNA* wanted = order();
    const int32_t index = wanted ? wanted->colourIndex : 0;
    const ColourRGB c = miniGameColourTable[index >= 0 && index < kMiniGameColourTableSize ? index : 0];
    // An alpha of exactly -1 is drawn as opaque; any other value passes through, so the number
    // fades along with the dish.
    font->setColor(c.r, c.g, c.b, alpha() == -1.0f ? 1.0f : alpha());
    font->drawString(signedIntToString(value), static_cast<int>(x()) + 80, static_cast<int>(y()) + 10, 0);
    font->setColor(0, 0, 0, 1);
}

CMapEntity_MiskaSet::CMapEntity_MiskaSet(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath, labSetup(kTypeId, "MISKASET", "EMPTY")) {}

std::unique_ptr<CMapEntity> CMapEntity_MiskaSet::clone() const {
    return std::make_unique<CMapEntity_MiskaSet>(*this);
}

CMapEntity_DNAGenerator::CMapEntity_DNAGenerator(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath, labSetup(kTypeId, "DNAGENERATOR", "EMPTY")) {}

std::unique_ptr<CMapEntity> CMapEntity_DNAGenerator::clone() const {
    return std::make_unique<CMapEntity_DNAGenerator>(*this);
}

// ---- Generator

std::unique_ptr<CEntityController> CDNAGeneratorController::clone() const {
    return std::make_unique<CDNAGeneratorController>(*this);
}

CDNAGeneratorController* CDNAGeneratorController::of(CMapEntitiesCollection* entities) {
    CMapEntity* generator = entities ? entities->findByTypeId(CMapEntity_DNAGenerator::kTypeId) : nullptr;
    return generator ? dynamic_cast<CDNAGeneratorController*>(generator->controller()) : nullptr;
}

void CDNAGeneratorController::init() {
    if (CLevel* level = CLevel::current()) {
        const std::string name = level->name();
        if (name == "LAB 1") labLevel = 1;
        if (name == "LAB 2") labLevel = 2;
        if (name == "LAB 3") labLevel = 3;
    }
    // The stage comes before the pieces because the spawn() calls below pick from its orders. The
    // first 50 pieces take a random colour and shape; the 20 after them may copy an order.
    buildStage();
    CMapEntitiesCollection* entities = collection();
    if (!entities) return;
    for (int i = 0; i < 50; ++i) {
        std::unique_ptr<CMapEntity_DNA> piece = makePiece();
        if (!piece) return;
        CMapEntity_DNA* made = piece.get();
        entities->addEntity(piece.release());
        const int32_t y = std::rand() % 453;
        const int32_t x = std::rand() % 337 + 332;
        made->setPosition(static_cast<float>(x), static_cast<float>(y));
        const int32_t colour = std::rand() % kMiniGameColourTableSize;
        const int32_t shape = std::rand() % kShapes + 1;
        made->setColourIndex(colour);
        made->setShape(shape);
        setMotion(*made, 20);
    }
    for (int i = 0; i < 20; ++i)
        spawn(-1, -1);
}

void CDNAGeneratorController::buildStage() {
    CMapEntitiesCollection* entities = collection();
    CMapEntity* set = entities ? entities->findByTypeId(CMapEntity_MiskaSet::kTypeId) : nullptr;
    if (!set) {
        // With no set to fill, the level still moves on by one and the old orders stay.
        ++labLevel;
        return;
    }
    orders.clear();
    labLevel = std::min(labLevel, kMaxDishes);
    for (int32_t i = 0; i < labLevel; ++i) {
        int32_t colour = 0, shape = 0;
        bool taken = true;
        // Draws until the pair of colour and shape is new to this stage. At most three pairs are
        // taken by then, fewer than the seven shapes of a single colour, so a free one exists.
        while (taken) {
            colour = std::rand() % kMiniGameColourTableSize;
            shape = std::rand() % kShapes + 1;
            taken = std::any_of(orders.begin(), orders.end(), [&](const EntityRef<CMapEntity_DNA>& o) {
                return o && o->colourIndex == colour && o->shape == shape;
            });
        }
        std::unique_ptr<CMapEntity> made = CMapEntitiesFactory::getInstance()->createEntity("MISKA");
        auto* dish = dynamic_cast<CMapEntity_Miska*>(made.get());
        std::unique_ptr<CMapEntity_DNA> order = makePiece();
        // Both objects are checked while their smart pointers still own them, so a failure frees
        // both. It also ends the stage early, without raising the level.
        if (!dish || !order) return;
        made.release();
        // All dishes of a stage carry the same value; the set controller later reads it from the
        // last one. LAB 2 starts with 2 dishes of 300, goes on to 3 of 400, then 4 of 500, and
        // stays there because of the cap.
        dish->value = (labLevel + 1) * 100;
        set->addEntity(dish, true, false);
        dish->setRelativeX(kDishSlots[i][0], true);
        dish->setRelativeY(kDishSlots[i][1], true);

        CMapEntity_DNA* piece = order.release();
        piece->setColourIndex(colour);
        piece->setShape(shape);
        piece->clearActionBox();
        piece->setScale(0.75f);
        dish->addEntity(piece, true, false);
        piece->setRelativeX(-7, false);
        piece->setRelativeY(-11, false);
        orders.emplace_back(piece);
    }
    ++labLevel;
}

void CDNAGeneratorController::spawn(int32_t x, int32_t y) {
    CMapEntitiesCollection* entities = collection();
    if (!entities) return;
    int32_t colour = std::rand() % kMiniGameColourTableSize;
    int32_t shape = std::rand() % kShapes + 1;
    bool chosen = false;
    // Every order draws, so the number of draws does not depend on which order wins.
    for (const EntityRef<CMapEntity_DNA>& order : orders) {
        // Each order hits one time in seven and the first hit wins. With one order about 14 % of
        // the pieces copy it; with four, 1 - (6/7)^4 makes it about 46 % that copy one of them.
        const bool hit = std::rand() % 7 == 1;
        if (hit && !chosen && order) {
            colour = order->colourIndex;
            shape = order->shape;
            chosen = true;
        }
    }
    std::unique_ptr<CMapEntity_DNA> piece = makePiece();
    if (!piece) return;
    CMapEntity_DNA* made = piece.get();
    entities->addEntity(piece.release());
    // -1 asks for a random coordinate; a piece replacing one that left the field gets its place
    // from the caller.
    if (x == -1) x = std::rand() % 337 + 332;
    if (y == -1) y = std::rand() % 453;
    made->setPosition(static_cast<float>(x), static_cast<float>(y));
    made->setColourIndex(colour);
    made->setShape(shape);
    setMotion(*made, 13);
}

// ---- Piece

std::unique_ptr<CEntityController> CDNAController::clone() const {
    return std::make_unique<CDNAController>(*this);
}

void CDNAController::init() {
    if (CMapEntity* piece = entity()) piece->setAlpha(1.0f, true);
}

void CDNAController::handleEvent(const InputEventRecord& event) {
    if (event.type != K_EVENT_MOUSEMOVE) return;
    mouseX = event.mouseX;
    mouseY = event.mouseY;
}

void CDNAController::update() {
    auto* piece = dynamic_cast<CMapEntity_DNA*>(entity());
    if (!piece) return;
    // A piece inside a dish, order or served copy, just advances its highlight: it neither drifts
    // nor can be picked up.
    if (piece->container()) {
        piece->updateHighlight(0.1f, 1.0f, true);
        return;
    }
    CMapEntitiesCollection* entities = collection();
    // Without a cursor nothing lies under the mouse and nothing is held.
    CMapEntity* cursor = entities ? entities->findLastByKind(kCursorKind) : nullptr;
    EntityRef<CMapEntity>* held = heldSlot(cursor);
    const bool isHeld = held && held->get() == piece;

    // A held piece is moved too, but while the button is down its position is set afresh from the
    // mouse further on.
    piece->moveX(piece->velocityX);
    piece->moveY(piece->velocityY);
    if (!isHeld) {
        if (piece->x() < kFieldLeft) piece->velocityX = -piece->velocityX;
        if (piece->x() > kFieldRight) piece->velocityX = -piece->velocityX;
        const int32_t x = static_cast<int32_t>(piece->x());
        // The sides turn a piece round, while top and bottom replace it: it dies and the generator
        // sends a new one in at the opposite edge, at the same whole-number x, so the field does
        // not run empty. Both tests are strict, so a newcomer at exactly 0 or 460 is not out yet.
        if (piece->y() < 0) {
            piece->setDead();
            if (CDNAGeneratorController* generator = CDNAGeneratorController::of(entities))
                generator->spawn(x, kFieldBottom);
            return;
        }
        if (piece->y() > kFieldBottom) {
            piece->setDead();
            if (CDNAGeneratorController* generator = CDNAGeneratorController::of(entities))
                generator->spawn(x, 0);
            return;
        }
    }
    if (TSSprite* sprite = piece->sprite()) sprite->rotate(piece->spin);

    const bool touched = held && piece->findContactByKind(kCursorKind);
    const bool leftDown = KMouse::isLeftButtonDown();
    // Requiring an empty slot means one piece is held at a time; of overlapping pieces, the first
    // to update gets it. The button's state is tested, not a fresh click, so sweeping over a piece
    // with the button down picks it up as well.
    if (touched && leftDown && !held->get()) {
        *held = piece;
        playSound(*this, "CLICK");
    }
    if (touched) {
        hover = true;
        piece->restartHighlight();
    }
    if (hover) piece->updateHighlight(0.1f, 1.0f, true);

    // Looks at the slot again instead of using isHeld, which was read before the piece could be
    // picked up in this same update.
    if (!held || held->get() != piece) return;
    if (leftDown) {
        const TSFrame* frame = piece->currentFrame();
        const FrameBox box = frame ? frame->actionBox() : FrameBox{};
        // Puts the centre of the action box under the mouse: with a box 20 wide at x 10 and the
        // mouse at 400, the piece goes to 400 - 10 - 10 = 380.
        piece->setPosition(static_cast<float>(mouseX - box.width / 2 - box.x),
                           static_cast<float>(mouseY - box.height / 2 - box.y));
        return;
    }
    drop(*piece, cursor);
}

void CDNAController::drop(CMapEntity_DNA& piece, CMapEntity* cursor) {
    // The cursor must be one that heldSlot() knows, which update() has established before it calls
    // here. The slot is emptied first so that the piece is let go even when no dish lies below.
    heldSlot(cursor)->reset();
    auto* dish = dynamic_cast<CMapEntity_Miska*>(cursor->findContactByTypeId(CMapEntity_Miska::kTypeId));
    // Dropped anywhere else, the piece drifts on from where it is.
    if (!dish) return;
    const CMapEntity_DNA* wanted = dish->order();
    if (wanted && wanted->shape == piece.shape && wanted->colourIndex == piece.colourIndex &&
        dish->count == 0) {
        // The dish gets a fresh copy, without velocity or action box, while the dropped piece dies
        // below. The copy goes in behind the order, which order() relies on.
        if (std::unique_ptr<CMapEntity_DNA> received = makePiece()) {
            CMapEntity_DNA* made = received.release();
            made->setColourIndex(piece.colourIndex);
            made->setShape(piece.shape);
            made->spin = piece.spin;
            made->clearActionBox();
            made->setScale(0.75f);
            dish->addEntity(made, true, false);
            made->setRelativeX(27, false);
            made->setRelativeY(17, false);
        }
        dish->count += 1;
        playSound(*this, "EXIT");
    }
    // A drop over any dish uses the piece up, served or not; two new ones come for it.
    piece.setDead();
    // One piece goes and two come, so each drop on a dish leaves the field one piece fuller.
    if (CDNAGeneratorController* generator = CDNAGeneratorController::of(collection())) {
        generator->spawn(-1, -1);
        generator->spawn(-1, -1);
    }
}

// ---- Dish

std::unique_ptr<CEntityController> CMiskaController::clone() const {
    return std::make_unique<CMiskaController>(*this);
}

void CMiskaController::init() {
    if (CMapEntity* dish = entity()) dish->setAlpha(1.0f, true);
}

void CMiskaController::handleEvent(const InputEventRecord& event) {
    if (event.type != K_EVENT_MOUSEMOVE) return;
    mouseX = event.mouseX;
    mouseY = event.mouseY;
}

void CMiskaController::update() {
    auto* dish = dynamic_cast<CMapEntity_Miska*>(entity());
    if (!dish) return;
    if (dish->findContactByTypeId(kLabCursorTypeId) && dish->count == 0) {
        hover = true;
        dish->restartHighlight();
    }
    if (hover) dish->updateHighlight(0.1f, 1.0f, true);
}

void CMiskaController::pulse() {
    // Without hover, update() would not advance the highlight restarted here.
    hover = true;
    if (CMapEntity* dish = entity()) dish->restartHighlight();
}

// ---- Dish set

std::unique_ptr<CEntityController> CMiskaSetController::clone() const {
    return std::make_unique<CMiskaSetController>(*this);
}

void CMiskaSetController::init() {
    if (CMapEntity* set = entity()) set->setAlpha(1.0f, true);
}

void CMiskaSetController::handleEvent(const InputEventRecord& event) {
    if (event.type != K_EVENT_MOUSEMOVE) return;
    mouseX = event.mouseX;
    mouseY = event.mouseY;
}

void CMiskaSetController::update() {
    CMapEntity* set = entity();
    if (!set) return;
    std::vector<CMapEntity_Miska*> dishes;
    for (size_t i = 1; i < set->contentCount(); ++i)
        if (auto* dish = dynamic_cast<CMapEntity_Miska*>(set->contentAt(i))) dishes.push_back(dish);
    // A set without dishes (no generator in the level) has no stage to complete.
    if (dishes.empty()) return;
    if (!std::all_of(dishes.begin(), dishes.end(), [](const CMapEntity_Miska* d) { return d->count == 1; }))
        return;
    // The fade below takes many updates; this flag keeps the record, the sound and the pulse to
    // the first of them. Serving both dishes of the first stage in LAB 2 records a value of 300
    // and 2 dishes.
    if (!stageCompleted) {
        stageCompleted = true;
        strandList.push_back({dishes.back()->value, static_cast<int32_t>(set->contentCount() - 1)});
        playSound(*this, "PERK_ACTIVATE");
        for (CMapEntity_Miska* dish : dishes)
            if (auto* controller = dynamic_cast<CMiskaController*>(dish->controller())) controller->pulse();
    }
    bool faded = false;
    for (CMapEntity_Miska* dish : dishes) {
        dish->fade(-0.01f, true);
        // One dish at zero is enough to end the stage, as all are faded by the same step. The test
        // is for exactly 0.0, so it counts on fade() stopping there.
        if (dish->alpha() == 0.0f) faded = true;
    }
    if (!faded) return;
    // The old dishes must be marked before buildStage() runs: it adds the new ones to this same
    // set, and they would be marked too. Clearing the flag afterwards lets the next stage be
    // recorded.
    for (size_t i = 1; i < set->contentCount(); ++i)
        set->contentAt(i)->setDead();
    stageCompleted = false;
    if (CDNAGeneratorController* generator = CDNAGeneratorController::of(collection()))
        generator->buildStage();
}
