/*
 * Builds the panel that lists the profiles and carries out what its buttons and name box ask for.
 * Copying the panel creates the profile buttons and gives each its list position; pressing one
 * adds the name box and the reset button, makes that profile active and rebuilds the main menu.
 * The name box then carries the position on, to the rename on Enter and to the reset that the
 * question window confirms. Captions are set only while the panel is copied, so rename and reset
 * both end by closing and reopening it.
 */
#include "ProfilesMenu.h"

#include "MenuSupport.h"

#include <core/GameContext.h>
#include <core/Profiles.h>
#include <engine/EntitiesCollection.h>
#include <engine/MapEntitiesFactory.h>

namespace {
constexpr uint16_t kMainMenu = 218;
// This and the next two numbers repeat the kTypeId values of the panels in OptionsMenus.h and must
// follow them.
constexpr uint16_t kOptionsPanel = 223;
constexpr uint16_t kVideoPanel = 228;
constexpr uint16_t kSoundPanel = 233;
constexpr uint16_t kHeroChoice = 300;

// The text also serves to find the label again: removeEditing() compares against it because the
// label is a plain text box without a type id of its own.
const char* const kNameLabel = "Change name to:";

// Can be null, as when there is no game context, so the result is checked before use and fetched
// anew by each caller.
CProfileManager* profiles() {
    return gameContext ? gameContext->profileManager() : nullptr;
}

// A position the list really holds: a list damaged on disk may be shorter than the buttons shown.
bool holdsPosition(const CProfileManager* manager, int32_t position) {
    // The null test comes first, so the result of profiles() can be passed in unchecked. With
    // three names, positions 0 to 2 pass, while 3 and the default -1 of a button or name box fail.
    return manager && position >= 0 && static_cast<size_t>(position) < manager->names.size();
}

// The result of closePanel() is ignored, so the panel is opened whether or not one stood before.
// The profiles panel is reopened at the same 340, 53 that CHANGE PLAYER uses, so it does not jump.
void reopenPanel(CMapEntitiesCollection& entities, uint16_t typeId, const char* name, float x, float y) {
    menu::closePanel(entities, typeId);
    menu::openPanel(entities, name, x, y);
}

// Contained and in the level, then moved together with what it holds (its magnets).
CMapEntity* addMovedChild(CMapEntity& panel, const char* name, float x, float y) {
    // The unique_ptr gives up ownership here and the raw pointer goes to the panel, so neither
    // this function nor its caller may delete the child.
    CMapEntity* child = CMapEntitiesFactory::getInstance()->createEntity(name).release();
    panel.addEntity(child, true, true);
    child->setRelativeX(x, true);
    child->setRelativeY(y, true);
    return child;
}

// Accepts null so that a failed panel lookup can be passed straight in. Null also comes back when
// the panel holds no name box, which is the case until a profile's button is pressed.
CMapEntity_MenuInputboxName* nameBoxOf(CMapEntity* panel) {
    if (!panel) return nullptr;
    return dynamic_cast<CMapEntity_MenuInputboxName*>(
        panel->findChildByTypeId(CMapEntity_MenuInputboxName::kTypeId));
}

// What an earlier press of a profile's button added to the panel.
void removeEditing(CMapEntity& panel) {
    // The loop counts on setDead() leaving the content list as it is; erasing a child here would
    // shift the next one into its index and skip it.
    for (size_t i = 1; i < panel.contentCount(); ++i) {
        CMapEntity* child = panel.contentAt(i);
        const auto* label = dynamic_cast<const CMapEntity_TextBox*>(child);
        if (child->typeId() == CMapEntity_MenuInputboxName::kTypeId ||
            child->typeId() == CMapEntity_MenuButtonResetProfile::kTypeId ||
            (label && label->text() == kNameLabel))
            child->setDead(true);
    }
}
} // namespace

// The panel.

CMapEntity_ProfilesMenu::CMapEntity_ProfilesMenu(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath,
                      {.typeId = kTypeId, .name = "PROFILESMENU", .sprite = "UPGRADESESIT", .depth = 5}) {}

// clone() goes through this constructor, so the list is read afresh for each copy, while the plain
// constructor adds no buttons. Without a profile manager the panel gets just its close box.
CMapEntity_ProfilesMenu::CMapEntity_ProfilesMenu(const CMapEntity_ProfilesMenu& source)
    : CMapEntity_Game(source) {
    if (const CProfileManager* manager = profiles()) {
        // The cap keeps the buttons above the editing controls: the sixth stands at 74 + 50 * 5 =
        // 324, while a seventh would stand at 374 and run into the label placed at 382.
        const size_t count = std::min(manager->names.size(), CProfileManager::kMaxProfiles);
        for (size_t i = 0; i < count; ++i) {
            // The cast is unchecked and relies on this entity name producing a
            // CMapEntity_MenuButtonProfile.
            auto* button = static_cast<CMapEntity_MenuButtonProfile*>(
                menu::addChild(*this, "MENUBUTTONPROFILE", 45, 74 + 50 * static_cast<float>(i)));
            button->setCaption(manager->names[i]);
            button->profilePosition = static_cast<int32_t>(i);
        }
    }
    menu::addChild(*this, "MENUCLOSE", 272, 10);
}

std::unique_ptr<CMapEntity> CMapEntity_ProfilesMenu::clone() const {
    return std::make_unique<CMapEntity_ProfilesMenu>(*this);
}

void CMapEntity_ProfilesMenu::drawOverlay(KGraphic*) {
    menu::drawPanelTitle(*this, "PLAYERS");
}

// Buttons and the name box.

CMapEntity_MenuButtonProfiles::CMapEntity_MenuButtonProfiles(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_MenuButton(x, y, blocksPath, {.typeId = kTypeId, .name = "MENUBUTTONPROFILES"}) {}

CMapEntity_MenuButtonProfiles::CMapEntity_MenuButtonProfiles(const CMapEntity_MenuButtonProfiles& source)
    : CMapEntity_MenuButton(source) {
    setCaption("CHANGE PLAYER");
}

std::unique_ptr<CMapEntity> CMapEntity_MenuButtonProfiles::clone() const {
    return std::make_unique<CMapEntity_MenuButtonProfiles>(*this);
}

CMapEntity_MenuButtonProfile::CMapEntity_MenuButtonProfile(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_MenuButton(x, y, blocksPath, {.typeId = kTypeId, .name = "MENUBUTTONPROFILE"}) {}

// The caption set here is a placeholder that the panel replaces with the profile's name. The
// position is copied, so a clone of an unassigned button still has -1 and its press does nothing.
CMapEntity_MenuButtonProfile::CMapEntity_MenuButtonProfile(const CMapEntity_MenuButtonProfile& source)
    : CMapEntity_MenuButton(source), profilePosition(source.profilePosition) {
    setCaption("Profile");
}

std::unique_ptr<CMapEntity> CMapEntity_MenuButtonProfile::clone() const {
    return std::make_unique<CMapEntity_MenuButtonProfile>(*this);
}

CMapEntity_MenuButtonResetProfile::CMapEntity_MenuButtonResetProfile(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_MenuButton(x, y, blocksPath, {.typeId = kTypeId, .name = "MENUBUTTONRESETPROFILE"}) {}

CMapEntity_MenuButtonResetProfile::CMapEntity_MenuButtonResetProfile(
    const CMapEntity_MenuButtonResetProfile& source)
    : CMapEntity_MenuButton(source) {
    setCaption("RESET PROFILE");
}

std::unique_ptr<CMapEntity> CMapEntity_MenuButtonResetProfile::clone() const {
    return std::make_unique<CMapEntity_MenuButtonResetProfile>(*this);
}

// The base class is initialised before storedName, so text_ is ready to be read here and Escape
// has a valid text to restore even before beginEditing() is called.
CMapEntity_MenuInputboxName::CMapEntity_MenuInputboxName(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_MenuInputbox(x, y, blocksPath, {.typeId = kTypeId, .name = "MENUINPUTBOXNAME"}),
      storedName(text_) {}

std::unique_ptr<CMapEntity> CMapEntity_MenuInputboxName::clone() const {
    return std::make_unique<CMapEntity_MenuInputboxName>(*this);
}

// The name is copied into storedName, so typing changes only the shown text. The position stays
// with the box for both the rename and the reset.
void CMapEntity_MenuInputboxName::beginEditing(int32_t position, const std::string& name) {
    profilePosition = position;
    storedName = name;
    setText(name);
}

// Controllers.

#define PLUMORA_CLONE(CLASS)                                                                                 \
    std::unique_ptr<CEntityController> CLASS::clone() const {                                                \
        return std::make_unique<CLASS>(*this);                                                               \
    }

// Each clone() copies its own class, so the copy keeps the overrides that a copy of the base type
// would lose.
PLUMORA_CLONE(CMenuButtonProfilesController)
PLUMORA_CLONE(CMenuButtonProfileController)
PLUMORA_CLONE(CMenuButtonResetProfileController)
PLUMORA_CLONE(CMenuInputboxNameController)
PLUMORA_CLONE(CMenuQuestionWindowRemProfileController)

#undef PLUMORA_CLONE

void CMenuButtonProfilesController::onPress() {
    CMapEntitiesCollection* entities = collection();
    if (!entities) return;
    // Runs before the test for an open profiles panel, so these four are closed even when the
    // press only closes that one.
    for (uint16_t other : {kHeroChoice, kSoundPanel, kVideoPanel, kOptionsPanel})
        menu::closePanel(*entities, other);
    // A second press closes the panel.
    if (menu::closePanel(*entities, CMapEntity_ProfilesMenu::kTypeId)) return;
    menu::openPanel(*entities, "PROFILESMENU", 340, 53);
}

// Everything is checked before anything changes, so a press that cannot be carried out leaves the
// panel and the active profile as they were.
void CMenuButtonProfileController::onPress() {
    auto* button = dynamic_cast<CMapEntity_MenuButtonProfile*>(entity());
    CMapEntitiesCollection* entities = collection();
    CProfileManager* manager = profiles();
    if (!button || !entities) return;
    CMapEntity* panel = button->container();
    const int32_t position = button->profilePosition;
    // A button whose position the list no longer holds does nothing rather than end the game.
    if (!panel || !holdsPosition(manager, position)) return;

    // Must come before the new controls are added: it matches by type id and label text and would
    // mark those dead as well. Without it each press would stack another set on the last.
    removeEditing(*panel);
    auto* label = static_cast<CMapEntity_TextBox*>(menu::addChild(*panel, "TEXTBOX", 24, 382));
    label->setText(kNameLabel);
    label->setFont("gamefont");
    auto* box = static_cast<CMapEntity_MenuInputboxName*>(addMovedChild(*panel, "MENUINPUTBOXNAME", 45, 400));
    addMovedChild(*panel, "MENUBUTTONRESETPROFILE", 45, 450);

    // The profile has to be active before the main menu is reopened, because the menu is built for
    // whichever profile is active at that moment.
    manager->setActiveProfileAt(position);
    // The main menu is rebuilt for the active profile: its greeting, and CONTINUE GAME only with a save.
    reopenPanel(*entities, kMainMenu, "MAINMENU", 0, 140);
    // The index was checked at the top, so this holds only while activating a profile and
    // rebuilding the menu leave the list no shorter. Pressing the second button hands the box
    // position 1 and names[1].
    box->beginEditing(position, manager->names[static_cast<size_t>(position)]);
}

// Passes no position on: when the question is answered with Yes, its controller reads the position
// from the name box in the profiles panel.
void CMenuButtonResetProfileController::onPress() {
    if (CMapEntitiesCollection* entities = collection())
        menu::openModal(*entities, "MENUQUESTIONWINDOWREMPROFILE", 250, 200);
}

void CMenuInputboxNameController::onCancel() {
    if (auto* box = dynamic_cast<CMapEntity_MenuInputboxName*>(entity())) box->setText(box->storedName);
}

// The tests run from the text to the list: empty, taken, then position. Only a name that passes
// all three reaches the rename.
void CMenuInputboxNameController::onAccept() {
    auto* box = dynamic_cast<CMapEntity_MenuInputboxName*>(entity());
    CMapEntitiesCollection* entities = collection();
    CProfileManager* manager = profiles();
    if (!box || !entities || !manager) return;
    const std::string name = box->text();
    // An empty name would be dropped when the list is read back, and the last profile would then match
    // none: the game could not start again.
    if (name.empty()) {
        onCancel();
        return;
    }
    // Every name counts, the profile's own included.
    if (manager->isNameTaken(name)) {
        // Pressing Enter on an unchanged name also ends here, since that name is in the list. The
        // stored name is put back before the message opens.
        box->setText(box->storedName);
        auto* message = static_cast<CMapEntity_MenuMessageWindow*>(
            menu::openModal(*entities, "MENUMESSAGEWINDOW", 261, 200));
        message->setText("This name already exists,| please pick another.");
        return;
    }
    // If the list no longer holds the position, nothing is renamed and the typed text stays in the
    // box.
    if (!holdsPosition(manager, box->profilePosition)) return;
    manager->renameProfileAt(box->profilePosition, name);
    // The fresh panel shows the new caption and has no editing controls, as its copy constructor
    // adds only the profile buttons and the close box. The box belongs to the old panel, so it
    // must not be used after this.
    reopenPanel(*entities, CMapEntity_ProfilesMenu::kTypeId, "PROFILESMENU", 340, 53);
}

// If the panel, its name box or the position is gone, the reset is skipped, but both panels are
// still rebuilt and the question window still goes.
void CMenuQuestionWindowRemProfileController::onPress() {
    CMapEntitiesCollection* entities = collection();
    if (!entities) return;
    CProfileManager* manager = profiles();
    if (const CMapEntity_MenuInputboxName* box =
            nameBoxOf(entities->findByTypeId(CMapEntity_ProfilesMenu::kTypeId)))
        if (holdsPosition(manager, box->profilePosition)) manager->resetProfileAt(box->profilePosition);
    reopenPanel(*entities, kMainMenu, "MAINMENU", 0, 140);
    entities->activateAll();
    reopenPanel(*entities, CMapEntity_ProfilesMenu::kTypeId, "PROFILESMENU", 340, 53);
    // Comes last because it removes the entity this controller belongs to.
    removeEntity();
}
