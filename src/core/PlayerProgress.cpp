/*
 * Applies the rules of the play-through record to its lists and money. Day results are a plain
 * list of level and result pairs: single lookups scan it, a bulk update indexes it through a
 * temporary hash map. Perk days are tested for membership before being added.
 */
#include "PlayerProgress.h"

#include <algorithm>
#include <unordered_map>

CPlayerProgress::~CPlayerProgress() {
    deleteOwnedItems();
}

void CPlayerProgress::addMoney(int32_t amount) {
    // Summed wide: a large purchase or grant never wraps around.
    int64_t sum = static_cast<int64_t>(moneyValue) + amount;
    // With 50 in hand, an amount of -80 sums to -30 and is stored as 0.
    if (sum < 0) sum = 0;
    if (sum > INT32_MAX) sum = INT32_MAX;
    moneyValue = static_cast<int32_t>(sum);
}

void CPlayerProgress::setLevelResult(int32_t level, int32_t result) {
    for (auto& pair : results) {
        if (pair.first == level) {
            pair.second = result;
            return;
        }
    }
    results.emplace_back(level, result);
}

void CPlayerProgress::setLevelResults(const std::vector<std::pair<int32_t, int32_t>>& pairs) {
    // Where each level first stands: setLevelResult updates that place.
    std::unordered_map<int32_t, size_t> place;
    place.reserve(results.size() + pairs.size());
    for (size_t i = 0; i < results.size(); ++i)
        place.emplace(results[i].first, i);
    for (const auto& pair : pairs) {
        // The size is taken before the push, so a new level maps to the slot its pair will fill.
        // From an empty list, (3,0) takes slot 0 and (3,1) then overwrites it.
        auto [it, added] = place.emplace(pair.first, results.size());
        if (added)
            results.push_back(pair);
        else
            results[it->second].second = pair.second;
    }
}

int32_t CPlayerProgress::levelResult(int32_t level) const {
    // 0 is a real result, so -1 marks "none".
    int32_t found = -1;
    for (const auto& pair : results)
        if (pair.first == level) found = pair.second;
    return found;
}

int32_t CPlayerProgress::levelResultAt(size_t i) const {
    return i < results.size() ? results[i].second : -1;
}

int32_t CPlayerProgress::resultLevelAt(size_t i) const {
    return i < results.size() ? results[i].first : -1;
}

void CPlayerProgress::addPerkLevel(int32_t level) {
    if (!perkUsedInLevel(level)) perkLevelList.push_back(level);
}

bool CPlayerProgress::perkUsedInLevel(int32_t level) const {
    return std::find(perkLevelList.begin(), perkLevelList.end(), level) != perkLevelList.end();
}
