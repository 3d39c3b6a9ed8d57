#pragma once
#include <engine/EntityController.h>
#include <engine/EntityRef.h>
#include <engine/MapEntityGame.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class CMapEntitiesCollection;

// The lab mini-game: coloured pieces of seven shapes drift through the band x 330..670, and the player drags
// each onto the dish whose order (the small piece shown on it) has the same colour and shape. A stage is
// a set of dishes; when all hold their piece the stage is a completed strand and a stage with one more dish
// follows. The clock and the grant are in DnaLabEnd.h.

// A piece: free in the field, an order shown on a dish, or the piece a dish has received.
class CMapEntity_DNA : public CMapEntity_Game {
public:
    static constexpr uint16_t kTypeId = 311;
    CMapEntity_DNA(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_DNA(const CMapEntity_DNA& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;

    // Stores the index and tints the piece alone with that lab colour.
    void setColourIndex(int32_t index);
    // Clamps the number to 0..8 and shows the sprite of that shape ("DNA" + number).
    void setShape(int32_t number);
    // Draws the piece at this scale and shrinks its touchable box with it about the frame's centre. The box
    // belongs to the piece's own sprite copy, so call it after setShape.
    void setPieceScale(float scale);
    // Nothing can touch it any more (order pieces and received pieces).
    void clearActionBox();

    int32_t colourIndex = 0;
    int32_t shape = 0;
    float spin = 0.0f;
    float velocityX = 0.0f;
    float velocityY = 0.0f;
};

// A dish of the current stage: shows its order piece and, once served, the piece it received; writes its
// value beside itself in the order's colour.
class CMapEntity_Miska : public CMapEntity_Game {
public:
    static constexpr uint16_t kTypeId = 319;
    CMapEntity_Miska(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Miska(const CMapEntity_Miska& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
    void drawOverlay(KGraphic* graphic) override;

    // The piece it asks for (its first piece), or nullptr.
    CMapEntity_DNA* order() const;

    // Pieces received: 0 or 1.
    int32_t count = 0;
    // Money the dish adds to a completed strand.
    int32_t value = 0;
};

// Holds the dishes of the current stage at fixed slots; its controller records the completed strands.
class CMapEntity_MiskaSet : public CMapEntity_Game {
public:
    static constexpr uint16_t kTypeId = 355;
    CMapEntity_MiskaSet(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_MiskaSet(const CMapEntity_MiskaSet& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

// Invisible; its controller sets out the stages and keeps the field filled with pieces.
class CMapEntity_DNAGenerator : public CMapEntity_Game {
public:
    static constexpr uint16_t kTypeId = 312;
    CMapEntity_DNAGenerator(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_DNAGenerator(const CMapEntity_DNAGenerator& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

class CDNAGeneratorController : public CEntityController {
public:
    using CEntityController::CEntityController;
    std::unique_ptr<CEntityController> clone() const override;
    // The first stage and 70 pieces.
    void init() override;

    // Empties the order list and sets out a stage of as many dishes as the lab level says (at most 4), each
    // with an order different from the others; the lab level then rises by one.
    void buildStage();
    // A new piece at (x, y) (-1: a random place in the field), its colour and shape drawn at random but
    // with a 1-in-7 chance per order of being that order.
    void spawn(int32_t x, int32_t y);

    // The generator of the level (the first one), or nullptr.
    static CDNAGeneratorController* of(CMapEntitiesCollection* entities);

    int32_t labLevel = 1;
    // The order pieces of the current stage, in dish order.
    std::vector<EntityRef<CMapEntity_DNA>> orders;
};

// A piece in the field: drifts, bounces off the band's sides, leaves at the top or bottom (a new piece
// comes in at the other edge), is picked up by the cursor and dropped on a dish.
class CDNAController : public CEntityController {
public:
    using CEntityController::CEntityController;
    std::unique_ptr<CEntityController> clone() const override;
    void init() override;
    void handleEvent(const InputEventRecord& event) override;
    void update() override;

private:
    void drop(CMapEntity_DNA& piece, CMapEntity* cursor);

    int32_t mouseX = 0;
    int32_t mouseY = 0;
    bool hover = false;
};

// A dish: pulses while the lab cursor is over it and it is still empty.
class CMiskaController : public CEntityController {
public:
    using CEntityController::CEntityController;
    std::unique_ptr<CEntityController> clone() const override;
    void init() override;
    void handleEvent(const InputEventRecord& event) override;
    void update() override;

    // Starts the dish's pulse again (a completed stage).
    void pulse();

private:
    int32_t mouseX = 0;
    int32_t mouseY = 0;
    // Set from the start, so a new dish pulses once as it appears.
    bool hover = true;
};

struct SStrand {
    int32_t value = 0;
    int32_t dishes = 0;
    bool operator==(const SStrand&) const = default;
};

// Records a stage whose dishes are all served, fades its dishes out and has the generator set out the next.
class CMiskaSetController : public CEntityController {
public:
    using CEntityController::CEntityController;
    std::unique_ptr<CEntityController> clone() const override;
    void init() override;
    void handleEvent(const InputEventRecord& event) override;
    void update() override;

    // The completed stages in order: what the grant pays.
    const std::vector<SStrand>& strands() const { return strandList; }

private:
    bool stageCompleted = false;
    std::vector<SStrand> strandList;
    int32_t mouseX = 0;
    int32_t mouseY = 0;
};
