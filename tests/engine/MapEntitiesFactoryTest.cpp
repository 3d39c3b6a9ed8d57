/*
 * Tests how the entity factory copies its registered prototypes and how a variables file tunes
 * them. All tests but the last build an EntityWorld, which puts prototypes such as TBED into the
 * singleton factory and can be given a variables file whose records apply at registration. Clones
 * are then compared with the prototype and with each other, so state shared by mistake shows up as
 * a change in the wrong object. The last test works on the bare factory and replaces the singleton
 * itself.
 */
#include "EntityTestSupport.h"

using namespace engine_test;
using testing_support::expectFatal;
using testing_support::TempDir;

namespace {

std::string variablesFixture() {
    return testing_support::testDataDir() + "/engine/variables.xml";
}

TEST(FactoryTest, ClonesByNameAndTypeIdAreIndependentCopiesWithChildrenOfTheirOwn) {
    EntityWorld world;
    // Declared after the world, so it is destroyed first, while the prototypes still exist. While
    // it lives, children built by name are listed in it.
    TestLevel level;
    auto* factory = CMapEntitiesFactory::getInstance();
    CMapEntity* prototype = factory->findPrototype("TBED");
    // The prototype gets an alpha of its own before the cloning, so the -1 expected below proves
    // that clones do not take it over.
    prototype->setAlpha(0.5f, false);

    auto byName = factory->createEntity("TBED");
    auto byType = factory->createEntityByTypeId(kBedType);
    for (CMapEntity* e : {byName.get(), byType.get()}) {
        auto* bed = dynamic_cast<TestBed*>(e);
        ASSERT_NE(bed, nullptr) << "the prototype's class";
        EXPECT_EQ(bed->alpha(), -1.0f) << "alpha starts unset";
        EXPECT_EQ(bed->container(), nullptr);
        EXPECT_EQ(bed->controller(), nullptr);
        EXPECT_FALSE(bed->hasController());
        EXPECT_NE(bed->sprite(), prototype->sprite());
        ASSERT_NE(bed->timer, nullptr);
        // Content 0 is the entity itself, so two children make a count of 3 and the pillow is at
        // index 1.
        ASSERT_EQ(bed->contentCount(), 3u) << "itself, then the pillow and the aura built by name";
        EXPECT_EQ(bed->contentAt(1)->name(), "TPILLOW");
        EXPECT_EQ(bed->contentAt(2)->name(), "TAURA");
        EXPECT_EQ(bed->pillow.get(), bed->contentAt(1));
        EXPECT_TRUE(level.lists(bed->contentAt(1))) << "children built by name join the running level";
        EXPECT_FALSE(level.lists(bed)) << "the clone itself belongs to the caller";
        EXPECT_TRUE(treeIsConsistent(bed));
    }
    auto* a = static_cast<TestBed*>(byName.get());
    auto* b = static_cast<TestBed*>(byType.get());
    EXPECT_NE(a->pillow.get(), b->pillow.get());
    EXPECT_NE(a->timer.get(), b->timer.get());
    EXPECT_NE(&a->currentFrameset()->frameTimer(), &b->currentFrameset()->frameTimer());

    // Only the first clone is changed from here on; the second clone and the prototype must keep
    // their starting values.
    a->setFrameset("OBSAZENE");
    a->setAlpha(0.25f, true);
    a->setPosition(300, 200);
    a->label = "changed";
    EXPECT_EQ(b->currentFrameset()->name(), "FRAMESET1");
    EXPECT_EQ(b->alpha(), -1.0f);
    EXPECT_EQ(b->x(), 0);
    EXPECT_EQ(b->pillow->alpha(), -1.0f);
    EXPECT_EQ(prototype->currentFrameset()->name(), "FRAMESET1");
    EXPECT_EQ(static_cast<TestBed*>(prototype)->label, "plain");
    EXPECT_FALSE(prototype->hasContents()) << "prototypes never hold children";

    // The children go with their clone; the prototype is untouched.
    for (auto* bed : {a, b})
        for (size_t i = 1; i < bed->contentCount(); ++i)
            level.unlist(bed->contentAt(i));
    // The level had listed these children when they were built. They are unlisted before their bed
    // goes, since the list would otherwise keep entries for deleted entities. The loop starts at 1
    // because the bed itself was not listed.
    byName.reset();
    byType.reset();
    EXPECT_EQ(factory->findPrototype("TBED"), prototype);
    EXPECT_EQ(prototype->sprite()->name(), "TBED");
}

TEST(FactoryTest, UnknownNamesAndTypeIdsEndTheProgramAndTheFirstRegisteredWins) {
    EntityWorld world;
    auto* factory = CMapEntitiesFactory::getInstance();
    const size_t count = factory->prototypeCount();
    expectFatal([&] { factory->createEntity("GHOST"); }, "Entity GHOST not found in global entity object!");
    // Names are matched with their case, so "tbed" does not find TBED.
    expectFatal([&] { factory->findPrototype("tbed"); }, "Entity tbed not found in global entity object!");
    expectFatal([&] { factory->createEntityByTypeId(777); }, "Entity 777 not found in global entity object!");
    expectFatal([&] { factory->findPrototypeByTypeId(65535); },
                "Entity 65535 not found in global entity object!");
    EXPECT_EQ(factory->prototypeCount(), count);

    // The same name under a new type id: the name still finds the older prototype, while 901 finds
    // this one, so both stay registered. The next registration turns this round, with a new name
    // on a type id already in use.
    CMapEntity* second = factory->registerEntity(std::make_unique<TestThing>("TTHING", 901, 0));
    EXPECT_NE(factory->findPrototype("TTHING"), second);
    EXPECT_EQ(factory->findPrototypeByTypeId(901), second);
    factory->registerEntity(std::make_unique<TestThing>("TOTHER", kThingType, 0));
    EXPECT_EQ(factory->findPrototypeByTypeId(kThingType)->name(), "TTHING");
}

TEST(FactoryTest, EntitiesCanBeMadeWithNoLevelRunning) {
    EntityWorld world;
    auto bed = CMapEntitiesFactory::getInstance()->createEntity("TBED");
    EXPECT_EQ(bed->contentCount(), 3u) << "children are built, just not listed anywhere";
}

// ---------------------------------------------------------------------------------------------------------
// The variables file

TEST(VariablesTest, RecordsKeepEveryEntityElementAndItsAttributesInOrder) {
    EntityWorld world(variablesFixture());
    const auto& records = CMapEntitiesFactory::getInstance()->variableRecords();
    ASSERT_EQ(records.size(), 4u) << "entity elements only";
    EXPECT_EQ(records[0].entityName, "TBED");
    using Pair = std::pair<std::string, std::string>;
    // The name attribute is kept among the values as well as in entityName, and values stay raw
    // text: "3x" is not cut to 3 until it is applied.
    EXPECT_EQ(records[0].values,
              (std::vector<Pair>{{"name", "TBED"}, {"label", "tuned"}, {"uses", "3x"}, {"money", "0.035"}}));
    EXPECT_EQ(records[1].values, (std::vector<Pair>{{"name", "TTHING"}}));
    EXPECT_EQ(records[3].entityName, "NOBODY");
}

TEST(VariablesTest, PrototypesAreTunedAtRegistrationAndClonesStartTuned) {
    EntityWorld world(variablesFixture());
    auto* bed = static_cast<TestBed*>(CMapEntitiesFactory::getInstance()->findPrototype("TBED"));
    EXPECT_EQ(bed->label, "tuned") << "text";
    // The first record's "3x" sets 3, then a later TBED record overwrites it with 7.
    EXPECT_EQ(bed->uses, 7) << "integer: both records apply in file order, the later wins";
    EXPECT_EQ(bed->money, 0.035f) << "float: the nearest float; \"Money\" is another key";
    auto clone = CMapEntitiesFactory::getInstance()->createEntity("TBED");
    auto* tuned = static_cast<TestBed*>(clone.get());
    EXPECT_EQ(tuned->uses, 7);
    EXPECT_EQ(tuned->money, 0.035f);
    // A clone has no exported variables through which records could reach it, so its 7 and 0.035
    // come from copying the prototype's fields.
    EXPECT_TRUE(tuned->exportedVariables().empty()) << "copies do not export";
    EXPECT_EQ(bed->exportedVariables().size(), 3u);
}

TEST(VariablesTest, ValuesConvertLikeTheCLibraryAndUnknownNamesChangeNothing) {
    EntityWorld world;
    auto* bed = static_cast<TestBed*>(CMapEntitiesFactory::getInstance()->findPrototype("TBED"));
    // Each row sets one variable but states all three expected results, so a value that lands in
    // the wrong field is caught as well.
    struct Case {
        const char* name;
        const char* value;
        const char* label;
        int32_t uses;
        float money;
    } cases[] = {
        {"uses", "3x", "plain", 3, 2.5f},       {"uses", "  -12abc", "plain", -12, 2.5f},
        {"uses", "abc", "plain", 0, 2.5f},      {"money", "1e-2", "plain", 1, 0.01f},
        {"money", "nothing", "plain", 1, 0.0f}, {"label", " spaced text ", " spaced text ", 1, 2.5f},
        {"LABEL", "ignored", "plain", 1, 2.5f}, {"name", "TBED", "plain", 1, 2.5f},
    };
    for (const Case& c : cases) {
        // The same prototype serves every row, so the three fields go back to plain, 1 and 2.5
        // first. From there "  -12abc" skips the blanks and stops at the a, giving -12, while
        // "abc" has no digits and gives 0 rather than leaving the 1. Text is taken whole, blanks
        // included.
        bed->label = "plain";
        bed->uses = 1;
        bed->money = 2.5f;
        bed->setVariable(c.name, c.value);
        EXPECT_EQ(bed->label, c.label) << c.name << "=" << c.value;
        EXPECT_EQ(bed->uses, c.uses) << c.name << "=" << c.value;
        EXPECT_FLOAT_EQ(bed->money, c.money) << c.name << "=" << c.value;
    }
}

TEST(VariablesTest, MissingOrBrokenFilesGiveNoRecordsButABadStructureIsFatal) {
    TempDir dir;
    dir.write("broken.xml", "<variables><entity name=\"TBED\"");
    dir.write("empty.xml", "<variables/>");
    dir.write("noroot.xml", "<vars><entity name=\"TBED\"/></vars>");
    // The first entity is well formed, so this shows that one nameless entity is enough to make
    // the file fatal.
    dir.write("noname.xml", "<variables><entity name=\"TBED\"/><entity uses=\"3\"/></variables>");
    struct Case {
        const char* file;
        const char* fatal; // nullptr: no records, start-up goes on
    } cases[] = {{"absent.xml", nullptr},
                 {"broken.xml", nullptr},
                 {"empty.xml", nullptr},
                 {"noroot.xml", "variables tag not found!"},
                 {"noname.xml", "NAME not found near ENTITY tag!"}};
    for (const Case& c : cases) {
        // A new factory for each row, so records from an earlier file can't be mistaken for this
        // one's. The pointer must be fetched after the delete, as the old one is gone.
        CMapEntitiesFactory::deleteInstance();
        auto* factory = CMapEntitiesFactory::getInstance();
        if (c.fatal) {
            expectFatal([&] { factory->loadVariables(dir.file(c.file)); }, c.fatal);
        } else {
            factory->loadVariables(dir.file(c.file));
            EXPECT_TRUE(factory->variableRecords().empty()) << c.file;
        }
    }
    // A broken file that the start-up passes over still says in the log what is wrong with it.
    CMapEntitiesFactory::deleteInstance();
    {
        engine_test::LogCapture log;
        CMapEntitiesFactory::getInstance()->loadVariables(dir.file("absent.xml"));
        CMapEntitiesFactory::getInstance()->loadVariables(dir.file("broken.xml"));
        // One line for two loads: the absent file is passed over silently and only the broken one
        // is reported.
        EXPECT_EQ(log.lines(), std::vector<std::string>{dir.file("broken.xml") +
                                                        ": Error parsing Element. (line 1, column 20)"});
    }
    // Leaves no factory behind, so the next test starts with a new one.
    CMapEntitiesFactory::deleteInstance();
}

} // namespace
