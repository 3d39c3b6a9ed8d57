/*
 * Tests the tree that map entities form when they contain one another: adding, finding, handing
 * over, dropping and deleting contents, and who owns an entity meanwhile. The fixture creates
 * entities through a level that lists them, and an entity counts itself as content 0, so its items
 * start at index 1. An entity can be listed and contained at once; the list owns it only while it
 * has no container, which is why tests unlist an entity before deleting it by another way.
 * EntityRef handles read as none once their entity is deleted and so show what was destroyed.
 */
#include "EntityTestSupport.h"

#include <core/Timing.h>

using namespace engine_test;

namespace {

// Each test gets a fresh fixture. The world is declared before the level, so the level and its
// entities are destroyed while the prototypes still exist.
struct ContainmentTest : testing::Test {
    EntityWorld world;
    TestLevel level;

    // The entity comes back already listed in the level and with no container, so the level owns
    // it until a test puts it into something.
    CMapEntity* make(const std::string& name, float x = 0, float y = 0) {
        CMapEntity* e = level.create(name);
        e->setPosition(x, y);
        return e;
    }
    // A top-level entity that is a plain container (capacity as given) holding n items.
    CMapEntity* holder(uint16_t capacity, int items, float x = 0, float y = 0) {
        CMapEntity* h = make("TTHING", x, y);
        h->setCapacity(capacity);
        for (int i = 0; i < items; ++i)
            h->addEntity(make("TITEM"), false, true);
        return h;
    }
};

TEST_F(ContainmentTest, AddLinksBothSidesPlacesAndDeepensTheWholeSubtree) {
    CMapEntity* bed = make("TTHING", 100, 200);
    bed->setDepth(4, false);
    CMapEntity* tray = make("TTHING");
    CMapEntity* cup = make("TITEM");
    tray->addEntity(cup, false, true);
    // The offsets are set while the tray is still top-level, and take effect when it is added: 100
    // + 10 = 110 and 200 - 5 = 195. The cup has no offset, so it lands on the tray's position.
    tray->setRelativeX(10, false);
    tray->setRelativeY(-5, false);
    // Putting the cup on the tray was an add too, so the flag is cleared here; a true afterwards
    // can come only from adding the tray to the bed.
    CGlobals::getInstance()->bindingPending = false;

    bed->addEntity(tray, false, true);
    EXPECT_TRUE(CGlobals::getInstance()->bindingPending);
    EXPECT_EQ(tray->container(), bed);
    EXPECT_EQ(cup->container(), tray);
    EXPECT_EQ(cup->root(), bed) << "the root is the topmost container";
    EXPECT_EQ(tray->root(), bed);
    // A top-level entity has no root at all, rather than being its own root.
    EXPECT_EQ(bed->root(), nullptr);
    // Depth counts up from the container: the bed's 4 gives the tray 5 and the cup 6.
    EXPECT_EQ(tray->depth(), 5);
    EXPECT_EQ(cup->depth(), 6) << "grandchildren get + 2";
    EXPECT_EQ(tray->x(), 110);
    EXPECT_EQ(tray->y(), 195);
    EXPECT_EQ(cup->x(), 110) << "the whole subtree follows";
    EXPECT_TRUE(treeIsConsistent(bed));
    EXPECT_EQ(bed->contentAt(0), bed);
    EXPECT_EQ(bed->contentAt(1), tray);
}

TEST_F(ContainmentTest, AddToLevelListsTheEntityAndSpawnChildPutsItOnTheContainer) {
    CMapEntity* bed = make("TTHING", 40, 60);
    bed->setDepth(2, false);
    auto fresh = CMapEntitiesFactory::getInstance()->createEntity("TITEM");
    CMapEntity* item = fresh.get();
    // The factory's clone belongs to the caller, so release() hands it over. The second argument
    // is true here, which also lists the entity in the level; the other adds pass false because
    // make() has listed theirs already.
    bed->addEntity(fresh.release(), true, true);
    EXPECT_TRUE(level.lists(item));

    // One call creates the child by name, lists it and adds it, so with no offset it stands at the
    // bed's 40, 60 and one deeper, at 2 + 1 = 3.
    CMapEntity* child = bed->spawnChild("TPILLOW");
    EXPECT_TRUE(level.lists(child));
    EXPECT_EQ(child->container(), bed);
    EXPECT_EQ(child->x(), 40);
    EXPECT_EQ(child->y(), 60);
    EXPECT_EQ(child->depth(), 3);
    EXPECT_TRUE(treeIsConsistent(bed));
}

TEST_F(ContainmentTest, AddingAnEntityThatSitsElsewhereMovesItInsteadOfSharingIt) {
    CMapEntity* a = holder(10, 1);
    CMapEntity* b = holder(10, 0);
    CMapEntity* item = a->contentAt(1);
    // The item is still in a when it is added to b. It must leave a's contents in the same call,
    // since two containers holding it would both delete it.
    b->addEntity(item, false, true);
    EXPECT_FALSE(a->hasContents());
    EXPECT_EQ(item->container(), b);
    EXPECT_TRUE(treeIsConsistent(a));
    EXPECT_TRUE(treeIsConsistent(b));
}

TEST_F(ContainmentTest, CapacityCountsTheEntityItself) {
    // An entity is full once its items reach the capacity. With capacity 10, nine items make a
    // content count of 10, which still leaves room, and the tenth makes it 11. Capacity 0 is full
    // with no items, because the entity's own entry already exceeds it.
    struct Case {
        uint16_t capacity;
        int items;
        bool full;
    } cases[] = {{10, 9, false}, {10, 10, true}, {1, 0, false}, {1, 1, true}, {0, 0, true}};
    for (const Case& c : cases) {
        CMapEntity* h = holder(c.capacity, c.items);
        EXPECT_EQ(h->isFull(), c.full) << "capacity " << c.capacity << ", items " << c.items;
    }
}

TEST_F(ContainmentTest, FindsReturnTheLastMatchOrTheEntityItself) {
    CMapEntity* h = make("TTHING");
    // The entity is content 0 and so takes part in its own search, but any matching item comes
    // later and wins over it.
    EXPECT_EQ(h->findChildByTypeId(kThingType), h);
    EXPECT_EQ(h->findChildByTypeId(kItemType), nullptr);
    CMapEntity* first = make("TITEM");
    CMapEntity* second = make("TITEM");
    CMapEntity* pillow = make("TPILLOW");
    h->addEntity(first, false, true);
    h->addEntity(pillow, false, true);
    h->addEntity(second, false, true);
    // Both items match; the one added last is returned, although the pillow was added between
    // them.
    EXPECT_EQ(h->findChildByTypeId(kItemType), second);
    EXPECT_EQ(h->findChildByKind(kItemKind), second);
    EXPECT_EQ(h->findChildByKind(kPillowKind), pillow);
    EXPECT_EQ(h->findChildByKind(0), h);
    EXPECT_EQ(h->findChildByKind(kAuraKind), nullptr);
}

TEST_F(ContainmentTest, AListEntryOwnsItsEntityOnlyWhileItHasNoContainer) {
    CMapEntity* h = holder(10, 1);
    EntityRef<CMapEntity> content = h->contentAt(1);
    EntityRef<CMapEntity> lone = make("TITEM");
    ASSERT_TRUE(level.lists(content.get()));
    // Entries taken out of the list as a container's erase does: overwritten, then destroyed.
    std::erase(level.entities, content.get());
    EXPECT_TRUE(content) << "a contained entity is its container's";
    EXPECT_TRUE(treeIsConsistent(h));
    // Erasing the entry of a top-level entity deletes the entity. To take one off the list and
    // keep it alive, use unlist().
    std::erase(level.entities, lone.get());
    EXPECT_FALSE(lone) << "a top-level entity is the list's";
}

TEST_F(ContainmentTest, RemoveDeletesOnlyAContentAndDropKeepsItAlive) {
    CMapEntity* h = holder(10, 2);
    CMapEntity* stranger = make("TITEM");
    EntityRef<CMapEntity> first = h->contentAt(1);
    CMapEntity* second = h->contentAt(2);

    // Removing something that is not a content does nothing, not even for the entity's own entry
    // at index 0. dropEntity() refuses the same two cases, but returns false.
    h->removeEntity(stranger);
    h->removeEntity(h);
    EXPECT_EQ(h->contentCount(), 3u) << "neither a stranger nor the entity itself is removed";

    // removeEntity() deletes the item, so its list entry has to go first or it would refer to a
    // deleted entity.
    level.unlist(first.get());
    h->removeEntity(first.get());
    EXPECT_FALSE(first) << "deleted";
    EXPECT_EQ(h->contentCount(), 2u);
    EXPECT_TRUE(treeIsConsistent(h));

    {
        LogCapture log;
        EXPECT_FALSE(h->dropEntity(stranger));
        EXPECT_EQ(log.lines(), (std::vector<std::string>{"Trying to drop TITEM"}));
    }
    EXPECT_FALSE(h->dropEntity(h));
    // The offset is not cleared by the drop, so if the entity is later added elsewhere it would
    // stand 7 pixels off its new container.
    second->setRelativeX(7, false);
    EXPECT_TRUE(h->dropEntity(second));
    EXPECT_EQ(second->container(), nullptr);
    EXPECT_EQ(second->root(), nullptr);
    EXPECT_EQ(second->relativeX(), 7) << "a dropped entity keeps its offset";
    EXPECT_FALSE(h->hasContents());
    EXPECT_TRUE(treeIsConsistent(h));
}

// Each hand-over, as a table: the state before, the call, and what must hold after it on both sides.
TEST_F(ContainmentTest, GiveOperationsNeverLoseAnItemAndKeepBothSidesLinked) {
    enum Op { GiveEntity, GiveType, GiveTypeSwap, GiveFirst, GiveFirstToNone };
    // receiverAfter and giverAfter count items only, without the entity itself. itemIsTheGivers
    // false makes the item a stranger that neither side holds.
    struct Case {
        const char* what;
        Op op;
        uint16_t receiverCapacity;
        int receiverItems;
        int giverItems;
        bool itemIsTheGivers;
        bool result;
        int giverAfter;
        int receiverAfter;
    } cases[] = {
        {"give an item to a receiver with room", GiveEntity, 10, 0, 1, true, true, 0, 1},
        {"give to a full receiver", GiveEntity, 2, 2, 1, true, false, 1, 2},
        {"give an item the giver does not hold", GiveEntity, 10, 0, 1, false, false, 1, 0},
        {"give by type id", GiveType, 10, 0, 1, true, true, 0, 1},
        {"give by type id to a full receiver", GiveType, 1, 1, 1, true, false, 1, 1},
        // The receiver's item has the type id too: it comes back first and is taken along, then left
        // top-level in the level, since every content of that type id is taken.
        {"give by type id with swap to a full receiver", GiveTypeSwap, 1, 1, 1, true, true, 0, 1},
        {"give by a type id the giver lacks", GiveType, 10, 0, 0, true, false, 0, 0},
        {"give the first content", GiveFirst, 10, 0, 2, true, true, 1, 1},
        {"give the first content to a full receiver (not checked)", GiveFirst, 1, 1, 1, true, true, 0, 2},
        {"give the first content of an empty giver", GiveFirst, 10, 0, 0, true, false, 0, 0},
        {"give the first content to no receiver", GiveFirstToNone, 10, 0, 1, true, false, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CMapEntity* giver = holder(10, c.giverItems);
        // The receiver stands at 300 and the giver at 0, so the item's x tells whether it has
        // really moved to its new container.
        CMapEntity* receiver = holder(c.receiverCapacity, c.receiverItems, 300, 0);
        // An empty giver has no content 1, so a stranger is made then too and item is not null in
        // any row.
        CMapEntity* item = c.itemIsTheGivers && c.giverItems > 0 ? giver->contentAt(1) : make("TITEM");
        // Taken after the row's entities are made, because the level keeps growing from row to
        // row; only the hand-over itself may not change the number.
        const size_t listed = level.entities.size();

        bool result = false;
        switch (c.op) {
        case GiveEntity:
            result = giver->giveEntityTo(receiver, item, true);
            break;
        case GiveType:
            // The uint16_t argument chooses the overload that looks for contents by type id, and
            // its last argument says whether a full receiver may swap.
            result = giver->giveEntityTo(receiver, static_cast<uint16_t>(kItemType), false);
            break;
        case GiveTypeSwap:
            result = giver->giveEntityTo(receiver, static_cast<uint16_t>(kItemType), true);
            break;
        case GiveFirst:
            result = giver->giveFirstEntityTo(receiver);
            break;
        case GiveFirstToNone:
            result = giver->giveFirstEntityTo(nullptr);
            break;
        }
        EXPECT_EQ(result, c.result);
        // Content 0 is the entity itself, hence the minus 1.
        EXPECT_EQ(static_cast<int>(giver->contentCount()) - 1, c.giverAfter);
        EXPECT_EQ(static_cast<int>(receiver->contentCount()) - 1, c.receiverAfter);
        EXPECT_TRUE(treeIsConsistent(giver));
        EXPECT_TRUE(treeIsConsistent(receiver));
        EXPECT_EQ(level.entities.size(), listed) << "hand-overs never add to or take from the level";
        // Traced: the receiver is full, so its item goes back to the giver, which then holds two
        // of that type. Both are taken out, the last one, which is the returned one, is handed on,
        // and the giver's first item ends up without a container. That leaves 0 items with the
        // giver and 1 with the receiver.
        if (c.op == GiveTypeSwap) {
            EXPECT_EQ(item->container(), nullptr);
            EXPECT_TRUE(level.lists(item)) << "left to the level, which owns it";
        } else if (c.result && c.op != GiveFirst) {
            EXPECT_EQ(item->container(), receiver);
            EXPECT_EQ(item->x(), 300) << "the item stands on its new container";
        }
    }
}

// A receiver inside the given entity's own tree would make the tree contain itself: every give refuses it
// and leaves both where they were.
TEST_F(ContainmentTest, AGiveIntoTheEntitysOwnTreeIsRefused) {
    enum Op { GiveEntity, GiveType, GiveTypeSwap, GiveFirst, AddDirectly };
    struct Case {
        const char* what;
        Op op;
        bool deep; // the receiver is a grandchild of the item rather than a child
    } cases[] = {
        {"give the item into its own content", GiveEntity, false},
        {"give the item into its own grandchild", GiveEntity, true},
        {"give by type id into the item's content", GiveType, false},
        {"give by type id with swap into the item's grandchild", GiveTypeSwap, true},
        {"give the first content into its own content", GiveFirst, false},
        {"add the item to its own grandchild", AddDirectly, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CMapEntity* giver = make("TTHING");
        CMapEntity* item = make("TITEM", 0, 0);
        giver->addEntity(item, false, true);
        // This offset and frameset serve as marks. A give that succeeds resets both, so finding
        // them unchanged shows that the item was not taken out and put back on the way to the
        // refusal.
        item->setRelativeX(6, false);
        item->setFrameset("CARRIED");
        CMapEntity* receiver = make("TTHING");
        item->addEntity(receiver, false, true);
        if (c.deep) {
            CMapEntity* inner = make("TTHING");
            receiver->addEntity(inner, false, true);
            // From here on the receiver is the grandchild, so the guard has to look up through
            // more than one container.
            receiver = inner;
        }
        // Without the pillow a capacity of 1 leaves room, so in the other rows the refusal can't
        // come from a full receiver.
        receiver->setCapacity(1);
        if (c.op == GiveTypeSwap) receiver->addEntity(make("TPILLOW"), false, true); // full: would swap

        // Starts as true, so that a false afterwards must come from the give itself.
        bool result = true;
        switch (c.op) {
        case GiveEntity:
            result = giver->giveEntityTo(receiver, item, true);
            break;
        case GiveType:
            result = giver->giveEntityTo(receiver, static_cast<uint16_t>(kItemType), false);
            break;
        case GiveTypeSwap:
            result = giver->giveEntityTo(receiver, static_cast<uint16_t>(kItemType), true);
            break;
        case GiveFirst:
            result = giver->giveFirstEntityTo(receiver);
            break;
        case AddDirectly:
            receiver->addEntity(item, false, true);
            // addEntity() gives no result to check here, so false is set by hand; for this row the
            // checks on the tree below carry the test.
            result = false;
            break;
        }
        EXPECT_FALSE(result);
        EXPECT_EQ(item->container(), giver) << "the item stays where it was";
        EXPECT_EQ(item->relativeX(), 6);
        EXPECT_EQ(item->currentFrameset()->name(), "CARRIED");
        EXPECT_EQ(receiver->root(), giver);
        // The entity itself makes 1, and in the swap row the pillow makes 2: it was not sent to
        // the giver before the refusal.
        EXPECT_EQ(receiver->contentCount(), c.op == GiveTypeSwap ? 2u : 1u) << "nothing swapped either";
        EXPECT_TRUE(treeIsConsistent(giver));
    }
}

TEST_F(ContainmentTest, SwapMovesTheReceiversFirstContentBackBeforeTheTypedOneGoes) {
    CMapEntity* giver = make("TTHING");
    CMapEntity* hand = make("TTHING", 50, 0);
    hand->setCapacity(1);
    CMapEntity* held = make("TPILLOW");
    hand->addEntity(held, false, true);
    CMapEntity* item = make("TITEM");
    giver->addEntity(item, false, true);
    item->setRelativeX(12, false);
    item->setFrameset("CARRIED");

    // The hand is full with one pillow, so the pillow goes to the giver first and makes room for
    // the item. The item's offset of 12 is reset on the way, which puts it at 50 + 0 = 50 and not
    // at 62.
    EXPECT_TRUE(giver->giveEntityTo(hand, static_cast<uint16_t>(kItemType), true));
    EXPECT_EQ(held->container(), giver);
    EXPECT_EQ(item->container(), hand);
    EXPECT_EQ(item->relativeX(), 0) << "reset to offset 0, 0";
    EXPECT_EQ(item->x(), 50);
    EXPECT_EQ(item->currentFrameset()->name(), "FRAMESET1");
    EXPECT_TRUE(treeIsConsistent(giver));
    EXPECT_TRUE(treeIsConsistent(hand));
}

TEST_F(ContainmentTest, TakeByTypeIdTakesEveryMatchAndLeavesTheOthersTopLevelInTheLevel) {
    CMapEntity* h = make("TTHING");
    CMapEntity* a = make("TITEM");
    CMapEntity* pillow = make("TPILLOW");
    CMapEntity* b = make("TITEM");
    for (CMapEntity* e : {a, pillow, b})
        h->addEntity(e, false, true);

    // The last match is returned, but the earlier one is taken out as well and ends up without a
    // container. Callers that look only at the result leave that one to the level.
    EXPECT_EQ(h->takeByTypeId(static_cast<uint16_t>(kItemType)), b);
    EXPECT_EQ(a->container(), nullptr);
    EXPECT_EQ(b->container(), nullptr);
    EXPECT_TRUE(level.lists(a)) << "still owned by the level, so nothing leaks";
    EXPECT_EQ(h->contentCount(), 2u);
    EXPECT_EQ(h->takeByTypeId(static_cast<uint16_t>(kItemType)), nullptr);
    EXPECT_TRUE(treeIsConsistent(h));

    // Valid indexes run from 1 to contentCount() - 1. The holder has only the pillow left, so its
    // count is 2: 0 is refused as the entity itself and 2 is past the end.
    EXPECT_EQ(h->takeAt(0), nullptr) << "the entity itself stays";
    EXPECT_EQ(h->takeAt(2), nullptr);
    EXPECT_EQ(h->takeAt(1), pillow);
    EXPECT_EQ(pillow->container(), nullptr) << "a taken entity no longer points at its old container";
}

TEST_F(ContainmentTest, GiveFirstOnAnEmptyPrototypeLikeEntityStillRebuildsTheDrawList) {
    // Built directly and not cloned by the factory, so its draw list has not been built yet.
    auto prototype = std::make_unique<TestThing>("TTHING", kThingType, 0);
    EXPECT_TRUE(prototype->drawList().empty()) << "a prototype is never drawn";
    CMapEntity* receiver = make("TTHING");
    // The give fails for want of contents, yet the draw list has one entry afterwards, so a failed
    // give is not free of effects.
    EXPECT_FALSE(prototype->giveFirstEntityTo(receiver));
    EXPECT_EQ(prototype->drawList().size(), 1u);
}

// Many hand-overs between three holders in a seeded random order: every item stays in exactly one place.
TEST_F(ContainmentTest, RandomHandOversKeepEveryItemSomewhere) {
    CMapEntity* holders[3] = {holder(4, 3), holder(2, 1), holder(10, 0)};
    // The references, four in all, read as none if an item is deleted, so the loop below can tell
    // a lost item from a moved one without touching freed memory.
    std::vector<EntityRef<CMapEntity>> items;
    for (CMapEntity* h : holders)
        for (size_t i = 1; i < h->contentCount(); ++i)
            items.emplace_back(h->contentAt(i));
    for (int step = 0; step < 300; ++step) {
        CMapEntity* from = holders[std::rand() % 3];
        CMapEntity* to = holders[std::rand() % 3];
        // Giving to itself is left out, so a step may do nothing and fewer than 300 hand-overs
        // take place.
        if (from == to) continue;
        switch (std::rand() % 4) {
        case 0:
            // Guards the remainder below, which would divide by 0 for an empty holder. With two
            // items the count is 3, so 1 + rand % 2 picks index 1 or 2 and not the holder itself.
            if (from->hasContents())
                from->giveEntityTo(to, from->contentAt(1 + std::rand() % (from->contentCount() - 1)), true);
            break;
        case 1:
            from->giveEntityTo(to, static_cast<uint16_t>(kItemType), std::rand() % 2 == 0);
            break;
        case 2:
            from->giveFirstEntityTo(to);
            break;
        case 3:
            // A dropped item goes back into some holder, as the game's drop-then-add code does.
            if (from->hasContents()) {
                CMapEntity* item = from->contentAt(1);
                // Between the two calls the item has no container and belongs to the level alone.
                if (from->dropEntity(item)) to->addEntity(item, false, true);
            }
            break;
        }
        size_t placed = 0;
        for (CMapEntity* h : holders) {
            ASSERT_TRUE(treeIsConsistent(h)) << "step " << step;
            placed += h->contentCount() - 1;
        }
        // Items come loose when a give by type id takes every match but hands on just one. No step
        // picks a loose item up again, so this number can only grow, while placed and loose
        // together stay at 4.
        size_t loose = 0;
        for (const auto& ref : items) {
            ASSERT_TRUE(ref) << "no item is ever deleted by a hand-over";
            if (!ref->container()) ++loose;
        }
        ASSERT_EQ(placed + loose, items.size()) << "step " << step;
    }
}

TEST_F(ContainmentTest, DeadTreesLeaveLeavesFirstAndReferencesReadNoneAfterwards) {
    CMapEntity* bed = level.create("TBED"); // builds its pillow and aura, both listed
    CMapEntity* patient = make("TTHING");
    bed->addEntity(patient, false, true);
    CMapEntity* cursor = make("TTHING");
    // The cursor stays alive and outside the tree, so its contact and overlap lists show whether
    // the pass also cleans up in entities that survive it.
    cursor->addContact(bed);
    cursor->addContact(patient);
    cursor->addOverlap(patient);
    EntityRef<CMapEntity> bedRef = bed;
    EntityRef<CMapEntity> patientRef = patient;
    EntityRef<CMapEntity_Game> gameRef = static_cast<CMapEntity_Game*>(bed);
    EntityRef<CMapEntity> pillowRef = bed->findChildByKind(kPillowKind);
    ASSERT_TRUE(pillowRef);
    // These raw pointers outlive their entities. They are kept for comparing addresses with the
    // destroyed list and must not be followed after removeDead().
    const CMapEntity* bedRaw = bed;
    const CMapEntity* pillowRaw = pillowRef.get();
    const CMapEntity* auraRaw = bed->findChildByKind(kAuraKind);

    // Marking the bed marks its whole tree. Nothing is deleted until removeDead(), so the contents
    // can still be walked below.
    bed->setDead();
    for (size_t i = 0; i < bed->contentCount(); ++i)
        EXPECT_TRUE(bed->contentAt(i)->isDead());
    EXPECT_FALSE(cursor->isDead());
    level.removeDead();

    EXPECT_FALSE(bedRef);
    EXPECT_FALSE(patientRef);
    EXPECT_FALSE(gameRef);
    EXPECT_FALSE(pillowRef);
    EXPECT_EQ(gameRef.get(), nullptr);
    EXPECT_TRUE(cursor->contacts().empty()) << "the pass forgets dead entities in every contact list";
    EXPECT_EQ(cursor->findOverlapByTypeId(kThingType), nullptr);
    EXPECT_EQ(level.listed(), (std::vector<CMapEntity*>{cursor}));
    // Leaves first (pillow, aura, patient), the bed once it holds nothing.
    EXPECT_EQ(level.destroyed, (std::vector<const CMapEntity*>{pillowRaw, auraRaw, patient, bedRaw}));
}

TEST_F(ContainmentTest, ReferencesReadNoneWhateverDeletesTheEntity) {
    // By its container's remove, by its container's destructor, and with the level.
    CMapEntity* h = holder(10, 2);
    EntityRef<CMapEntity> removed = h->contentAt(1);
    EntityRef<CMapEntity> withContainer = h->contentAt(2);
    // Both ways of deleting below pass the level by, so each entity is unlisted beforehand. For
    // the container this includes its remaining item, which is deleted along with it.
    level.unlist(removed.get());
    h->removeEntity(removed.get());
    EXPECT_FALSE(removed);
    EXPECT_TRUE(withContainer);

    level.unlist(h);
    level.unlist(withContainer.get());
    delete h;
    EXPECT_FALSE(withContainer);

    EntityRef<CMapEntity> empty;
    EXPECT_FALSE(empty);
    EXPECT_TRUE(empty == EntityRef<CMapEntity>(nullptr));

    // A second level on the heap can be destroyed in the middle of the test, which the fixture's
    // own level can't.
    auto lonely = std::make_unique<TestLevel>();
    EntityRef<CMapEntity> inLevel = lonely->create("TBED");
    EXPECT_TRUE(inLevel);
    lonely.reset();
    EXPECT_FALSE(inLevel);
}

TEST_F(ContainmentTest, CollisionListsHoldNoDuplicatesAndTheLastMatchWins) {
    CMapEntity* cursor = make("TTHING");
    CMapEntity* a = make("TITEM");
    CMapEntity* b = make("TITEM");
    cursor->addContact(a);
    cursor->addContact(b);
    // Adding a again neither lengthens the list nor moves a to the end, so b stays the last match
    // until it is forgotten.
    cursor->addContact(a);
    cursor->addTileContact(3);
    cursor->addTileContact(3);
    cursor->addOverlap(a);
    EXPECT_EQ(cursor->contacts().size(), 2u);
    EXPECT_EQ(cursor->tileContacts().size(), 1u);
    EXPECT_EQ(cursor->findContactByTypeId(kItemType), b);
    EXPECT_EQ(cursor->findContactByKind(kItemKind), b);
    EXPECT_TRUE(cursor->hasContact(a));
    cursor->forgetContact(b);
    EXPECT_EQ(cursor->findContactByTypeId(kItemType), a);
    // This empties the tile contacts along with the overlaps, but leaves the entity contacts
    // alone.
    cursor->clearOverlaps();
    EXPECT_TRUE(cursor->overlaps().empty());
    EXPECT_TRUE(cursor->tileContacts().empty());
    EXPECT_FALSE(cursor->contacts().empty()) << "contacts are cleared on their own";
}

TEST_F(ContainmentTest, RecursiveSettersReachTheWholeTreeAndDurabilityFloorsAtZero) {
    CMapEntity* bed = level.create("TBED");
    CMapEntity* pillow = bed->findChildByKind(kPillowKind);
    bed->setActive(false);
    EXPECT_FALSE(pillow->isActive());
    // With true the new depth runs down the tree, giving the pillow 10 + 1 = 11. With false only
    // the bed changes, so the pillow keeps 11 even though the bed is then at 3.
    bed->setDepth(10, true);
    EXPECT_EQ(pillow->depth(), 11);
    bed->setDepth(3, false);
    EXPECT_EQ(pillow->depth(), 11);

    struct Case {
        uint16_t before;
        int16_t n;
        uint16_t after;
    } cases[] = {{100, 30, 70}, {100, 100, 0}, {10, 50, 0}, {10, -5, 15}};
    for (const Case& c : cases) {
        bed->setDurability(c.before);
        bed->reduceDurability(c.n);
        EXPECT_EQ(bed->durability(), c.after) << c.before << " - " << c.n;
    }
}

} // namespace
