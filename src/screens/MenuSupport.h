#pragma once
#include <cstdint>
#include <string>

class CBitmapFont;
class CEntityController;
class CMapEntitiesCollection;
class CMapEntity;
class CSoundManager;

// What every menu panel and its controllers share: building children by name, the cursor test, the titles
// and the sounds.
namespace menu {

// Creates the entity by name, adds it as a contained entity (also to the level, taking over frameset
// changes) and places it at (x, y) relative to the container, not passed on to its own contents.
CMapEntity* addChild(CMapEntity& container, const char* name, float x, float y);
// Creates the entity by name, places it and appends it to the level.
CMapEntity* openPanel(CMapEntitiesCollection& entities, const char* name, float x, float y);
// openPanel, then every other top-level entity made inactive: the convention of a modal window.
CMapEntity* openModal(CMapEntitiesCollection& entities, const char* name, float x, float y);
// Flags the first entity of that type id dead; true when there was one.
bool closePanel(CMapEntitiesCollection& entities, uint16_t typeId);

// The cursor (the last entity of kind 32) touches the entity, and the entity is fully opaque.
bool cursorTouches(const CMapEntitiesCollection* entities, const CMapEntity* entity);
// The hover highlight of a button: restarted while touched, then run on.
void hover(CMapEntity& entity, bool touched, uint8_t& flag);

// "gamefont" made current; nullptr when there is no font.
CBitmapFont* gameFont();
// A panel title in teal at the panel's alpha, drawn twice a pixel apart for a bold look (an unset alpha
// becomes 1 first).
void drawPanelTitle(CMapEntity& panel, const std::string& title);

void playSound(const CEntityController& controller, const char* key);

} // namespace menu

// The constructors and clone of a menu button class that differs from the others only by its name and
// caption; the caption is set when the prototype is cloned.
#define PLUMORA_MENU_BUTTON(CLASS, NAME, CAPTION)                                                            \
    CLASS::CLASS(uint16_t x, uint16_t y, bool blocksPath)                                                    \
        : CMapEntity_MenuButton(x, y, blocksPath, {.typeId = kTypeId, .name = NAME}) {}                      \
    CLASS::CLASS(const CLASS& source) : CMapEntity_MenuButton(source) {                                      \
        setCaption(CAPTION);                                                                                 \
    }                                                                                                        \
    std::unique_ptr<CMapEntity> CLASS::clone() const {                                                       \
        return std::make_unique<CLASS>(*this);                                                               \
    }
