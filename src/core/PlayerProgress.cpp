#include "PlayerProgress.h"

#include <algorithm>

CPlayerProgress::~CPlayerProgress() {
    deleteOwnedItems();
}

void CPlayerProgress::addMoney(int32_t amount) {
    // Summed wide: a large purchase or grant never wraps around.
    int64_t sum = static_cast<int64_t>(moneyValue) + amount;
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

int32_t CPlayerProgress::levelResult(int32_t level) const {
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
