// The perk icons of the status bar: one for each owned perk, fired by a click, timed on the game clock, and
// used up after their uses; what burst, luck, virus and cure touch do while they run.
#include "TestWard.h"

#include <core/PlayerProgress.h>
#include <engine/MapEntitiesFactory.h>
#include <engine/Sprite.h>
#include <equipment/Perks.h>
#include <equipment/Upgrades.h>
#include <screens/StatusBar.h>
#include <ward/Doctor.h>
#include <ward/PacientClass.h>
#include <ward/PacientController.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

std::string at(const char* name, int x, int y) {
    return std::string("<entity name=\"") + name + "\" x=\"" + std::to_string(x) + "\" y=\"" +
           std::to_string(y) + "\"/>";
}

constexpr int kBarY = 540;
constexpr uint32_t kDuration = 20000;

class Perks : public TestWard {
protected:
    void SetUp() override {
        TestWard::SetUp();
        installUpgradeReaders();
        captureSounds();
    }
    void own(std::initializer_list<const char*> perks) {
        for (const char* name : perks)
            app.playerProgress()->addOwnedItem(static_cast<CMapEntity_UpgradeClass*>(
                CMapEntitiesFactory::getInstance()->createEntity(name).release()));
    }
    // The cursor, the doctor and the bar (or the smaller one) along the bottom; extra entity elements.
    void load(const char* bar = "STATUSBAR", const std::string& more = "") {
        loadOwnLevel(at("KURZOR", 780, 20) + at("PLAYER", 300, 200) + at(bar, 0, kBarY) + more, nullptr);
        frame();
        d = first<CMapEntity_Player>();
        ASSERT_TRUE(d);
        sounds.clear();
    }
    CMapEntity_PerkIconClass* icon(uint16_t typeId) const {
        for (CMapEntity* e : app.level()->entities()->entities())
            if (e->typeId() == typeId) return dynamic_cast<CMapEntity_PerkIconClass*>(e);
        return nullptr;
    }
    // A left press in the middle of the icon, the cursor having reached it.
    void click(const CMapEntity* target) {
        press(static_cast<int>(target->x()) + 15, static_cast<int>(target->y()) + 15);
    }
    int count(const std::string& name) const {
        int n = 0;
        for (CMapEntity* e : app.level()->entities()->entities())
            if (e->name() == name && !e->isDead()) ++n;
        return n;
    }
    std::vector<CMapEntity*> stars() const {
        std::vector<CMapEntity*> found;
        for (CMapEntity* e : app.level()->entities()->entities())
            if (e->name() == "REDSTARPARTICLE") found.push_back(e);
        return found;
    }
    int played(const char* sound) const {
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), sound));
    }
    static std::tuple<float, float, float> tint(const CMapEntity* e) {
        return {e->red(), e->green(), e->blue()};
    }
    void frames(uint32_t ms) {
        for (uint32_t t = 0; t < ms; t += 20)
            frame();
    }
    std::string framesetOf(const CMapEntity* e) const { return e->sprite()->currentFrameset()->name(); }

    CMapEntity_Player* d = nullptr;
};

} // namespace

TEST_F(Perks, TheBarShowsAnIconForEachOwnedPerk) {
    struct Case {
        const char* bar;
        std::vector<const char*> owned;
        std::map<int, std::pair<int, int>> icons; // type id -> position relative to the bar
    } const cases[] = {
        {"STATUSBAR", {}, {}},
        {"STATUSBAR", {"PERKLUCK"}, {{297, {587, 24}}}},
        {"STATUSBAR",
         {"PERKVIRUS", "PERKLUCK", "PERKBURST", "PERKCURETOUCH"},
         {{272, {554, 25}}, {275, {523, 24}}, {297, {587, 24}}, {309, {620, 24}}}},
        {"STATUSBAR2",
         {"PERKVIRUS", "PERKLUCK", "PERKBURST", "PERKCURETOUCH"},
         {{272, {528, 25}}, {275, {558, 25}}}},
        {"STATUSBAR2", {"PERKLUCK", "PERKVIRUS"}, {}},
        // Upgrades give no icon.
        {"STATUSBAR", {"UPGRADESPEED", "UPGRADEMEDS1"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.bar) + " owning " + std::to_string(c.owned.size()));
        app.playerProgress()->deleteOwnedItems();
        for (const char* name : c.owned)
            own({name});
        load(c.bar);
        CMapEntity* bar =
            app.level()->entities()->findByTypeId(c.bar == std::string("STATUSBAR") ? 239 : 282);
        ASSERT_TRUE(bar);
        std::map<int, std::pair<int, int>> shown;
        for (size_t i = 1; i < bar->contentCount(); ++i) {
            CMapEntity* child = bar->contentAt(i);
            if (!dynamic_cast<CMapEntity_PerkIconClass*>(child)) continue;
            shown[child->typeId()] = {static_cast<int>(child->relativeX()),
                                      static_cast<int>(child->relativeY())};
            EXPECT_EQ(child->depth(), bar->depth() + 1);
            EXPECT_EQ(child->kind(), 28);
            EXPECT_EQ(child->x(), bar->x() + child->relativeX());
        }
        EXPECT_EQ(shown, c.icons);
        // The hand and, on the big bar, the menu button are there whatever is owned.
        EXPECT_TRUE(bar->findChildByTypeId(240) != bar);
    }
}

TEST_F(Perks, AClickFiresAReadyIconOnlyOnce) {
    own({"PERKBURST", "PERKLUCK", "PERKVIRUS", "PERKCURETOUCH"});
    load();
    for (uint16_t typeId : {275, 297, 309, 272}) {
        SCOPED_TRACE(typeId);
        CMapEntity_PerkIconClass* perk = icon(typeId);
        ASSERT_TRUE(perk);
        EXPECT_EQ(tint(perk), std::make_tuple(1.f, 1.f, 1.f));
        sounds.clear();
        const std::vector<CMapEntity*> before = stars();
        click(perk);
        EXPECT_TRUE(perk->active);
        EXPECT_EQ(played("PERK_ACTIVATE"), 1);
        EXPECT_EQ(tint(perk), std::make_tuple(0.35f, 1.f, 0.f));
        // Twelve new stars about the doctor, as made (not yet moved).
        int made = 0;
        for (CMapEntity* e : stars()) {
            if (std::find(before.begin(), before.end(), e) != before.end()) continue;
            ++made;
            EXPECT_GE(e->x(), d->x() + 20 - 39);
            EXPECT_LE(e->x(), d->x() + 20);
            EXPECT_GE(e->y(), d->y() + 110);
            EXPECT_LE(e->y(), d->y() + 119);
            EXPECT_GE(e->scale(), 0.8f);
            EXPECT_LE(e->scale(), 0.99f + 1e-6f);
        }
        EXPECT_EQ(made, 12);
        // Clicked again while it runs: nothing.
        click(perk);
        EXPECT_EQ(played("PERK_ACTIVATE"), 1);
        EXPECT_FALSE(clickTakenFlag);
    }
    // A press beside the icons, or on a used-up one, fires nothing.
    CMapEntity_PerkIconClass* cure = icon(272);
    while (!cure->isDisabled())
        cure->countUse();
    sounds.clear();
    press(400, 300);
    click(cure);
    EXPECT_TRUE(cure->isDisabled());
    EXPECT_FALSE(cure->active);
    EXPECT_EQ(played("PERK_ACTIVATE"), 0);
}

TEST_F(Perks, BurstDoublesTheDoctorsSpeedForItsDurationAndGivesItBack) {
    // His multiplier is 0.5 while he stands on a trapdoor; the perk doubles and gives back his own speed.
    struct Case {
        float atClick, atEnd;
        float speed;
    } const cases[] = {{1.0f, 1.0f, 6.0f}, {0.5f, 1.0f, 6.0f}, {1.0f, 0.5f, 6.0f}, {1.0f, 1.0f, 8.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.atClick) + " " + std::to_string(c.atEnd));
        app.playerProgress()->deleteOwnedItems();
        own({"PERKBURST"});
        load();
        CMapEntity_PerkIconClass* perk = icon(275);
        d->walkSpeed = c.speed;
        d->speedMultiplier = c.atClick;
        click(perk);
        EXPECT_FLOAT_EQ(d->walkSpeed, 2 * c.speed);
        d->speedMultiplier = 1.0f;
        frames(kDuration - 5000 - 60);
        EXPECT_EQ(framesetOf(perk), "FRAMESET1");
        frames(100);
        EXPECT_EQ(framesetOf(perk), "FLASH");
        EXPECT_FLOAT_EQ(d->walkSpeed, 2 * c.speed);
        const int starsBefore = count("REDSTARPARTICLE");
        d->speedMultiplier = c.atEnd;
        frames(5000);
        EXPECT_FLOAT_EQ(d->walkSpeed, c.speed);
        EXPECT_FALSE(perk->isVisible());
        EXPECT_FALSE(perk->active);
        EXPECT_TRUE(perk->isDisabled());
        EXPECT_EQ(perk->uses, 1);
        EXPECT_EQ(tint(perk), std::make_tuple(1.f, 1.f, 1.f));
        EXPECT_GE(count("REDSTARPARTICLE") - starsBefore, 12);
    }
}

TEST_F(Perks, LuckIsActiveForThePatientsWhileItRuns) {
    own({"PERKLUCK"});
    load("STATUSBAR", at("PACIENT2", 100, 100));
    auto* patient = first<CMapEntity_PacientClass>();
    ASSERT_TRUE(patient);
    auto* care = dynamic_cast<CPacientController*>(patient->controller());
    ASSERT_TRUE(care);
    CMapEntity_PerkIconClass* perk = icon(297);
    EXPECT_FALSE(care->luckActive());
    click(perk);
    EXPECT_TRUE(care->luckActive());
    frames(kDuration - 100);
    EXPECT_TRUE(care->luckActive());
    frames(200);
    EXPECT_FALSE(care->luckActive());
    EXPECT_FALSE(perk->isVisible());
    EXPECT_TRUE(perk->isDisabled());
    EXPECT_FLOAT_EQ(perk->remaining, 0.0f);
}

TEST_F(Perks, VirusSweepsEveryGermUntilItsFreeRunningTimerFires) {
    own({"PERKVIRUS"});
    load();
    CMapEntity_PerkIconClass* perk = icon(309);
    // Stand-ins that stay where they are, unlike real germs: of the germs' kind, and one of another kind.
    auto thing = [&](float x, float y, int32_t kind) {
        CMapEntity* g = CMapEntitiesFactory::getInstance()->createEntity("PUNTIK").release();
        g->setPosition(x, y);
        g->setKind(kind);
        app.level()->entities()->addEntity(g);
        return g;
    };
    auto germ = [&](float x, float y) { return thing(x, y, 27); };
    auto germs = [&] {
        int n = 0;
        for (CMapEntity* e : app.level()->entities()->entities())
            n += e->kind() == 27 && !e->isDead();
        return n;
    };
    CMapEntity* other = thing(200, 200, 0);
    germ(100, 100);
    germ(500, 80);
    // The timer runs from the icon's first frame on; the click comes 1000 ms before it fires (the press
    // takes two frames to bring the cursor there).
    auto* control = dynamic_cast<CPerkVirusIconController*>(perk->controller());
    ASSERT_TRUE(control);
    EXPECT_EQ(control->timer.getPeriod(), kDuration);
    // Bounded: a timer that never started would otherwise keep this waiting for ever.
    for (uint32_t t = 0;
         t < kDuration && control->timer.getPeriod() - control->timer.sinceStart() > 1000 + 40; t += 20)
        frame();
    ASSERT_LE(control->timer.sinceStart(), kDuration - 1000);
    ASSERT_GE(control->timer.sinceStart(), kDuration - 1000 - 40);
    EXPECT_EQ(germs(), 2);
    click(perk);
    EXPECT_EQ(framesetOf(perk), "FRAMESET1");
    const int starsBefore = count("REDSTARPARTICLE");
    frame();
    // Both gone, six stars each, and the warning at once: the end is less than 5000 ms away.
    EXPECT_EQ(germs(), 0);
    EXPECT_EQ(count("REDSTARPARTICLE") - starsBefore, 12);
    EXPECT_FALSE(other->isDead());
    EXPECT_EQ(framesetOf(perk), "FLASH");
    germ(300, 60);
    frame();
    EXPECT_EQ(germs(), 0);
    frames(800);
    EXPECT_TRUE(perk->active);
    frames(200);
    EXPECT_FALSE(perk->active);
    EXPECT_FALSE(perk->isVisible());
    // Over: germs stay again.
    germ(300, 60);
    frame();
    frame();
    EXPECT_EQ(germs(), 1);
}

TEST_F(Perks, CureTouchStaysArmedUntilTheDoctorUsesIt) {
    own({"PERKCURETOUCH"});
    load();
    auto* perk = dynamic_cast<CMapEntity_PerkCureTouchIcon*>(icon(272));
    ASSERT_TRUE(perk);
    CCureTouchIcon& doctorsView = *perk;
    EXPECT_FALSE(doctorsView.isCureTouchReady());
    click(perk);
    frames(3 * kDuration);
    // The data set allows three touches a day: one click arms them all, each diagnosis spends one. The
    // shop's help promises as many.
    ASSERT_EQ(perk->maxuses, 3);
    auto* offer = dynamic_cast<CMapEntity_UpgradeClass*>(
        CMapEntitiesFactory::getInstance()->findPrototype("PERKCURETOUCH"));
    ASSERT_TRUE(offer);
    EXPECT_NE(offer->upgradeText().find("three|diagnoses"), std::string::npos) << offer->upgradeText();
    for (int touch = 1; touch < 3; ++touch) {
        EXPECT_TRUE(doctorsView.isCureTouchReady());
        doctorsView.countCureTouchUse();
    }
    EXPECT_TRUE(doctorsView.isCureTouchReady());
    EXPECT_FALSE(perk->isDisabled());
    doctorsView.countCureTouchUse();
    EXPECT_FALSE(doctorsView.isCureTouchReady());
    EXPECT_TRUE(perk->isDisabled());
    EXPECT_EQ(tint(perk), std::make_tuple(1.f, 1.f, 1.f));
    // Still there, drawn at no height at all.
    frame();
    EXPECT_TRUE(perk->isVisible());
    EXPECT_EQ(perk->clipHeight(), 0);
}

TEST_F(Perks, EachUseShrinksTheIconUntilTheUsesAllowedAreReached) {
    struct Case {
        int32_t maxuses;
        int32_t uses;
        float remaining;
        bool usedUp;
        int16_t height; // of the 30-pixel icon
    } const cases[] = {
        {1, 1, 0.0f, true, 0},      {2, 1, 0.5f, false, 15}, {2, 2, 0.0f, true, 0},
        {3, 1, 2.f / 3, false, 19}, {0, 1, 0.0f, true, 0},   {-2, 1, 0.0f, true, 0},
    };
    std::unique_ptr<CMapEntity> fresh = CMapEntitiesFactory::getInstance()->createEntity("PERKBURSTICON");
    auto& whole = static_cast<CMapEntity_PerkIconClass&>(*fresh);
    whole.drawOverlay(sharedGraphic);
    EXPECT_EQ(whole.clipHeight(), 30);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.maxuses) + " allowed, " + std::to_string(c.uses) + " used");
        std::unique_ptr<CMapEntity> made = CMapEntitiesFactory::getInstance()->createEntity("PERKBURSTICON");
        auto& perk = static_cast<CMapEntity_PerkIconClass&>(*made);
        perk.maxuses = c.maxuses;
        perk.activate();
        for (int i = 0; i < c.uses; ++i)
            perk.countUse();
        EXPECT_NEAR(perk.remaining, c.remaining, 1e-6);
        EXPECT_EQ(perk.isDisabled(), c.usedUp);
        // Before the last use the perk's own end clears the flag, not the count.
        EXPECT_EQ(perk.active != 0, !c.usedUp);
        perk.drawOverlay(sharedGraphic);
        EXPECT_EQ(perk.clipHeight(), c.height);
    }
}

TEST_F(Perks, WithoutADoctorTheyRunWithoutStarsOrSpeed) {
    own({"PERKBURST"});
    loadOwnLevel(at("KURZOR", 780, 20) + at("STATUSBAR", 0, kBarY), nullptr);
    frame();
    CMapEntity_PerkIconClass* perk = icon(275);
    click(perk);
    EXPECT_TRUE(perk->active);
    EXPECT_EQ(count("REDSTARPARTICLE"), 0);
    frames(kDuration + 100);
    EXPECT_TRUE(perk->isDisabled());
    EXPECT_EQ(count("REDSTARPARTICLE"), 0);
}
