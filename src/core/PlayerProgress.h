#pragma once
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

class CMapEntity_UpgradeClass;

// Everything the game remembers about one play-through besides the level indices of CGameApp: money, the
// hero, the one-time tips, the perk bytes, the day results, the days played with a perk, the kinds of
// patient already saved and the upgrades owned. The save game writes and restores it field by field.
class CPlayerProgress {
public:
    // The record owns its upgrade entities (outside any level) and deletes them through their virtual
    // destructor. The deleter is bound by addOwnedItem, where the entity's class is complete, so that
    // this record does not depend on the shop's code.
    using OwnedItem = std::unique_ptr<CMapEntity_UpgradeClass, void (*)(CMapEntity_UpgradeClass*)>;

    CPlayerProgress() = default;
    CPlayerProgress(const CPlayerProgress&) = delete;
    CPlayerProgress& operator=(const CPlayerProgress&) = delete;
    ~CPlayerProgress();

    int32_t money() const { return moneyValue; }
    void setMoney(int32_t value) { moneyValue = value; }
    // Never leaves the money below 0.
    void addMoney(int32_t amount);

    int32_t gender() const { return genderValue; }
    void setGender(int32_t value) { genderValue = value; }

    int32_t virusTipShown() const { return virusTip; }
    void setVirusTipShown(int32_t value) { virusTip = value; }
    int32_t shopTipShown() const { return shopTip; }
    void setShopTipShown(int32_t value) { shopTip = value; }
    int32_t clownTipShown() const { return clownTip; }
    void setClownTipShown(int32_t value) { clownTip = value; }
    // Not saved: shown once per run of the program.
    int32_t perkTipShown() const { return perkTip; }
    void setPerkTipShown(int32_t value) { perkTip = value; }

    // Kept only for the save game.
    int32_t reservedValue() const { return reserved; }
    void setReservedValue(int32_t value) { reserved = value; }

    bool perkOwned() const { return perkOwnedValue; }
    void setPerkOwned(bool value) { perkOwnedValue = value; }
    // Not saved: a perk lies in the shop's basket.
    bool perkChosen() const { return perkChosenValue; }
    void setPerkChosen(bool value) { perkChosenValue = value; }

    // Day results: 0 the money goal was reached, 1 the expert goal. At most one pair per level index.
    void setLevelResult(int32_t level, int32_t result);
    // The result of the last pair with this index, -1 when the day never reached a goal.
    // setLevelResult for every pair in order, in one pass: a damaged save.dat with hundreds of thousands of
    // pairs costs time in proportion to their number, not to its square.
    void setLevelResults(const std::vector<std::pair<int32_t, int32_t>>& pairs);
    int32_t levelResult(int32_t level) const;
    int32_t levelResultAt(size_t i) const;
    int32_t resultLevelAt(size_t i) const;

    // Days played with a perk, each index once.
    void addPerkLevel(int32_t level);
    bool perkUsedInLevel(int32_t level) const;

    // Takes ownership of an upgrade entity (any class derived from CMapEntity_UpgradeClass, or that class).
    template <class T> void addOwnedItem(T* item) {
        ownedItemList.emplace_back(item, [](CMapEntity_UpgradeClass* p) { delete static_cast<T*>(p); });
    }
    // The first owned upgrade whose type id, compared as a 16-bit value, equals typeId; nullptr for none.
    // A template only so that the entity's class need be complete where it is called, not here.
    template <class T = CMapEntity_UpgradeClass> T* findOwnedItem(uint16_t typeId) const {
        for (const OwnedItem& item : ownedItemList) {
            T* entity = item.get();
            if (static_cast<uint16_t>(entity->typeId()) == typeId) return entity;
        }
        return nullptr;
    }
    void deleteOwnedItems() { ownedItemList.clear(); }

    // Direct access to the lists, for the save game. reservedList holds the kinds of patient already cured
    // at least once ("first cure" must hold across save and continue).
    std::vector<std::pair<int32_t, int32_t>>& levelResults() { return results; }
    std::vector<int32_t>& perkLevels() { return perkLevelList; }
    std::vector<int32_t>& reservedList() { return reservedValues; }
    std::vector<OwnedItem>& ownedItems() { return ownedItemList; }
    const std::vector<std::pair<int32_t, int32_t>>& levelResults() const { return results; }
    const std::vector<int32_t>& perkLevels() const { return perkLevelList; }
    const std::vector<int32_t>& reservedList() const { return reservedValues; }
    const std::vector<OwnedItem>& ownedItems() const { return ownedItemList; }

private:
    std::vector<OwnedItem> ownedItemList;
    int32_t moneyValue = 0;
    int32_t genderValue = 0;
    int32_t virusTip = 0;
    int32_t shopTip = 0;
    int32_t clownTip = 0;
    int32_t perkTip = 0;
    int32_t reserved = 0;
    bool perkOwnedValue = false;
    bool perkChosenValue = false;
    std::vector<std::pair<int32_t, int32_t>> results;
    std::vector<int32_t> perkLevelList;
    std::vector<int32_t> reservedValues;
};
