#pragma once
#include <engine/MapEntityGame.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

class CPlayerProgress;

// Something the shop sells: an upgrade bought in steps, or a free perk. As a row of the open shop it shows
// its price and its level stars and carries a buy button; once bought, a clone of it lives in the progress
// record's owned list, where the doctor, the patients, the medicine and the status bar read it.
class CMapEntity_UpgradeClass : public CMapEntity_Game {
public:
    static constexpr int32_t kKind = 7;
    static constexpr uint16_t kStarTypeId = 91;
    static constexpr uint16_t kBuyButtonTypeId = 901;

    // Price list [0], level 0, no perk, text "EMPTY".
    CMapEntity_UpgradeClass(uint16_t x, uint16_t y, bool blocksPath);
    // The clone of a perk gets no price list: its price count is 0 and its level, once set, -1.
    CMapEntity_UpgradeClass(const CMapEntity_UpgradeClass& source);
    ~CMapEntity_UpgradeClass() override;
    std::unique_ptr<CMapEntity> clone() const override;
    // "$" and the next price under the row, red when the player cannot pay it; nothing for a perk.
    void drawOverlay(KGraphic* graphic) override;

    // The price of the next purchase: -1 when there is none, always 0 for a perk.
    int32_t nextPrice() const;
    uint32_t priceCount() const { return static_cast<uint32_t>(prices.size()); }
    // Stored clamped to the price list (-1 for an empty one), then refreshed.
    void setLevel(int32_t n);
    // Fills the first `level` stars and drops the buy button when nothing is left to buy or the player
    // cannot pay. Never empties a star again.
    void refresh();

    // Gives a row of the shop its buy button (while something is left to buy), its level stars and its help
    // bubble, each joining the level; then refreshes. Called while the row still stands alone.
    void buildRow();
    // The text of the row's help bubble.
    void setHelpText(const std::string& text);

    int32_t level() const { return levelValue; }
    bool isPerk() const { return perk != 0; }
    const std::string& upgradeText() const { return upgradeTextValue; }
    const std::vector<int32_t>& priceList() const { return prices; }

    // Set on a perk row once a perk is taken in the open shop: the row then fades out.
    uint8_t fadeOut = 0;

protected:
    // An item of the shop: its prices after the leading 0, and whether it is a perk.
    CMapEntity_UpgradeClass(uint16_t x, uint16_t y, bool blocksPath, SEntitySetup setup,
                            std::initializer_list<int32_t> itemPrices, bool isPerkItem);

private:
    std::vector<int32_t> prices{0};
    int32_t levelValue = 0;
    uint8_t perk = 0;
    std::string upgradeTextValue = "EMPTY";
};

#define PLUMORA_UPGRADE_ITEM(CLASS)                                                                          \
    class CLASS : public CMapEntity_UpgradeClass {                                                           \
    public:                                                                                                  \
        CLASS(uint16_t x, uint16_t y, bool blocksPath);                                                      \
        CLASS(const CLASS& source) = default;                                                                \
        std::unique_ptr<CMapEntity> clone() const override;                                                  \
    };

PLUMORA_UPGRADE_ITEM(CMapEntity_UpgradeMeds1)
PLUMORA_UPGRADE_ITEM(CMapEntity_UpgradeCharisma)
PLUMORA_UPGRADE_ITEM(CMapEntity_UpgradeDiagnostic)
PLUMORA_UPGRADE_ITEM(CMapEntity_UpgradeSpeed)
PLUMORA_UPGRADE_ITEM(CMapEntity_UpgradeReg)
PLUMORA_UPGRADE_ITEM(CMapEntity_PerkCureTouch)
PLUMORA_UPGRADE_ITEM(CMapEntity_PerkBurst)
PLUMORA_UPGRADE_ITEM(CMapEntity_PerkLuck)
PLUMORA_UPGRADE_ITEM(CMapEntity_PerkVirus)
// Shown in the shop's perk area when no perk can be taken; clicks on it do nothing.
PLUMORA_UPGRADE_ITEM(CMapEntity_PerksArea)

#undef PLUMORA_UPGRADE_ITEM

// A level star of a shop row: "EMPTY", or "FULL" once reached.
class CMapEntity_Puntik : public CMapEntity_Game {
public:
    CMapEntity_Puntik(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Puntik(const CMapEntity_Puntik& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

// The help bubble of a shop row; the shop writes the row's text into its text box.
class CMapEntity_UpgradeHelp : public CMapEntity_Game {
public:
    static constexpr uint16_t kTypeId = 299;
    CMapEntity_UpgradeHelp(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_UpgradeHelp(const CMapEntity_UpgradeHelp& source);
    ~CMapEntity_UpgradeHelp() override;
    std::unique_ptr<CMapEntity> clone() const override;
};

// The shop button of the ward and the world map ("OPEN" and "CLOSED" on the map). Draws no glow.
class CMapEntity_Upgrade : public CMapEntity_Game {
public:
    static constexpr uint16_t kTypeId = 90;
    CMapEntity_Upgrade(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Upgrade(const CMapEntity_Upgrade& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
    void drawOverlay(KGraphic*) override {}
};

// The level of the owned upgrade of that type id in the record, -1 when it was never bought.
int32_t ownedItemLevel(const CPlayerProgress& progress, uint16_t typeId);

// Lets the doctor, the patients and the medicine read the owned upgrades, and the patients the perk icons.
void installUpgradeReaders();
