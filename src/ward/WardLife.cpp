/*
 * Shared helpers that create ward entities, look them up, change patients' mood and turn mouse
 * input into a drag. They keep no state of their own: new entities go into the caller's
 * collection, and a drag is remembered in the cursor's heldEntity. A controller therefore calls
 * drag again on every update and acts on the step it returns.
 */
#include "WardLife.h"

#include "PacientClass.h"

#include <KMouse.h>
#include <core/GameContext.h>
#include <core/SoundManager.h>
#include <core/Timing.h>
#include <engine/EntitiesCollection.h>
#include <engine/MapEntitiesFactory.h>
#include <engine/Sprite.h>
#include <equipment/Kurzor.h>
#include <screens/DayDisplay.h>

namespace wardlife {

CMapEntity* spawn(CMapEntitiesCollection* collection, const std::string& name, float x, float y) {
    CMapEntitiesFactory* factory = CMapEntitiesFactory::getInstance();
    // Asking for the prototype first turns an unknown name into nullptr before createEntity is
    // reached.
    if (!collection || !factory->hasPrototype(name)) return nullptr;
    std::unique_ptr<CMapEntity> created = factory->createEntity(name);
    created->setPosition(x, y);
    CMapEntity* raw = created.release();
    // The unique_ptr has let go by now, so the pointer returned is for use, not for deleting.
    collection->addEntity(raw);
    return raw;
}

CMapEntity* spawnBonusText(CMapEntitiesCollection* collection, float x, float y, const std::string& text) {
    CMapEntity* created = spawn(collection, "BONUSTEXT", x, y);
    if (auto* bonus = dynamic_cast<CMapEntity_BonusText*>(created)) {
        bonus->setText(text);
        bonus->red = 0.8f;
        bonus->green = 0.15f;
        bonus->blue = 0.5f;
    }
    return created;
}

void play(const CGameContext* game, const std::string& key) {
    if (game && game->soundManager()) game->soundManager()->playSound(key);
}

CMapEntity* firstOfKind(const CMapEntitiesCollection* collection, uint16_t kind) {
    if (!collection) return nullptr;
    for (CMapEntity* e : collection->entities())
        if (e && e->kind() == kind) return e;
    return nullptr;
}

bool inDoctorsHand(const CMapEntity* entity) {
    const CMapEntity* holder = entity ? entity->container() : nullptr;
    return holder && (holder->typeId() == 600 || holder->typeId() == 601);
}

void cheerAllPatients(const CMapEntitiesCollection* collection, float delta) {
    if (!collection || CGlobals::getInstance()->paused) return;
    for (CMapEntity* e : collection->entities())
        if (auto* p = dynamic_cast<CMapEntity_PacientClass*>(e); p && p->kind() == kPatientKind) {
            p->changeMood(delta);
            p->updateHearts();
        }
}

DragStep drag(CMapEntity_Game& entity, CMapEntity_Kurzor* cursor, bool cursorTouches, int32_t mouseX,
              int32_t mouseY) {
    if (!cursor) return DragStep::None;
    const bool down = KMouse::isLeftButtonDown();
    if (cursorTouches && down && !cursor->heldEntity) cursor->heldEntity = &entity;
    // Touch matters just for the pick-up; once held, the entity follows even a cursor that has
    // outrun it.
    if (cursor->heldEntity.get() != &entity) return DragStep::None;
    if (!down) {
        // Emptying the hand makes Dropped a one-time result: the next call returns None.
        cursor->heldEntity.reset();
        return DragStep::Dropped;
    }
    FrameBox box;
    if (TSFrame* frame = entity.currentFrame()) box = frame->actionBox();
    // With a box 40 wide at x 10 and the mouse at 300, x becomes 270, so the box spans 280 to 320.
    entity.setPosition(static_cast<float>(mouseX - box.width / 2 - box.x),
                       static_cast<float>(mouseY - box.height / 2 - box.y + 30));
    entity.setDragged(true);
    cursor->setFrameAt(1, CFakeTime::getInstance()->ms);
    return DragStep::Following;
}

} // namespace wardlife
