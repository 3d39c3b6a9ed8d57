/*
 * Gives the menu panels and controllers their common steps: creating entities by name, opening and
 * closing windows, testing the cursor, and drawing titles. Opening a window adds it to the level's
 * collection, and a modal one also silences the rest; closing only flags it dead. The functions
 * keep no state of their own: the highlight flag belongs to the calling controller, and the font
 * is the manager's current one.
 */
#include "MenuSupport.h"

#include "MenuWidgets.h"

#include <core/BitmapFont.h>
#include <core/FontManager.h>
#include <core/GameContext.h>
#include <core/SoundManager.h>
#include <engine/EntitiesCollection.h>
#include <engine/EntityController.h>
#include <engine/MapEntitiesFactory.h>
#include <engine/MapEntity.h>

namespace menu {
namespace {
constexpr uint16_t kCursorKind = 32;
}

// Each check box gets its frameset back from its own checked value, so the order in which children
// are added does not matter to them.
CMapEntity* addChild(CMapEntity& container, const char* name, float x, float y) {
    CMapEntity* child = addChildByName(container, name, x, y);
    // Every addition hands the container's frameset down to all it holds, so the check boxes added so far
    // have just lost their "CHECKED" or "UNCHECKED".
    for (size_t i = 1; i < container.contentCount(); ++i)
        if (auto* box = dynamic_cast<CMapEntity_MenuCheckbox*>(container.contentAt(i))) box->updateFrameset();
    return child;
}

CMapEntity* openPanel(CMapEntitiesCollection& entities, const char* name, float x, float y) {
    CMapEntity* panel = CMapEntitiesFactory::getInstance()->createEntity(name).release();
    panel->setPosition(x, y);
    entities.addEntity(panel);
    return panel;
}

CMapEntity* openModal(CMapEntitiesCollection& entities, const char* name, float x, float y) {
    CMapEntity* window = openPanel(entities, name, x, y);
    // Must follow the adding, so that the window is the one entity left active. Whoever closes it
    // has to call activateAll(), since closePanel() does not wake the others.
    entities.deactivateAllExcept(window);
    return window;
}

// Reaches one panel per call: a second one with the same type id stays open.
bool closePanel(CMapEntitiesCollection& entities, uint16_t typeId) {
    CMapEntity* panel = entities.findByTypeId(typeId);
    if (!panel) return false;
    panel->setDead(true);
    return true;
}

bool cursorTouches(const CMapEntitiesCollection* entities, const CMapEntity* entity) {
    if (!entities || !entity) return false;
    CMapEntity* cursor = entities->findLastByKind(kCursorKind);
    return cursor && cursor->hasContact(entity) && entity->alpha() == 1.0f;
}

// The flag must outlive the call, one for each highlighted entity. It is set here and not cleared,
// which lets the highlight run on after the cursor leaves.
void hover(CMapEntity& entity, bool touched, uint8_t& flag) {
    if (touched) {
        flag = 1;
        entity.restartHighlight();
    }
    if (flag) entity.updateHighlight(0.1f, 0.35f, true);
}

CBitmapFont* gameFont() {
    CFontManager* fonts = gameContext ? gameContext->fontManager() : nullptr;
    if (!fonts) return nullptr;
    fonts->selectFont("gamefont");
    return fonts->currentFont();
}

void drawPanelTitle(CMapEntity& panel, const std::string& title) {
    // Stored in the panel, so the colour below gets a real alpha instead of -1.
    if (panel.alpha() == -1.0f) panel.setAlpha(1.0f, false);
    CBitmapFont* font = gameFont();
    if (!font) return;
    const int x = static_cast<int>(panel.x());
    const int y = static_cast<int>(panel.y());
    font->setColor(0.0f, 0.39f, 0.51f, panel.alpha());
    font->drawStringCentered(title, x + 96, x + 221, y + 45, 0);
    font->drawStringCentered(title, x + 97, x + 222, y + 45, 0);
    font->setColor(0, 0, 0, 1);
}

void playSound(const CEntityController& controller, const char* key) {
    if (CSoundManager* sounds = controller.game() ? controller.game()->soundManager() : nullptr)
        sounds->playSound(key);
}

} // namespace menu
