#pragma once
#include <engine/EntityRef.h>
#include <engine/MapEntityGame.h>

#include <cstdint>
#include <utility>
#include <vector>

// The seats of a couch or of the bed-waiting bench: a fixed number of seats, each with an offset from the
// entity's position and the entity seated on it. The patient code reaches either kind of seat furniture
// through this table (dynamic_cast<CSeatTable*>), so both answer the same operations alike.
class CSeatTable {
public:
    struct Offset {
        int32_t x = 0;
        int32_t y = 0;
    };

    // The first free seat in index order receives the entity: its index, or -1 when every seat is taken.
    int32_t seatPatient(CMapEntity* entity);
    // Every seat holding that entity becomes free.
    void freeSeat(const CMapEntity* entity);
    bool hasFreeSeat() const;
    int32_t freeSeatCount() const;
    // The seat's offset from the furniture's position, or (-1, -1) for an index outside the offset list.
    Offset seatOffset(int32_t index) const;
    // Who sits on that seat, or nullptr (a free seat, or an index out of range).
    CMapEntity* occupantAt(int32_t index) const;
    int32_t seatCount() const { return seats; }

protected:
    // Seat i at (55 x i, 0) for i = 0 .. count - 1.
    void setEvenSeats(int32_t count);
    // A fresh table of free seats for a new copy; the offsets stay.
    void freshOccupants();

    // A seated entity belongs to the level; a deleted one leaves its seat free.
    std::vector<EntityRef<CMapEntity>> occupants;
    std::vector<Offset> offsets;
    int32_t seats = 0;
};

// Arrival couches: patients wait here until the player drags them away. The patient code seats arrivals on
// the last couch (kind 22) of the level.
class CMapEntity_GaucClass : public CMapEntity_Game, public CSeatTable {
public:
    CMapEntity_GaucClass(uint16_t x, uint16_t y, bool blocksPath, SEntitySetup setup = {});
    CMapEntity_GaucClass(const CMapEntity_GaucClass& source);
    std::unique_ptr<CMapEntity> clone() const override;
};

class CMapEntity_Gauc1 : public CMapEntity_GaucClass {
public:
    CMapEntity_Gauc1(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Gauc1(const CMapEntity_Gauc1& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

// The long couch: six seats.
class CMapEntity_Gauc1b : public CMapEntity_GaucClass {
public:
    CMapEntity_Gauc1b(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Gauc1b(const CMapEntity_Gauc1b& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

class CMapEntity_Gauc2 : public CMapEntity_GaucClass {
public:
    CMapEntity_Gauc2(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Gauc2(const CMapEntity_Gauc2& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

class CMapEntity_Gauc3 : public CMapEntity_GaucClass {
public:
    CMapEntity_Gauc3(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Gauc3(const CMapEntity_Gauc3& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

class CMapEntity_Gauc4 : public CMapEntity_GaucClass {
public:
    CMapEntity_Gauc4(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_Gauc4(const CMapEntity_Gauc4& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};

// The invisible bench where examined patients wait to be dragged into a bed (kind 24). The patient code
// takes the last bench of the level.
class CMapEntity_GaucColorsClass : public CMapEntity_Game, public CSeatTable {
public:
    CMapEntity_GaucColorsClass(uint16_t x, uint16_t y, bool blocksPath, SEntitySetup setup = {});
    CMapEntity_GaucColorsClass(const CMapEntity_GaucColorsClass& source);
    std::unique_ptr<CMapEntity> clone() const override;
};

// Four seats: the first four offsets of the base table (the fifth is never used).
class CMapEntity_GaucColors : public CMapEntity_GaucColorsClass {
public:
    CMapEntity_GaucColors(uint16_t x, uint16_t y, bool blocksPath);
    CMapEntity_GaucColors(const CMapEntity_GaucColors& source) = default;
    std::unique_ptr<CMapEntity> clone() const override;
};
