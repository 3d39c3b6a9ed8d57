/*
 * Declares one pair of classes per patient kind through a single macro: the patient itself, built
 * on CMapEntity_PacientClass, and its head, a plain game entity whose class name is the patient's
 * plus "Hlava". Both carry a clone override, so copying through a CMapEntity pointer yields the
 * exact kind. The patient's copy constructor is declared for each kind to define, which is where a
 * kind can add its own step, while the head's copy is defaulted. The macro is undefined at the end
 * so that it doesn't reach including files.
 */
#pragma once
#include "PacientClass.h"

#include <cstdint>
#include <memory>

// The 23 patient kinds: each is its construction values (sprite, body, tunables, disease, flags), and a few
// add a step to the copy. Two pairs cross on purpose: "PACIENT1" draws the sprite "PACIENT2" and the other
// way round, and likewise "PACIENT9" and "PACIENTSAMAN", heads included.

#define PLUMORA_PACIENT_KIND(Class)                                                                          \
    class Class : public CMapEntity_PacientClass {                                                           \
    public:                                                                                                  \
        Class(uint16_t x, uint16_t y, bool blocksPath);                                                      \
        Class(const Class& source);                                                                          \
        std::unique_ptr<CMapEntity> clone() const override;                                                  \
    };                                                                                                       \
    class Class##Hlava : public CMapEntity_Game {                                                            \
    public:                                                                                                  \
        Class##Hlava(uint16_t x, uint16_t y, bool blocksPath);                                               \
        Class##Hlava(const Class##Hlava& source) = default;                                                  \
        std::unique_ptr<CMapEntity> clone() const override;                                                  \
    };

// Each line stands for two classes: this one declares CMapEntity_Nemocnej1 and
// CMapEntity_Nemocnej1Hlava. The macro gives declarations alone, so a new line also needs both
// constructors of the patient, the constructor of the head and both clone functions defined in a
// source file. No semicolon follows, as the macro body already ends with one.
PLUMORA_PACIENT_KIND(CMapEntity_Nemocnej1)
PLUMORA_PACIENT_KIND(CMapEntity_Pacient1)
PLUMORA_PACIENT_KIND(CMapEntity_Pacient2)
PLUMORA_PACIENT_KIND(CMapEntity_Pacient3)
PLUMORA_PACIENT_KIND(CMapEntity_Pacient4)
PLUMORA_PACIENT_KIND(CMapEntity_Pacient5)
PLUMORA_PACIENT_KIND(CMapEntity_Pacient9)
PLUMORA_PACIENT_KIND(CMapEntity_Pacient10)
PLUMORA_PACIENT_KIND(CMapEntity_Pacient11)
PLUMORA_PACIENT_KIND(CMapEntity_Pacient12)
PLUMORA_PACIENT_KIND(CMapEntity_Pacient13)
PLUMORA_PACIENT_KIND(CMapEntity_PacientStarosta)
PLUMORA_PACIENT_KIND(CMapEntity_PacientSaman)
PLUMORA_PACIENT_KIND(CMapEntity_Blazen1)
PLUMORA_PACIENT_KIND(CMapEntity_Blazen2)
PLUMORA_PACIENT_KIND(CMapEntity_Blazen3)
PLUMORA_PACIENT_KIND(CMapEntity_Blazen4)
PLUMORA_PACIENT_KIND(CMapEntity_BlazenCelebrita)
PLUMORA_PACIENT_KIND(CMapEntity_DitePacient1)
PLUMORA_PACIENT_KIND(CMapEntity_DitePacient2)
PLUMORA_PACIENT_KIND(CMapEntity_DitePacient3)
PLUMORA_PACIENT_KIND(CMapEntity_DitePacient4)
PLUMORA_PACIENT_KIND(CMapEntity_DiteHelmut)

#undef PLUMORA_PACIENT_KIND
