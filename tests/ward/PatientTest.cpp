// Patients as the ward uses them: the 23 kinds with their pictures, heads and tunables, the mood and its
// bands, the hearts row, the meter bar, the pyjamas and the colour tint.
#include "app/GameWorld.h"

#include <engine/Sprite.h>
#include <ward/PacientClass.h>
#include <ward/PatientParts.h>

#include <cmath>

namespace {

// Fixture for the patient tests. ownedUpgradeLevel is a static function pointer shared by the
// whole process, so a test that swaps it would change the mood arithmetic of later tests. SetUp
// keeps the pointer and TearDown restores it, even after a fatal assertion has ended the test
// body.
class Patients : public testing::Test {
protected:
    // A test may put in a reader of its own; the one the prototypes installed comes back after it, as the
    // tests that follow in the same process expect it.
    void SetUp() override {
        // The prototypes have to exist before the pointer is read: ensurePrototypes may install
        // the reader, and saving first would keep the older value for TearDown to put back.
        ensurePrototypes();
        installedReader = CMapEntity_PacientClass::ownedUpgradeLevel;
    }
    void TearDown() override { CMapEntity_PacientClass::ownedUpgradeLevel = installedReader; }
    int32_t (*installedReader)(uint16_t typeId) = nullptr;

    // Makes a patient from its prototype name. The helper returns a value, so it cannot use
    // ASSERT; it records the failure with EXPECT and returns null. The table test checks for that
    // null, the other tests use the result directly.
    static std::unique_ptr<CMapEntity_PacientClass> make(const std::string& name) {
        std::unique_ptr<CMapEntity> entity = CMapEntitiesFactory::getInstance()->createEntity(name);
        auto* patient = dynamic_cast<CMapEntity_PacientClass*>(entity.get());
        EXPECT_NE(patient, nullptr) << name;
        if (!patient) return nullptr;
        // Ownership is given up only after the cast has succeeded. On a failed cast the first
        // unique_ptr still deletes the entity, and without this release two owners would delete
        // the same one.
        entity.release();
        return std::unique_ptr<CMapEntity_PacientClass>(patient);
    }
    // A null entity or one without a frameset gives an empty string, so a comparison with a
    // frameset name fails instead of crashing.
    static std::string framesetOf(const CMapEntity* e) {
        const TSFrameset* fs = e ? e->currentFrameset() : nullptr;
        return fs ? fs->name() : std::string();
    }
    static CMapEntity* hearts(CMapEntity_PacientClass& p) { return p.findChildByTypeId(92); }
    // The arm has the same type id, 196, for all body kinds; only its sprite differs.
    static CMapEntity* arm(CMapEntity_PacientClass& p) { return p.findChildByTypeId(196); }
};

} // namespace

TEST_F(Patients, EveryKindDrawsItsSpriteAndHeadWithItsBodyAndTunables) {
    // One expected row. It is filled by position, so a new field must be added at the same place
    // in the rows below. body is an index into prefixes.
    struct Kind {
        const char* name;
        int typeId;
        const char* sprite;
        int headTypeId;
        const char* headSprite;
        int body;
        float recovery, money, patience, pressure;
        const char* disease;
        bool extraSaved, runner;
    };
    // The name of a kind and its picture are separate: PACIENT1 draws the PACIENT2 sprite and
    // PACIENT2 the PACIENT1 one, and PACIENT9 and PACIENTSAMAN are crossed in the same way. Do not
    // straighten these rows.
    const Kind kinds[] = {
        {"NEMOCNEJ1", 260, "NEMOCNEJ1", 262, "NEMOCNEJ1HLAVA", 0, 0.4f, 1, 0.017f, 0.012f, "Sick", false,
         false},
        {"PACIENT1", 2000, "PACIENT2", 2001, "PACIENT2HLAVA", 1, 0.4f, 1, 0.017f, 0.022f, "Mad Cow Disease",
         false, false},
        {"PACIENT2", 3000, "PACIENT1", 3001, "PACIENT1HLAVA", 0, 0.5f, 0.5f, 0.008f, 0.01f, "Swimmers ear",
         false, false},
        {"PACIENT3", 4000, "PACIENT3", 4001, "PACIENT3HLAVA", 1, 0.3f, 8, 0.07f, 0.008f, "B-Hives", true,
         false},
        {"PACIENT4", 5000, "PACIENT4", 5001, "PACIENT4HLAVA", 0, 0.38f, 2.7f, 0.01f, 0.015f, "Horse Throat",
         false, false},
        {"PACIENT5", 6000, "PACIENT5", 6001, "PACIENT5HLAVA", 0, 0.27f, 4, 0.014f, 0.0035f, "Hay Fever",
         false, false},
        {"PACIENT9", 81, "PACIENTSAMAN", 82, "PACIENTSAMANHLAVA", 0, 0.4f, 2.2f, 0.024f, 0.015f,
         "Elephantisis", false, false},
        {"PACIENT10", 83, "PACIENT10", 84, "PACIENT10HLAVA", 1, 0.35f, 4, 0.01f, 0.01f, "Shrunken head",
         false, false},
        {"PACIENT11", 99, "PACIENT11", 100, "PACIENT11HLAVA", 0, 0.18f, 9, 0.015f, 0.008f,
         "3rd deg. sideburns", false, false},
        {"PACIENT12", 114, "PACIENT12", 115, "PACIENT12HLAVA", 1, 0.2f, 12, 0.035f, 0.005f, "Leperchaun",
         false, false},
        {"PACIENT13", 116, "PACIENT13", 117, "PACIENT13HLAVA", 3, 0.4f, 15, 0.04f, 0.012f, "Disease", false,
         false},
        {"PACIENTSTAROSTA", 7000, "PACIENTSTAROSTA", 7001, "PACIENTSTAROSTAHLAVA", 1, 0.15f, 7, 0.031f,
         0.012f, "Conjuntiv-iris", true, false},
        {"PACIENTSAMAN", 103, "PACIENT9", 104, "PACIENT9HLAVA", 0, 0.2f, 20, 0.024f, 0.002f,
         "Baboonic plague", true, false},
        {"BLAZEN1", 152, "BLAZEN1", 153, "BLAZEN1HLAVA", 0, 0.6f, 1.9f, 0.008f, 0.012f,
         "Bipolarbear Disorder", false, false},
        {"BLAZEN2", 157, "BLAZEN2", 158, "BLAZEN2HLAVA", 1, 0.6f, 3.5f, 0.01f, 0.015f, "Squirrely", false,
         false},
        {"BLAZEN3", 164, "BLAZEN3", 165, "BLAZEN3HLAVA", 0, 0.3f, 7, 0.015f, 0.009f, "Dislocated Elvis",
         false, true},
        {"BLAZEN4", 170, "BLAZEN4", 171, "BLAZEN4HLAVA", 1, 0.25f, 8.5f, 0.01f, 0.007f, "Pearanoid", false,
         false},
        {"BLAZENCELEBRITA", 160, "BLAZENCELEBRITA", 161, "BLAZENCELEBRITAHLAVA", 0, 0.6f, 19, 0.008f, 0.003f,
         "Napoleon Complex", true, false},
        {"DITEPACIENT1", 124, "DITEPACIENT1", 125, "DITEPACIENT1HLAVA", 4, 0.55f, 1.5f, 0.008f, 0.022f,
         "Polka Pox", false, false},
        {"DITEPACIENT2", 133, "DITEPACIENT2", 134, "DITEPACIENT2HLAVA", 4, 0.35f, 3, 0.01f, 0.01f,
         "Mother Goose Bumps", false, false},
        {"DITEPACIENT3", 137, "DITEPACIENT3", 138, "DITEPACIENT3HLAVA", 4, 0.35f, 4.5f, 0.025f, 0.03f,
         "Chicken Pox", false, false},
        {"DITEPACIENT4", 144, "DITEPACIENT4", 145, "DITEPACIENT4HLAVA", 4, 0.2f, 5.8f, 0.02f, 0.018f,
         "Catatonia", false, false},
        {"DITEHELMUT", 139, "DITEHELMUT", 140, "DITEHELMUTHLAVA", 4, 0.65f, 10, 0.04f, 0.012f, "Shingles",
         true, false},
    };
    // The order is tied to the body numbers: body 3 of PACIENT13 gives BWOMAN, so its arm is
    // BWOMANPYZAMORUKA. No row has body 2, so BMAN is not looked up here, but it must stay to keep
    // the later indexes right.
    const char* prefixes[] = {"MAN", "WOMAN", "BMAN", "BWOMAN", "DITE"};
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        auto p = make(k.name);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->name(), k.name);
        EXPECT_EQ(p->typeId(), k.typeId);
        EXPECT_EQ(p->kind(), 15);
        EXPECT_EQ(p->sprite()->name(), k.sprite);
        EXPECT_EQ(p->bodyKind, k.body);
        // The shipped variables file tunes every kind to its built-in values.
        EXPECT_FLOAT_EQ(p->recoveryspeed, k.recovery);
        EXPECT_FLOAT_EQ(p->money, k.money);
        EXPECT_FLOAT_EQ(p->patience, k.patience);
        EXPECT_FLOAT_EQ(p->pressurespeed, k.pressure);
        EXPECT_EQ(p->diseaseName(), k.disease);
        // Only set or not set is compared here, and for runner below; the actual non-zero number
        // is not pinned.
        EXPECT_EQ(p->extraSavedKind != 0, k.extraSaved);
        EXPECT_EQ(p->runner != 0, k.runner);
        EXPECT_TRUE(p->isDraggable());

        CMapEntity* head = p->head();
        ASSERT_NE(head, nullptr);
        // The head must be an entity of its own; a head() that returned the patient itself would
        // pass the null check.
        ASSERT_NE(head, p.get());
        // The head entity is named after the kind, while its sprite follows the picture: the head
        // of PACIENT1 is called PACIENT1HLAVA but draws PACIENT2HLAVA.
        EXPECT_EQ(head->name(), std::string(k.name) + "HLAVA");
        EXPECT_EQ(head->typeId(), k.headTypeId);
        EXPECT_EQ(head->sprite()->name(), k.headSprite);
        EXPECT_EQ(head->depth(), 4);

        const std::string prefix = prefixes[k.body];
        ASSERT_NE(arm(*p), nullptr);
        EXPECT_EQ(arm(*p)->sprite()->name(), prefix + "PYZAMORUKA");
        EXPECT_EQ(arm(*p)->depth(), 3);
        ASSERT_NE(p->skinOverlay(), nullptr);
        EXPECT_EQ(p->skinOverlay()->name(), prefix + "PYZAMO_SKIN");
        auto* pyjamaArm = dynamic_cast<CMapEntity_PyzamoRuka*>(arm(*p));
        ASSERT_NE(pyjamaArm, nullptr);
        ASSERT_NE(pyjamaArm->skinOverlay(), nullptr);
        EXPECT_EQ(pyjamaArm->skinOverlay()->name(), prefix + "PYZAMORUKA_SKIN");

        ASSERT_NE(hearts(*p), nullptr);
        EXPECT_EQ(hearts(*p)->depth(), 5);
        EXPECT_FLOAT_EQ(hearts(*p)->relativeX(), 48);
        EXPECT_FLOAT_EQ(hearts(*p)->relativeY(), 26);
        // A new patient is invisible until it is shown.
        EXPECT_FLOAT_EQ(p->alpha(), 0.0f);
        EXPECT_FLOAT_EQ(head->alpha(), 0.0f);
    }
}

// Checks the kinds whose copies differ from an ordinary patient. PACIENT2 at the end is the
// baseline: half a meter, symptom 0 and duration 3000.
TEST_F(Patients, KindsWithAnExtraCopyStep) {
    auto p11 = make("PACIENT11");
    EXPECT_FLOAT_EQ(p11->meter(), 1.0f);
    EXPECT_EQ(p11->symptomKind, 4);
    EXPECT_EQ(p11->duration, 2500);
    auto p5 = make("PACIENT5");
    EXPECT_EQ(p5->symptomKind, 1);
    EXPECT_EQ(p5->duration, 3000);
    EXPECT_FLOAT_EQ(p5->head()->relativeY(), -9);
    // The temporary patient lives until the end of this statement, which is long enough to read
    // its head. A head pointer kept in a variable would outlive the patient.
    EXPECT_FLOAT_EQ(make("PACIENT4")->head()->relativeY(), -15);
    auto b2 = make("BLAZEN2");
    EXPECT_EQ(b2->symptomKind, 2);
    EXPECT_FLOAT_EQ(b2->head()->relativeY(), -3);
    // BLAZEN3, the one kind with runner set in the table above, has 12000 as its period where
    // BLAZEN1 has 5000.
    EXPECT_EQ(make("BLAZEN3")->escapeTimer->getPeriod(), 12000u);
    EXPECT_EQ(make("BLAZEN1")->escapeTimer->getPeriod(), 5000u);
    auto nemocnej = make("NEMOCNEJ1");
    EXPECT_FLOAT_EQ(nemocnej->meter(), 1.0f);
    EXPECT_EQ(nemocnej->symptomKind, 1);
    // A full meter shows a head in the mood of 0.65.
    EXPECT_EQ(framesetOf(nemocnej->head()), "GOOD");
    auto plain = make("PACIENT2");
    EXPECT_FLOAT_EQ(plain->meter(), 0.5f);
    EXPECT_EQ(plain->symptomKind, 0);
    EXPECT_EQ(plain->duration, 3000);
}

// The fraction is dropped, not rounded: 4321.9 gives 4321, where rounding would give 4322.
TEST_F(Patients, WakePeriodIsTheWholeMillisecondsOfTheOutbreakTimer) {
    auto* prototype = dynamic_cast<CMapEntity_PacientClass*>(
        CMapEntitiesFactory::getInstance()->findPrototype("PACIENT10"));
    const float kept = prototype->outbreaktimer;
    prototype->outbreaktimer = 4321.9f;
    auto copy = make("PACIENT10");
    // The prototype is shared with later tests, so its value goes back as soon as the copy exists.
    // The check then also shows that the copy keeps the period it got when it was made.
    prototype->outbreaktimer = kept;
    EXPECT_EQ(copy->wakeTimer->getPeriod(), 4321u);
}

// The values 0.8, 0.6, 0.4, 0.2 and 0.1 belong to the band above them. As a float each lies
// slightly above the same decimal as a double (0.8f is about 0.80000001), so it stays in the upper
// band even under a strict comparison with a double. Six levels share four heads: levels 0 to 2
// all show VERYBAD.
TEST_F(Patients, MoodBandsHeadAndHeartsFollowTheDoubleLimits) {
    struct Case {
        float mood;
        int level;
        const char* head;
        const char* hearts;
    };
    const Case cases[] = {
        {1.0f, 5, "VERYGOOD", "FRAMESET5"}, {0.8f, 5, "VERYGOOD", "FRAMESET5"},
        {0.79f, 4, "GOOD", "FRAMESET4"},    {0.6f, 4, "GOOD", "FRAMESET4"},
        {0.4f, 3, "BAD", "FRAMESET3"},      {0.39f, 2, "VERYBAD", "FRAMESET2"},
        {0.2f, 2, "VERYBAD", "FRAMESET2"},  {0.1f, 1, "VERYBAD", "FRAMESET1"},
        {0.09f, 0, "VERYBAD", "FRAMESET0"}, {0.0f, 0, "VERYBAD", "FRAMESET0"},
    };
    auto p = make("PACIENT3");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mood);
        p->setMood(c.mood);
        EXPECT_EQ(p->moodLevel(), c.level);
        // setMood changes the level but not the hearts, so this call is needed before the pictures
        // are compared.
        p->updateHeadMood();
        EXPECT_EQ(framesetOf(p->head()), c.head);
        EXPECT_EQ(framesetOf(hearts(*p)), c.hearts);
    }
}

TEST_F(Patients, SetMoodLeavesTheHeartsAlone) {
    auto p = make("PACIENT3");
    // A change of zero still refreshes the hearts. The starting mood of 0.65 is level 4, and
    // asserting that first gives the later comparison its meaning.
    p->changeMood(0);
    ASSERT_EQ(framesetOf(hearts(*p)), "FRAMESET4");
    p->setMood(0.05f);
    EXPECT_EQ(p->moodLevel(), 0);
    EXPECT_EQ(p->previousMoodLevel(), 4);
    EXPECT_EQ(framesetOf(hearts(*p)), "FRAMESET4");
}

// Gains and losses are scaled differently. At level 3 a gain of 0.1 becomes 0.19, so 0.5 ends at
// 0.69, while a loss of 0.36 shrinks to 0.2, so 0.9 ends at 0.7. Level 0 and not owned leave the
// change as it is. The last two rows overshoot and stop at 0 and 1.
TEST_F(Patients, ChangeMoodScalesByTheCharismaUpgradeAndClamps) {
    struct Case {
        int charisma; // -1: not owned
        float start, delta, mood;
        int level;
        const char* hearts;
    };
    const Case cases[] = {
        {3, 0.5f, 0.1f, 0.69f, 4, "FRAMESET4"},  {3, 0.9f, -0.36f, 0.7f, 4, "FRAMESET4"},
        {1, 0.5f, 0.1f, 0.62f, 4, "FRAMESET4"},  {1, 0.5f, -0.12f, 0.4f, 3, "FRAMESET3"},
        {2, 0.5f, 0.1f, 0.65f, 4, "FRAMESET4"},  {2, 0.5f, -0.14f, 0.4f, 3, "FRAMESET3"},
        {4, 0.5f, 0.1f, 0.71f, 4, "FRAMESET4"},  {4, 0.5f, -0.2f, 0.4f, 3, "FRAMESET3"},
        {0, 0.5f, 0.1f, 0.6f, 4, "FRAMESET4"},   {-1, 0.5f, -0.1f, 0.4f, 3, "FRAMESET3"},
        {-1, 0.5f, -2.0f, 0.0f, 0, "FRAMESET0"}, {-1, 0.5f, 2.0f, 1.0f, 5, "FRAMESET5"},
    };
    // Static so that the lambda can read it without a capture; a lambda with captures would not
    // convert to the plain function pointer.
    static int charisma;
    CMapEntity_PacientClass::ownedUpgradeLevel = [](uint16_t typeId) {
        return typeId == 902 ? charisma : -1;
    };
    auto p = make("PACIENT2");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.charisma) + " " + std::to_string(c.delta));
        // The patient is made once, before the loop, so the upgrade level has to be picked up
        // afresh for each case and not stored at creation.
        charisma = c.charisma;
        p->setMood(c.start);
        p->changeMood(c.delta);
        EXPECT_NEAR(p->mood(), c.mood, 1e-6);
        // The level is compared exactly although the mood has a tolerance. Several losses end on
        // the 0.4 limit, where rounding slightly lower would give level 2 instead of 3.
        EXPECT_EQ(p->moodLevel(), c.level);
        EXPECT_EQ(framesetOf(hearts(*p)), c.hearts);
    }
}

// The scale of 1.3 stands for a pulse in progress. At mood 0.3, level 2, changeMood leaves it
// alone; the gain of 0.2 lifts the mood to level 3 or higher and the scale returns to 1.
TEST_F(Patients, HeartsPulseGoesOnOnlyInTheLowerBands) {
    auto p = make("PACIENT2");
    hearts(*p)->setScale(1.3f);
    p->setMood(0.3f);
    p->changeMood(0.0f);
    EXPECT_FLOAT_EQ(hearts(*p)->scale(), 1.3f);
    p->changeMood(0.2f);
    EXPECT_FLOAT_EQ(hearts(*p)->scale(), 1.0f);
}

TEST_F(Patients, MeterBarIsClippedFromTheTop) {
    auto p = make("PACIENT2");
    p->setMeter(0.5f); // no bar yet: nothing to clip
    // The unique_ptr lets go of the bar because addEntity takes a raw pointer; the test does not
    // delete it itself.
    CMapEntity* bar = CMapEntitiesFactory::getInstance()->createEntity("BAR").release();
    p->addEntity(bar, false, false);
    // The expected clips fit 21 * (1 - meter) with the fraction dropped: 0.3 gives 14.7, so 14.
    // The first case repeats the 0.5 already set, so the clip must be right even when the meter
    // does not change.
    const std::pair<float, int> cases[] = {{0.5f, 10}, {1.0f, 0}, {0.0f, 21}, {0.3f, 14}};
    for (auto [meter, clipY] : cases) {
        p->setMeter(meter);
        EXPECT_EQ(bar->clipY(), clipY) << meter;
        EXPECT_EQ(bar->clipWidth(), -1);
    }
}

// The hearts and the body both have framesets named FRAMESET plus a number. Five hearts are set up
// first so that a row that wrongly followed the body to FRAMESET1 would show.
TEST_F(Patients, PyjamasChangeBodyAndArmButNotTheHearts) {
    auto p = make("PACIENT1");
    p->changeMood(0.3f); // mood 0.95: five hearts
    p->changeIntoPyjamas();
    EXPECT_EQ(p->sprite()->name(), "WOMANPYZAMO");
    EXPECT_EQ(framesetOf(p.get()), "FRAMESET1");
    EXPECT_EQ(arm(*p)->sprite()->name(), "WOMANPYZAMORUKA");
    EXPECT_EQ(framesetOf(hearts(*p)), "FRAMESET5");
    // The body's framesets pass to what follows it, never to the hearts row.
    p->setFrameset("LYING");
    EXPECT_EQ(framesetOf(p->head()), "LYING");
    EXPECT_EQ(framesetOf(hearts(*p)), "FRAMESET5");
}

TEST_F(Patients, ColourTintsBodyAndArmOnly) {
    const float colours[4][3] = {
        {0.94f, 0.31f, 0.17f}, {0.36f, 0.89f, 0.18f}, {0.99f, 0.99f, 0.0f}, {0.24f, 0.63f, 0.87f}};
    for (uint16_t i = 0; i < 4; ++i) {
        // A new patient for each colour, so no tint is left over from the previous index.
        auto p = make("PACIENT13");
        p->setColour(i);
        EXPECT_EQ(p->colourIndex, i);
        EXPECT_FLOAT_EQ(p->red(), colours[i][0]);
        EXPECT_FLOAT_EQ(p->green(), colours[i][1]);
        EXPECT_FLOAT_EQ(p->blue(), colours[i][2]);
        EXPECT_FLOAT_EQ(arm(*p)->blue(), colours[i][2]);
        // Blue is below 1 in all four colours, and so is red, so a tint that leaked to the head or
        // the hearts would be caught for each index.
        EXPECT_FLOAT_EQ(p->head()->blue(), 1.0f);
        EXPECT_FLOAT_EQ(hearts(*p)->red(), 1.0f);
    }
}
