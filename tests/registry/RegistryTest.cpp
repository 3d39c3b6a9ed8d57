// The start-up registries: every row in the fixed order, built as its row says, and the cursor rows.
#include "support/Harness.h"

#include <KPaths.h>
#include <app/GameApp.h>
#include <engine/EntityController.h>
#include <engine/MapEntitiesFactory.h>
#include <engine/MapEntity.h>
#include <engine/Sprite.h>
#include <equipment/EventProps.h>
#include <equipment/Kurzor.h>
#include <equipment/KurzorController.h>
#include <registry/ControllerTemplates.h>
#include <registry/Prototypes.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>

namespace {

// Gives the name an entity is expected to carry for its table row: "Kurzor" becomes "KURZOR". The
// cast to unsigned char keeps toupper defined for characters with a negative char value.
std::string upper(std::string_view row) {
    std::string name(row);
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

class Registry : public testing::Test {
protected:
    // Runs once before the suite's first test. The collection is global to the process, so one
    // that another suite already loaded is kept; a replay run deletes it and sets it to null, and
    // then it is loaded anew here.
    static void SetUpTestSuite() {
        if (!spriteCollection) {
            spriteCollection = new TSSpriteCollection("kolekce");
            spriteCollection->loadXml(KPaths::makeFilePath("data\\gfx\\sprites.xml"));
        }
    }
};

} // namespace

TEST_F(Registry, PrototypeTableHoldsEveryRowOnceWithItsBlocksPathFlag) {
    const auto order = prototypeOrder();
    EXPECT_EQ(order.size(), 395u);
    // The set drops duplicates, so equal sizes mean that no row is listed twice.
    EXPECT_EQ(std::set<std::string_view>(order.begin(), order.end()).size(), order.size());
    EXPECT_EQ(order.front(), "Kurzor");
    EXPECT_EQ(order.back(), "Comic");
    const size_t blocking = std::count_if(order.begin(), order.end(), prototypeBlocksPath);
    EXPECT_EQ(blocking, 36u);
    // A class added under a misspelt row would never be registered.
    const size_t built = std::count_if(order.begin(), order.end(), prototypeBuilt);
    EXPECT_EQ(built, builtPrototypeCount());
}

TEST_F(Registry, EveryBuiltPrototypeIsNamedAfterItsRowAndCarriesItsFlag) {
    // Rows whose prototype is expected to have an empty name instead of its row in capitals.
    const std::set<std::string_view> unnamed = {"PostelClass", "PacientClass", "Particle", "GaucClass",
                                                "MenuButton"};
    // Copies build their contents by name through the factory.
    CMapEntitiesFactory* factory = CMapEntitiesFactory::getInstance();
    // The instance is shared by the whole process, so the prototypes are registered only while it
    // holds none.
    if (factory->prototypeCount() == 0) registerPrototypes(*factory);
    for (std::string_view row : prototypeOrder()) {
        std::unique_ptr<CMapEntity> prototype = buildPrototype(row);
        // Rows without a built class give null here; the test above compares how many are built.
        if (!prototype) continue;
        SCOPED_TRACE(std::string(row));
        EXPECT_EQ(prototype->name(), unnamed.count(row) ? std::string() : upper(row));
        EXPECT_EQ(prototype->blocksPath(), prototypeBlocksPath(row));
        // A clone is of the same class: a class that forgot its clone gives its base. The bare patient
        // base is never copied: a copy takes its head by its own name.
        if (row == "PacientClass") continue;
        // The base bed is never copied: its copy would build parts named after its empty name.
        if (row == "PostelClass") continue;
        std::unique_ptr<CMapEntity> copy = prototype->clone();
        // typeid of a dereferenced pointer to a polymorphic class gives the object's real class,
        // so a copy cut down to its base shows up even though both pointers have the same type.
        EXPECT_EQ(typeid(*copy), typeid(*prototype));
    }
}

TEST_F(Registry, FactoryGetsEveryBuiltRowAndCreatesCursorsAndMonkeys) {
    // A local factory starts apart from the shared instance, so the count below comes from this
    // one registration.
    CMapEntitiesFactory factory;
    registerPrototypes(factory);
    EXPECT_EQ(factory.prototypeCount(), builtPrototypeCount());

    std::unique_ptr<CMapEntity> cursor = factory.createEntity("KURZOR");
    // ASSERT ends the test on a wrong class or a null pointer, before the lines below dereference
    // it.
    ASSERT_NE(dynamic_cast<CMapEntity_Kurzor*>(cursor.get()), nullptr);
    EXPECT_FALSE(cursor->blocksPath());
    EXPECT_EQ(cursor->typeId(), 0);
    EXPECT_EQ(cursor->kind(), 32);
    EXPECT_EQ(cursor->depth(), 10);
    // The cursor keeps working while panels pause the game.
    EXPECT_FALSE(cursor->isPaused());

    std::unique_ptr<CMapEntity> mapCursor = factory.createEntity("KURZOR2");
    ASSERT_NE(dynamic_cast<CMapEntity_Kurzor2*>(mapCursor.get()), nullptr);
    EXPECT_EQ(mapCursor->typeId(), 320);
    EXPECT_EQ(mapCursor->kind(), 32);

    std::unique_ptr<CMapEntity> monkey = factory.createEntity("OPICKA");
    auto* opicka = dynamic_cast<CMapEntity_Opicka*>(monkey.get());
    ASSERT_NE(opicka, nullptr);
    EXPECT_EQ(opicka->typeId(), 214);
    EXPECT_EQ(opicka->depth(), 2);
    EXPECT_EQ(opicka->monkeyState, 0);
    // 3 differs from the initial 0 checked above, so a clone that merely builds a fresh monkey
    // would fail.
    opicka->monkeyState = 3;
    std::unique_ptr<CMapEntity> second = opicka->clone();
    EXPECT_EQ(static_cast<CMapEntity_Opicka*>(second.get())->monkeyState, 3);
}

TEST_F(Registry, ControllerTemplatesComeInTheFixedOrderUnderTheirNames) {
    const auto order = controllerTemplateOrder();
    EXPECT_EQ(order.size(), 229u);
    EXPECT_EQ(std::set<std::string_view>(order.begin(), order.end()).size(), order.size());
    EXPECT_EQ(order.front(), "PLAYERMENU");
    EXPECT_EQ(order.back(), "VANTORLOGO");
    const size_t built = std::count_if(order.begin(), order.end(), controllerTemplateBuilt);
    EXPECT_EQ(built, builtControllerTemplateCount());

    // Declared before the list, so it is destroyed after it: the controllers hold a pointer to
    // this app.
    CGameApp app;
    CControllerList templates;
    registerControllerTemplates(templates, &app);
    ASSERT_EQ(templates.size(), builtControllerTemplateCount());
    // Index into the registered templates, which advances only for built names. If the second name
    // of the order were not built, the third would be expected at index 1.
    size_t next = 0;
    for (std::string_view name : order) {
        if (!controllerTemplateBuilt(name)) continue;
        SCOPED_TRACE(std::string(name));
        CEntityController* controller = templates.at(next++);
        EXPECT_EQ(controller->name(), name);
        // A template belongs to no entity yet, but already knows its game.
        EXPECT_EQ(controller->entity(), nullptr);
        EXPECT_EQ(controller->game(), &app);
    }
    EXPECT_NE(dynamic_cast<CKurzorController*>(templates.findByName("KURZOR")), nullptr);
    EXPECT_NE(dynamic_cast<CKurzor2Controller*>(templates.findByName("KURZOR2")), nullptr);
}
