#pragma once
#include <cstdint>
#include <string>

class CGameContext;
class CMapEntitiesCollection;
class CMapEntity;
class CMapEntity_Game;
class CMapEntity_Kurzor;
class CMapEntity_PostelClass;

// What the small ward-life controllers (visitors, the monkey, the repairman, the band) share.
namespace wardlife {

constexpr uint16_t kCursorKind = 32;
constexpr uint16_t kBedKind = 13;
constexpr uint16_t kPatientKind = 15;

// A new entity of that name at (x, y), added to the level; nullptr when the game has no such entity.
CMapEntity* spawn(CMapEntitiesCollection* collection, const std::string& name, float x, float y);
// A "BONUSTEXT" in the floating-amount colour, added to the level.
CMapEntity* spawnBonusText(CMapEntitiesCollection* collection, float x, float y, const std::string& text);
void play(const CGameContext* game, const std::string& key);
// The first entity of that kind, or nullptr.
CMapEntity* firstOfKind(const CMapEntitiesCollection* collection, uint16_t kind);
// The entity sits in one of the doctor's hands.
bool inDoctorsHand(const CMapEntity* entity);
// Every patient of the level gains that mood (unless the game is paused) and its hearts follow.
void cheerAllPatients(const CMapEntitiesCollection* collection, float delta);

// The drag gesture of the ward's visitors and the repairman: picked up when the cursor touches the entity,
// the left button is down and the cursor holds nothing; it follows the mouse (its action box centred, 30
// pixels lower) while the button is down; the button going up drops it.
enum class DragStep { None, Following, Dropped };
DragStep drag(CMapEntity_Game& entity, CMapEntity_Kurzor* cursor, bool cursorTouches, int32_t mouseX,
              int32_t mouseY);

} // namespace wardlife
