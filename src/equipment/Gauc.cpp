/*
 * Keeps track of who sits where on the couches and the bench, and sets up the furniture itself.
 * Constructors lay out the offsets and the seat count, but only the copy constructors create the
 * list of occupants. Furniture therefore has to be cloned before anyone can be seated on it.
 */
#include "Gauc.h"

// The loop stops at the shorter of the seat count and the occupant list, so furniture that was
// never copied, with its empty list, returns -1 like a full one.
int32_t CSeatTable::seatPatient(CMapEntity* entity) {
    for (int32_t i = 0; i < seats && i < static_cast<int32_t>(occupants.size()); ++i) {
        if (occupants[i]) continue;
        occupants[i] = entity;
        return i;
    }
    return -1;
}

void CSeatTable::freeSeat(const CMapEntity* entity) {
    for (EntityRef<CMapEntity>& seat : occupants)
        if (seat.get() == entity) seat.reset();
}

bool CSeatTable::hasFreeSeat() const {
    return freeSeatCount() > 0;
}

// Uses the same bounds as seatPatient(), so a count above 0 means that the next patient will find
// a seat.
int32_t CSeatTable::freeSeatCount() const {
    int32_t free = 0;
    for (int32_t i = 0; i < seats && i < static_cast<int32_t>(occupants.size()); ++i)
        if (!occupants[i]) ++free;
    return free;
}

// Checks the offset list, not the seat count: index 4 of a five-offset table gives (220, 0) even
// if only four seats are in use.
CSeatTable::Offset CSeatTable::seatOffset(int32_t index) const {
    if (index < 0 || index >= static_cast<int32_t>(offsets.size())) return {-1, -1};
    return offsets[index];
}

CMapEntity* CSeatTable::occupantAt(int32_t index) const {
    if (index < 0 || index >= static_cast<int32_t>(occupants.size())) return nullptr;
    return occupants[index].get();
}

// Replaces any earlier layout: 5 seats lie at x = 0, 55, 110, 165 and 220. The occupant list is
// not resized here.
void CSeatTable::setEvenSeats(int32_t count) {
    offsets.clear();
    for (int32_t i = 0; i < count; ++i)
        offsets.push_back({55 * i, 0});
    seats = count;
}

// Sized by seats, so that must already be copied. The check keeps a negative count from turning
// into a huge unsigned size.
void CSeatTable::freshOccupants() {
    occupants.assign(seats > 0 ? seats : 0, EntityRef<CMapEntity>());
}

namespace {
// Overrides whatever kind the caller passed, so every couch class is of kind 22.
SEntitySetup couch(SEntitySetup setup) {
    setup.kind = 22;
    return setup;
}
SEntitySetup bench(SEntitySetup setup) {
    setup.kind = 24;
    return setup;
}
} // namespace

CMapEntity_GaucClass::CMapEntity_GaucClass(uint16_t x, uint16_t y, bool blocksPath, SEntitySetup setup)
    : CMapEntity_Game(x, y, blocksPath, couch(std::move(setup))) {
    setEvenSeats(5);
}

// Copying the table also brings the source's occupants; dropping them keeps one patient from being
// seated on two couches.
CMapEntity_GaucClass::CMapEntity_GaucClass(const CMapEntity_GaucClass& source)
    : CMapEntity_Game(source), CSeatTable(source) {
    freshOccupants();
}

std::unique_ptr<CMapEntity> CMapEntity_GaucClass::clone() const {
    return std::make_unique<CMapEntity_GaucClass>(*this);
}

CMapEntity_Gauc1::CMapEntity_Gauc1(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_GaucClass(x, y, blocksPath,
                           {.typeId = 110, .name = "GAUC1", .sprite = "SOFA1", .penalty = 1000}) {}

std::unique_ptr<CMapEntity> CMapEntity_Gauc1::clone() const {
    return std::make_unique<CMapEntity_Gauc1>(*this);
}

CMapEntity_Gauc1b::CMapEntity_Gauc1b(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_GaucClass(x, y, blocksPath,
                           {.typeId = 242, .name = "GAUC1B", .sprite = "SOFA1B", .penalty = 1000}) {
    // Runs after the base constructor and replaces its five seats; the sixth lies at x = 275.
    setEvenSeats(6);
}

std::unique_ptr<CMapEntity> CMapEntity_Gauc1b::clone() const {
    return std::make_unique<CMapEntity_Gauc1b>(*this);
}

CMapEntity_Gauc2::CMapEntity_Gauc2(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_GaucClass(x, y, blocksPath,
                           {.typeId = 128, .name = "GAUC2", .sprite = "SOFA2", .penalty = 1000}) {}

std::unique_ptr<CMapEntity> CMapEntity_Gauc2::clone() const {
    return std::make_unique<CMapEntity_Gauc2>(*this);
}

CMapEntity_Gauc3::CMapEntity_Gauc3(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_GaucClass(x, y, blocksPath,
                           {.typeId = 277, .name = "GAUC3", .sprite = "SOFA3", .penalty = 1000}) {}

std::unique_ptr<CMapEntity> CMapEntity_Gauc3::clone() const {
    return std::make_unique<CMapEntity_Gauc3>(*this);
}

CMapEntity_Gauc4::CMapEntity_Gauc4(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_GaucClass(x, y, blocksPath,
                           {.typeId = 287, .name = "GAUC4", .sprite = "SOFA4", .penalty = 1000}) {}

std::unique_ptr<CMapEntity> CMapEntity_Gauc4::clone() const {
    return std::make_unique<CMapEntity_Gauc4>(*this);
}

CMapEntity_GaucColorsClass::CMapEntity_GaucColorsClass(uint16_t x, uint16_t y, bool blocksPath,
                                                       SEntitySetup setup)
    : CMapEntity_Game(x, y, blocksPath, bench(std::move(setup))) {
    setEvenSeats(5);
}

// As with the couches, a copy keeps the layout but starts with nobody seated.
CMapEntity_GaucColorsClass::CMapEntity_GaucColorsClass(const CMapEntity_GaucColorsClass& source)
    : CMapEntity_Game(source), CSeatTable(source) {
    freshOccupants();
}

std::unique_ptr<CMapEntity> CMapEntity_GaucColorsClass::clone() const {
    return std::make_unique<CMapEntity_GaucColorsClass>(*this);
}

// A copy gets four occupant entries, so seatPatient() hands out indexes 0 to 3 only.
CMapEntity_GaucColors::CMapEntity_GaucColors(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_GaucColorsClass(x, y, blocksPath,
                                 {.typeId = 172, .name = "GAUCCOLORS", .sprite = "EMPTY", .penalty = 1000}) {
    // Only the seat count changes: the base's fifth offset stays in the list, never used.
    seats = 4;
}

std::unique_ptr<CMapEntity> CMapEntity_GaucColors::clone() const {
    return std::make_unique<CMapEntity_GaucColors>(*this);
}
