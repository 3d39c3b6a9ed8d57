/*
 * Builds the shop's items and reads back what the player owns. An item's price list is indexed by
 * level, and that pair decides the next price, the stars and the buy button. buildRow() hangs the
 * parts on a row, then refresh() brings them in line with the level and the player's money.
 * Copying changes some objects: a cloned perk loses its prices, a cloned help bubble gains its
 * text box. installUpgradeReaders() hands the ward code the callbacks through which it reads owned
 * levels and perk icons.
 */
#include "Upgrades.h"

#include "Perks.h"

#include <core/BitmapFont.h>
#include <core/FontManager.h>
#include <core/GameContext.h>
#include <core/PlayerProgress.h>
#include <engine/MapEntitiesFactory.h>
#include <screens/MenuButton.h>
#include <screens/MenuSupport.h>
#include <ward/Doctor.h>
#include <ward/PacientClass.h>
#include <ward/PacientController.h>

CMapEntity_UpgradeClass::CMapEntity_UpgradeClass(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath, {.kind = kKind}) {
    exportVariable("upgradetext", &upgradeTextValue);
}

// The comma expression overwrites the kind before the base sees the setup, so an item cannot bring
// a kind of its own. The setup is a by-value parameter, so the caller's copy is untouched.
CMapEntity_UpgradeClass::CMapEntity_UpgradeClass(uint16_t x, uint16_t y, bool blocksPath, SEntitySetup setup,
                                                 std::initializer_list<int32_t> itemPrices, bool isPerkItem)
    : CMapEntity_Game(x, y, blocksPath, (setup.kind = kKind, setup)) {
    exportVariable("upgradetext", &upgradeTextValue);
    // Appended behind the default leading 0, so the price of level n stands at index n: 700, 2000
    // becomes [0, 700, 2000], and level 0 finds its next price, 700, at index 1.
    prices.insert(prices.end(), itemPrices);
    perk = isPerkItem ? 1 : 0;
}

// Written by hand, so a field added to the class must be copied here too, or clones fall back to
// its default.
CMapEntity_UpgradeClass::CMapEntity_UpgradeClass(const CMapEntity_UpgradeClass& source)
    : CMapEntity_Game(source), levelValue(source.levelValue), perk(source.perk),
      upgradeTextValue(source.upgradeTextValue) {
    fadeOut = source.fadeOut;
    // An owned perk has nothing more to buy: no prices at all.
    if (perk)
        prices.clear();
    else
        prices = source.prices;
}

CMapEntity_UpgradeClass::~CMapEntity_UpgradeClass() = default;

std::unique_ptr<CMapEntity> CMapEntity_UpgradeClass::clone() const {
    return std::make_unique<CMapEntity_UpgradeClass>(*this);
}

int32_t CMapEntity_UpgradeClass::nextPrice() const {
    // Widened to 64 bits so that adding 1 cannot overflow. With five entries, level 3 gives index
    // 4, the last price, and level 4 gives index 5, hence -1. Perks are answered before the range
    // check because their clones have an empty list.
    const int64_t i = static_cast<int64_t>(levelValue) + 1;
    if (perk) return 0;
    if (i < 0 || i >= static_cast<int64_t>(prices.size())) return -1;
    return prices[static_cast<size_t>(i)];
}

void CMapEntity_UpgradeClass::setLevel(int32_t n) {
    levelValue = n;
    // Only the upper end is clamped: with five entries, 9 becomes 4, while a negative n is stored
    // as given. An empty list has no valid index, so the level becomes -1.
    if (prices.empty())
        levelValue = -1;
    else if (n >= static_cast<int64_t>(prices.size()))
        levelValue = static_cast<int32_t>(prices.size()) - 1;
    refresh();
}

void CMapEntity_UpgradeClass::refresh() {
    // k numbers the stars in content order, counting only children of the star type, so level 2
    // fills the first two. The walk starts at index 1 and leaves entry 0 alone.
    int32_t k = 1;
    for (size_t i = 1; i < contentCount(); ++i) {
        CMapEntity* star = contentAt(i);
        if (static_cast<uint16_t>(star->typeId()) != kStarTypeId) continue;
        if (k <= levelValue) star->setFrameset("FULL");
        ++k;
    }
    const CPlayerProgress* progress = gameContext ? gameContext->playerProgress() : nullptr;
    const int32_t price = nextPrice();
    // A perk's price is 0 and never counts as sold out. Without a progress record the money is
    // unknown, and the button stays unless the item is sold out.
    const bool soldOut = !perk && price == -1;
    const bool tooDear = progress && progress->money() < price;
    if (soldOut || tooDear) {
        CMapEntity* button = findChildByTypeId(kBuyButtonTypeId);
        if (button && button != this) button->setDead();
    }
}

// The button and stars must be in place before refresh(), which looks them up among the children,
// and the bubble before setHelpText(). Five prices give four stars at x 65, 88, 111 and 134, with
// y alternating between 25 and 15. Writing the loop as i + 1 < count keeps an empty list from
// wrapping the unsigned count.
void CMapEntity_UpgradeClass::buildRow() {
    if (!perk && nextPrice() != -1) addChildByName(*this, "UPGRADEOK", 230, 10);
    if (!perk)
        for (uint32_t i = 0; i + 1 < priceCount(); ++i)
            addChildByName(*this, "PUNTIK", 65.0f + 23.0f * static_cast<float>(i),
                           i % 2 == 0 ? 25.0f : 15.0f);
    CMapEntity* help = addChildByName(*this, "UPGRADEHELP", -85, -200);
    refresh();
    setHelpText(upgradeTextValue);
    help->setVisible(false);
}

// Searches two levels down, first the bubble and then the text box inside it, and leaves quietly
// if either is absent.
void CMapEntity_UpgradeClass::setHelpText(const std::string& text) {
    CMapEntity* help = findChildByTypeId(CMapEntity_UpgradeHelp::kTypeId);
    if (!help || help == this) return;
    auto* box = dynamic_cast<CMapEntity_TextBox*>(help->findChildByTypeId(CMapEntity_TextBox::kTypeId));
    if (box) box->setText(text);
}

void CMapEntity_UpgradeClass::drawOverlay(KGraphic*) {
    if (perk) return;
    CFontManager* fonts = gameContext ? gameContext->fontManager() : nullptr;
    if (!fonts) return;
    fonts->selectFont("gamefont");
    CBitmapFont* font = fonts->currentFont();
    if (!font) return;
    // gameContext needs no second check: a font manager was found, so the context exists. Without
    // a record the money counts as 0, and a price above that shows red.
    const CPlayerProgress* progress = gameContext->playerProgress();
    const int32_t money = progress ? progress->money() : 0;
    const int32_t price = nextPrice();
    if (price > money)
        font->setColor(0.6f, 0.0f, 0.0f, 1.0f);
    else
        font->setColor(0.0f, 0.6f, 0.0f, 1.0f);
    if (price != -1)
        font->drawString("$" + std::to_string(price), static_cast<int>(x() + 169.0f),
                         static_cast<int>(y() + 25.0f), 0);
    // Back to black, since the colour stays on the font object and would tint whatever is drawn
    // with it next.
    font->setColor(0.0f, 0.0f, 0.0f, 1.0f);
}

// Defines the constructor and clone() of one item. Each class needs its own clone(), as the
// inherited one would build a plain CMapEntity_UpgradeClass.
#define PLUMORA_UPGRADE_ITEM(CLASS, TYPEID, NAME, SPRITE, PERK, ...)                                         \
    CLASS::CLASS(uint16_t x, uint16_t y, bool blocksPath)                                                    \
        : CMapEntity_UpgradeClass(x, y, blocksPath, {.typeId = TYPEID, .name = NAME, .sprite = SPRITE},      \
                                  {__VA_ARGS__}, PERK) {}                                                    \
    std::unique_ptr<CMapEntity> CLASS::clone() const {                                                       \
        return std::make_unique<CLASS>(*this);                                                               \
    }

PLUMORA_UPGRADE_ITEM(CMapEntity_UpgradeMeds1, 67, "UPGRADEMEDS1", "UPGRADEMEDS1", false, 700, 2000, 6000,
                     10000)
PLUMORA_UPGRADE_ITEM(CMapEntity_UpgradeCharisma, 902, "UPGRADECHARISMA", "UPGRADEMACHINES", false, 700, 2000,
                     6000, 10000)
PLUMORA_UPGRADE_ITEM(CMapEntity_UpgradeDiagnostic, 904, "UPGRADEDIAGNOSTIC", "UPGRADEDIAGNOSTIC", false, 700,
                     2000, 6000, 10000)
PLUMORA_UPGRADE_ITEM(CMapEntity_UpgradeSpeed, 905, "UPGRADESPEED", "UPGRADESPEED", false, 700, 2000, 6000,
                     10000)
PLUMORA_UPGRADE_ITEM(CMapEntity_UpgradeReg, 903, "UPGRADEREG", "UPGRADEREG", false, 800, 1800, 4000, 5000,
                     7000)
PLUMORA_UPGRADE_ITEM(CMapEntity_PerkCureTouch, 270, "PERKCURETOUCH", "PERKTOUCH", true, 0)
PLUMORA_UPGRADE_ITEM(CMapEntity_PerkBurst, 274, "PERKBURST", "PERKBURST", true, 0)
PLUMORA_UPGRADE_ITEM(CMapEntity_PerkLuck, 296, "PERKLUCK", "PERKLUCK", true, 0)
PLUMORA_UPGRADE_ITEM(CMapEntity_PerkVirus, 308, "PERKVIRUS", "PERKVIRUS", true, 0)
PLUMORA_UPGRADE_ITEM(CMapEntity_PerksArea, 394, "PERKSAREA", "PERKSAREA", true, 0)

#undef PLUMORA_UPGRADE_ITEM

CMapEntity_Puntik::CMapEntity_Puntik(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath,
                      {.typeId = CMapEntity_UpgradeClass::kStarTypeId,
                       .name = "PUNTIK",
                       .sprite = "PUNTIK",
                       .frameset = "EMPTY"}) {}

std::unique_ptr<CMapEntity> CMapEntity_Puntik::clone() const {
    return std::make_unique<CMapEntity_Puntik>(*this);
}

CMapEntity_UpgradeHelp::CMapEntity_UpgradeHelp(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(
          x, y, blocksPath,
          {.typeId = kTypeId, .name = "UPGRADEHELP", .sprite = "UPGRADEHELP", .depth = 5, .penalty = 1000}) {}

// The text box is added only on copying; a bubble made by the other constructor has none, and
// setHelpText() then has nothing to write to.
CMapEntity_UpgradeHelp::CMapEntity_UpgradeHelp(const CMapEntity_UpgradeHelp& source)
    : CMapEntity_Game(source) {
    auto* box = dynamic_cast<CMapEntity_TextBox*>(menu::addChild(*this, "TEXTBOX", 42, 20));
    if (!box) return;
    box->width = 60;
    box->setFont("small2");
    box->spacing = 1;
}

CMapEntity_UpgradeHelp::~CMapEntity_UpgradeHelp() = default;

std::unique_ptr<CMapEntity> CMapEntity_UpgradeHelp::clone() const {
    return std::make_unique<CMapEntity_UpgradeHelp>(*this);
}

CMapEntity_Upgrade::CMapEntity_Upgrade(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath,
                      {.typeId = kTypeId, .name = "UPGRADE", .sprite = "UPGRADESICO", .depth = 5}) {}

std::unique_ptr<CMapEntity> CMapEntity_Upgrade::clone() const {
    return std::make_unique<CMapEntity_Upgrade>(*this);
}

// A perk clone whose level has been set also reports -1, so this value alone does not tell an
// owned perk from one never bought.
int32_t ownedItemLevel(const CPlayerProgress& progress, uint16_t typeId) {
    const CMapEntity_UpgradeClass* item = progress.findOwnedItem(typeId);
    return item ? item->level() : -1;
}

void installUpgradeReaders() {
    setUpgradeLevelReader(ownedItemLevel);
    CMapEntity_PacientClass::ownedUpgradeLevel = ownedUpgradeLevel;
    CPacientController::perkIconActive = [](const CMapEntity* icon) {
        // The cast yields null for a null icon or an entity of another class, and both count as
        // inactive.
        const auto* perkIcon = dynamic_cast<const CMapEntity_PerkIconClass*>(icon);
        return perkIcon && perkIcon->active != 0;
    };
}
