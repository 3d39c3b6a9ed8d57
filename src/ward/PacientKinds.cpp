/*
 * Defines the concrete patient kinds and their heads, mostly as data on top of shared base
 * classes. Each patient constructor passes its position to the base and then hands setUpKind one
 * table of figures, ids and names, while each head is built from headSetup alone. Copies of the
 * right concrete type come from clone, which runs the copy constructor, and several kinds use that
 * constructor to put their own settings over what the base copied. Body and head are tied only by
 * their literals: a head's name and sprite are those of its body with HLAVA appended, so the two
 * have to change together.
 */
#include "PacientKinds.h"

#include <engine/Sprite.h>

namespace {
// Heads are plain pictures: kind 10, no behaviour of their own.
SEntitySetup headSetup(int32_t typeId, const char* name, const char* sprite) {
    // Fields not named here keep the defaults of the struct, so heads differ from one another only
    // in id, name and sprite. The call is evaluated as a base constructor argument, before the
    // head exists, so it can't depend on the entity. Name and sprite have the same type and the
    // compiler won't notice a swap; the order matters for kinds where they differ, as in 2001 with
    // PACIENT1HLAVA and PACIENT2HLAVA.
    return {.kind = 10, .typeId = typeId, .name = name, .sprite = sprite};
}
} // namespace

// Moves a kind's head up or down on its body; what the head contains stays where it is.
static void moveHeadOf(CMapEntity_PacientClass& patient, float y) {
    // A patient without a head is left as it is. The second test covers head() returning the
    // patient itself, where the offset would move the whole patient instead of its head. Callers
    // run this after the base copy, since it acts on whichever head the new patient holds at that
    // moment.
    if (CMapEntity* head = patient.head(); head && head != &patient) head->setRelativeY(y, false);
}

// The base part is complete before the body runs, so setUpKind works on an already constructed
// patient. The same x and y go to both calls and have to agree.
CMapEntity_Nemocnej1::CMapEntity_Nemocnej1(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_PacientClass(x, y, blocksPath) {
    // Designated initializers must follow the order in which the struct declares its fields, so a
    // new entry has to go in its proper place and not simply at the end. Entries left out, such as
    // extraSavedKind and runner here, take the struct's defaults.
    setUpKind(x, y,
              {.recoveryspeed = 0.4f,
               .patience = 0.017f,
               .money = 1.0f,
               .bodyKind = 0,
               .typeId = 260,
               .sprite = "NEMOCNEJ1",
               .name = "NEMOCNEJ1",
               .diseasename = "Sick",
               .pressurespeed = 0.012f});
}

// The base copies first and the body then overrides, so the settings below win over whatever the
// source held. They are applied on every copy, including a copy of a copy; the coordinate
// constructor above does not make them itself.
CMapEntity_Nemocnej1::CMapEntity_Nemocnej1(const CMapEntity_Nemocnej1& source)
    : CMapEntity_PacientClass(source) {
    // Has to stay in the body, after the base copy, so that what it sets replaces the state taken
    // over from the source.
    startWithFullMeter();
    // A fixed value, so a copy carries 1 even if the source was changed meanwhile. The other kinds
    // that choose a symptomKind also set duration; this one leaves duration as the base copy made
    // it.
    symptomKind = 1;
}

std::unique_ptr<CMapEntity> CMapEntity_Nemocnej1::clone() const {
    // Naming this class in make_unique keeps the copy's concrete type and runs the copy
    // constructor above. A kind that merely inherited clone from another kind would come back as
    // that other kind, without its own settings. The caller owns the result through a CMapEntity
    // pointer, so destroying it correctly depends on a virtual destructor there.
    return std::make_unique<CMapEntity_Nemocnej1>(*this);
}

// The id is two above the body's 260. For the other kinds the head is exactly one above, for
// example 2000 and 2001, so a head's id can't be worked out by adding one in general.
CMapEntity_Nemocnej1Hlava::CMapEntity_Nemocnej1Hlava(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath, headSetup(262, "NEMOCNEJ1HLAVA", "NEMOCNEJ1HLAVA")) {}

std::unique_ptr<CMapEntity> CMapEntity_Nemocnej1Hlava::clone() const {
    // Nothing is adjusted when a head is copied. Where a kind needs its head at another height,
    // the patient does that to its own head through moveHeadOf.
    return std::make_unique<CMapEntity_Nemocnej1Hlava>(*this);
}

CMapEntity_Pacient1::CMapEntity_Pacient1(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_PacientClass(x, y, blocksPath) {
    // Name and sprite differ on purpose of the data: PACIENT1 is drawn with PACIENT2, and the next
    // kind has them the other way round. Neither string can be derived from the other or from the
    // class name.
    setUpKind(x, y,
              {.recoveryspeed = 0.4f,
               .patience = 0.017f,
               .money = 1.0f,
               .bodyKind = 1,
               .typeId = 2000,
               .sprite = "PACIENT2",
               .name = "PACIENT1",
               .diseasename = "Mad Cow Disease",
               .pressurespeed = 0.022f});
}

// Adds nothing to the base copy and does not call setUpKind again, so the table's values have to
// arrive through the base. Because this constructor is written by hand, a data member added to the
// class would not be copied unless it is listed here.
CMapEntity_Pacient1::CMapEntity_Pacient1(const CMapEntity_Pacient1& source)
    : CMapEntity_PacientClass(source) {}

std::unique_ptr<CMapEntity> CMapEntity_Pacient1::clone() const {
    return std::make_unique<CMapEntity_Pacient1>(*this);
}

// Follows the body on both counts: the name extends PACIENT1 and the sprite extends PACIENT2.
// Changing just one side would pair a body with the head picture of another kind.
CMapEntity_Pacient1Hlava::CMapEntity_Pacient1Hlava(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath, headSetup(2001, "PACIENT1HLAVA", "PACIENT2HLAVA")) {}

std::unique_ptr<CMapEntity> CMapEntity_Pacient1Hlava::clone() const {
    return std::make_unique<CMapEntity_Pacient1Hlava>(*this);
}

CMapEntity_Pacient2::CMapEntity_Pacient2(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_PacientClass(x, y, blocksPath) {
    // The other half of the crossed pair, drawn with PACIENT1. Its money figure of 0.5 is the
    // lowest in these tables.
    setUpKind(x, y,
              {.recoveryspeed = 0.5f,
               .patience = 0.008f,
               .money = 0.5f,
               .bodyKind = 0,
               .typeId = 3000,
               .sprite = "PACIENT1",
               .name = "PACIENT2",
               .diseasename = "Swimmers ear",
               .pressurespeed = 0.01f});
}

CMapEntity_Pacient2::CMapEntity_Pacient2(const CMapEntity_Pacient2& source)
    : CMapEntity_PacientClass(source) {}

std::unique_ptr<CMapEntity> CMapEntity_Pacient2::clone() const {
    return std::make_unique<CMapEntity_Pacient2>(*this);
}

// Crossed like its body, so the sprite argument belongs to PACIENT1 although the name says
// PACIENT2.
CMapEntity_Pacient2Hlava::CMapEntity_Pacient2Hlava(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath, headSetup(3001, "PACIENT2HLAVA", "PACIENT1HLAVA")) {}

std::unique_ptr<CMapEntity> CMapEntity_Pacient2Hlava::clone() const {
    return std::make_unique<CMapEntity_Pacient2Hlava>(*this);
}

CMapEntity_Pacient3::CMapEntity_Pacient3(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_PacientClass(x, y, blocksPath) {
    // One of the five kinds that set extraSavedKind, along with PacientStarosta, PacientSaman,
    // BlazenCelebrita and DiteHelmut. Its patience figure of 0.07 is the highest of all the kinds,
    // almost nine times the 0.008 of Pacient2.
    setUpKind(x, y,
              {.recoveryspeed = 0.3f,
               .patience = 0.07f,
               .money = 8.0f,
               .extraSavedKind = true,
               .bodyKind = 1,
               .typeId = 4000,
               .sprite = "PACIENT3",
               .name = "PACIENT3",
               .diseasename = "B-Hives",
               .pressurespeed = 0.008f});
}

CMapEntity_Pacient3::CMapEntity_Pacient3(const CMapEntity_Pacient3& source)
    : CMapEntity_PacientClass(source) {}

std::unique_ptr<CMapEntity> CMapEntity_Pacient3::clone() const {
    return std::make_unique<CMapEntity_Pacient3>(*this);
}

CMapEntity_Pacient3Hlava::CMapEntity_Pacient3Hlava(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath, headSetup(4001, "PACIENT3HLAVA", "PACIENT3HLAVA")) {}

std::unique_ptr<CMapEntity> CMapEntity_Pacient3Hlava::clone() const {
    return std::make_unique<CMapEntity_Pacient3Hlava>(*this);
}

CMapEntity_Pacient4::CMapEntity_Pacient4(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_PacientClass(x, y, blocksPath) {
    // The thousands pattern in the ids runs one ahead of the class number here: Pacient4 has 5000
    // and its head 5001. It can't be used as a formula, since Pacient9 and later numbered kinds
    // have small ids.
    setUpKind(x, y,
              {.recoveryspeed = 0.38f,
               .patience = 0.01f,
               .money = 2.7f,
               .bodyKind = 0,
               .typeId = 5000,
               .sprite = "PACIENT4",
               .name = "PACIENT4",
               .diseasename = "Horse Throat",
               .pressurespeed = 0.015f});
}

CMapEntity_Pacient4::CMapEntity_Pacient4(const CMapEntity_Pacient4& source)
    : CMapEntity_PacientClass(source) {
    // The offset of -15 is the largest of the three kinds that move their heads; Pacient5 uses -9
    // and Blazen2 uses -3. It needs the head that the base copy has left in place, so it can't
    // move into the coordinate constructor unchanged. A copy that has no head simply skips it.
    moveHeadOf(*this, -15);
}

std::unique_ptr<CMapEntity> CMapEntity_Pacient4::clone() const {
    return std::make_unique<CMapEntity_Pacient4>(*this);
}

CMapEntity_Pacient4Hlava::CMapEntity_Pacient4Hlava(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath, headSetup(5001, "PACIENT4HLAVA", "PACIENT4HLAVA")) {}

std::unique_ptr<CMapEntity> CMapEntity_Pacient4Hlava::clone() const {
    return std::make_unique<CMapEntity_Pacient4Hlava>(*this);
}

CMapEntity_Pacient5::CMapEntity_Pacient5(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_PacientClass(x, y, blocksPath) {
    // With a pressurespeed of 0.0035 this kind is far below the 0.015 of Pacient4, so a misplaced
    // zero in these small figures changes a kind completely.
    setUpKind(x, y,
              {.recoveryspeed = 0.27f,
               .patience = 0.014f,
               .money = 4.0f,
               .bodyKind = 0,
               .typeId = 6000,
               .sprite = "PACIENT5",
               .name = "PACIENT5",
               .diseasename = "Hay Fever",
               .pressurespeed = 0.0035f});
}

CMapEntity_Pacient5::CMapEntity_Pacient5(const CMapEntity_Pacient5& source)
    : CMapEntity_PacientClass(source) {
    // Independent of the two assignments below, so their order among themselves doesn't matter;
    // all three only have to follow the base copy.
    moveHeadOf(*this, -9);
    // Same symptomKind as Nemocnej1, but here it is paired with a duration of its own. When the
    // kind of symptom is changed, the duration below needs a look as well.
    symptomKind = 1;
    duration = 3000;
}

std::unique_ptr<CMapEntity> CMapEntity_Pacient5::clone() const {
    return std::make_unique<CMapEntity_Pacient5>(*this);
}

CMapEntity_Pacient5Hlava::CMapEntity_Pacient5Hlava(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath, headSetup(6001, "PACIENT5HLAVA", "PACIENT5HLAVA")) {}

std::unique_ptr<CMapEntity> CMapEntity_Pacient5Hlava::clone() const {
    return std::make_unique<CMapEntity_Pacient5Hlava>(*this);
}

CMapEntity_Pacient9::CMapEntity_Pacient9(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_PacientClass(x, y, blocksPath) {
    // Another crossed pair: PACIENT9 is drawn with PACIENTSAMAN, while CMapEntity_PacientSaman is
    // drawn with PACIENT9. Editing either sprite means checking four places, the two bodies and
    // the two heads.
    setUpKind(x, y,
              {.recoveryspeed = 0.4f,
               .patience = 0.024f,
               .money = 2.2f,
               .bodyKind = 0,
               .typeId = 81,
               .sprite = "PACIENTSAMAN",
               .name = "PACIENT9",
               .diseasename = "Elephantisis",
               .pressurespeed = 0.015f});
}

CMapEntity_Pacient9::CMapEntity_Pacient9(const CMapEntity_Pacient9& source)
    : CMapEntity_PacientClass(source) {}

std::unique_ptr<CMapEntity> CMapEntity_Pacient9::clone() const {
    return std::make_unique<CMapEntity_Pacient9>(*this);
}

// The name comes from the body's name and the sprite from the body's sprite, which is why SAMAN
// appears only in the last argument.
CMapEntity_Pacient9Hlava::CMapEntity_Pacient9Hlava(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath, headSetup(82, "PACIENT9HLAVA", "PACIENTSAMANHLAVA")) {}

std::unique_ptr<CMapEntity> CMapEntity_Pacient9Hlava::clone() const {
    return std::make_unique<CMapEntity_Pacient9Hlava>(*this);
}

CMapEntity_Pacient10::CMapEntity_Pacient10(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_PacientClass(x, y, blocksPath) {
    // Ids 83 and 84 follow directly on the 81 and 82 of Pacient9 and its head, so there is no free
    // number between the two kinds.
    setUpKind(x, y,
              {.recoveryspeed = 0.35f,
               .patience = 0.01f,
               .money = 4.0f,
               .bodyKind = 1,
               .typeId = 83,
               .sprite = "PACIENT10",
               .name = "PACIENT10",
               .diseasename = "Shrunken head",
               .pressurespeed = 0.01f});
}

CMapEntity_Pacient10::CMapEntity_Pacient10(const CMapEntity_Pacient10& source)
    : CMapEntity_PacientClass(source) {}

std::unique_ptr<CMapEntity> CMapEntity_Pacient10::clone() const {
    return std::make_unique<CMapEntity_Pacient10>(*this);
}

CMapEntity_Pacient10Hlava::CMapEntity_Pacient10Hlava(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath, headSetup(84, "PACIENT10HLAVA", "PACIENT10HLAVA")) {}

std::unique_ptr<CMapEntity> CMapEntity_Pacient10Hlava::clone() const {
    return std::make_unique<CMapEntity_Pacient10Hlava>(*this);
}

CMapEntity_Pacient11::CMapEntity_Pacient11(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_PacientClass(x, y, blocksPath) {
    // Half the recoveryspeed of nothing else in particular, but low at 0.18; only PacientStarosta
    // is lower, with 0.15.
    setUpKind(x, y,
              {.recoveryspeed = 0.18f,
               .patience = 0.015f,
               .money = 9.0f,
               .bodyKind = 0,
               .typeId = 99,
               .sprite = "PACIENT11",
               .name = "PACIENT11",
               .diseasename = "3rd deg. sideburns",
               .pressurespeed = 0.008f});
}

CMapEntity_Pacient11::CMapEntity_Pacient11(const CMapEntity_Pacient11& source)
    : CMapEntity_PacientClass(source) {
    // Applied before the two assignments below, which therefore have the last word on symptomKind
    // and duration whatever this call touches.
    startWithFullMeter();
    // The only kind here that uses symptomKind 4. Its duration of 2500 is also its own, since
    // Pacient5 and Blazen2 both take 3000.
    symptomKind = 4;
    duration = 2500;
}

std::unique_ptr<CMapEntity> CMapEntity_Pacient11::clone() const {
    return std::make_unique<CMapEntity_Pacient11>(*this);
}

CMapEntity_Pacient11Hlava::CMapEntity_Pacient11Hlava(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath, headSetup(100, "PACIENT11HLAVA", "PACIENT11HLAVA")) {}

std::unique_ptr<CMapEntity> CMapEntity_Pacient11Hlava::clone() const {
    return std::make_unique<CMapEntity_Pacient11Hlava>(*this);
}

CMapEntity_Pacient12::CMapEntity_Pacient12(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_PacientClass(x, y, blocksPath) {
    // Body and head take 114 and 115, and Pacient13 goes on at once with 116 and 117, so this run
    // of ids is full.
    setUpKind(x, y,
              {.recoveryspeed = 0.2f,
               .patience = 0.035f,
               .money = 12.0f,
               .bodyKind = 1,
               .typeId = 114,
               .sprite = "PACIENT12",
               .name = "PACIENT12",
               .diseasename = "Leperchaun",
               .pressurespeed = 0.005f});
}

CMapEntity_Pacient12::CMapEntity_Pacient12(const CMapEntity_Pacient12& source)
    : CMapEntity_PacientClass(source) {
    // The single change on top of the base copy. Unlike Pacient11, this kind leaves symptomKind
    // and duration as the base copy made them.
    startWithFullMeter();
}

std::unique_ptr<CMapEntity> CMapEntity_Pacient12::clone() const {
    return std::make_unique<CMapEntity_Pacient12>(*this);
}

CMapEntity_Pacient12Hlava::CMapEntity_Pacient12Hlava(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath, headSetup(115, "PACIENT12HLAVA", "PACIENT12HLAVA")) {}

std::unique_ptr<CMapEntity> CMapEntity_Pacient12Hlava::clone() const {
    return std::make_unique<CMapEntity_Pacient12Hlava>(*this);
}

CMapEntity_Pacient13::CMapEntity_Pacient13(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_PacientClass(x, y, blocksPath) {
    // The only table without a diseasename, so that field keeps the struct's default. It is also
    // the only one with bodyKind 3; the other kinds use 0, 1 or 4.
    setUpKind(x, y,
              {.recoveryspeed = 0.4f,
               .patience = 0.04f,
               .money = 15.0f,
               .bodyKind = 3,
               .typeId = 116,
               .sprite = "PACIENT13",
               .name = "PACIENT13",
               .pressurespeed = 0.012f});
}

CMapEntity_Pacient13::CMapEntity_Pacient13(const CMapEntity_Pacient13& source)
    : CMapEntity_PacientClass(source) {
    // Repeated on each copy, so cloning a patient that has been in use still applies this starting
    // state to the new one.
    startWithFullMeter();
}

std::unique_ptr<CMapEntity> CMapEntity_Pacient13::clone() const {
    return std::make_unique<CMapEntity_Pacient13>(*this);
}

CMapEntity_Pacient13Hlava::CMapEntity_Pacient13Hlava(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath, headSetup(117, "PACIENT13HLAVA", "PACIENT13HLAVA")) {}

std::unique_ptr<CMapEntity> CMapEntity_Pacient13Hlava::clone() const {
    return std::make_unique<CMapEntity_Pacient13Hlava>(*this);
}

CMapEntity_PacientStarosta::CMapEntity_PacientStarosta(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_PacientClass(x, y, blocksPath) {
    // Has the lowest recoveryspeed of all the kinds, 0.15, and sets extraSavedKind. Name and
    // sprite are the same here, so its head needs no crossed strings.
    setUpKind(x, y,
              {.recoveryspeed = 0.15f,
               .patience = 0.031f,
               .money = 7.0f,
               .extraSavedKind = true,
               .bodyKind = 1,
               .typeId = 7000,
               .sprite = "PACIENTSTAROSTA",
               .name = "PACIENTSTAROSTA",
               .diseasename = "Conjuntiv-iris",
               .pressurespeed = 0.012f});
}

CMapEntity_PacientStarosta::CMapEntity_PacientStarosta(const CMapEntity_PacientStarosta& source)
    : CMapEntity_PacientClass(source) {}

std::unique_ptr<CMapEntity> CMapEntity_PacientStarosta::clone() const {
    return std::make_unique<CMapEntity_PacientStarosta>(*this);
}

CMapEntity_PacientStarostaHlava::CMapEntity_PacientStarostaHlava(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath, headSetup(7001, "PACIENTSTAROSTAHLAVA", "PACIENTSTAROSTAHLAVA")) {}

std::unique_ptr<CMapEntity> CMapEntity_PacientStarostaHlava::clone() const {
    return std::make_unique<CMapEntity_PacientStarostaHlava>(*this);
}

CMapEntity_PacientSaman::CMapEntity_PacientSaman(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_PacientClass(x, y, blocksPath) {
    // Holds two extremes of the tables, the highest money at 20 and the lowest pressurespeed at
    // 0.002. The sprite is PACIENT9, the counterpart of the crossing in CMapEntity_Pacient9.
    setUpKind(x, y,
              {.recoveryspeed = 0.2f,
               .patience = 0.024f,
               .money = 20.0f,
               .extraSavedKind = true,
               .bodyKind = 0,
               .typeId = 103,
               .sprite = "PACIENT9",
               .name = "PACIENTSAMAN",
               .diseasename = "Baboonic plague",
               .pressurespeed = 0.002f});
}

CMapEntity_PacientSaman::CMapEntity_PacientSaman(const CMapEntity_PacientSaman& source)
    : CMapEntity_PacientClass(source) {}

std::unique_ptr<CMapEntity> CMapEntity_PacientSaman::clone() const {
    return std::make_unique<CMapEntity_PacientSaman>(*this);
}

// Drawn with PACIENT9HLAVA to match the body's sprite, while CMapEntity_Pacient9Hlava takes the
// picture named after this kind.
CMapEntity_PacientSamanHlava::CMapEntity_PacientSamanHlava(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath, headSetup(104, "PACIENTSAMANHLAVA", "PACIENT9HLAVA")) {}

std::unique_ptr<CMapEntity> CMapEntity_PacientSamanHlava::clone() const {
    return std::make_unique<CMapEntity_PacientSamanHlava>(*this);
}

CMapEntity_Blazen1::CMapEntity_Blazen1(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_PacientClass(x, y, blocksPath) {
    // Shares patience 0.008 with Pacient2, DitePacient1 and BlazenCelebrita, the lowest value
    // used.
    setUpKind(x, y,
              {.recoveryspeed = 0.6f,
               .patience = 0.008f,
               .money = 1.9f,
               .bodyKind = 0,
               .typeId = 152,
               .sprite = "BLAZEN1",
               .name = "BLAZEN1",
               .diseasename = "Bipolarbear Disorder",
               .pressurespeed = 0.012f});
}

// With no settings of its own, a clone of this kind differs from its source only where the base
// copy makes it differ.
CMapEntity_Blazen1::CMapEntity_Blazen1(const CMapEntity_Blazen1& source) : CMapEntity_PacientClass(source) {}

std::unique_ptr<CMapEntity> CMapEntity_Blazen1::clone() const {
    return std::make_unique<CMapEntity_Blazen1>(*this);
}

CMapEntity_Blazen1Hlava::CMapEntity_Blazen1Hlava(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath, headSetup(153, "BLAZEN1HLAVA", "BLAZEN1HLAVA")) {}

std::unique_ptr<CMapEntity> CMapEntity_Blazen1Hlava::clone() const {
    return std::make_unique<CMapEntity_Blazen1Hlava>(*this);
}

CMapEntity_Blazen2::CMapEntity_Blazen2(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_PacientClass(x, y, blocksPath) {
    setUpKind(x, y,
              {.recoveryspeed = 0.6f,
               .patience = 0.01f,
               .money = 3.5f,
               .bodyKind = 1,
               .typeId = 157,
               .sprite = "BLAZEN2",
               .name = "BLAZEN2",
               .diseasename = "Squirrely",
               .pressurespeed = 0.015f});
}

CMapEntity_Blazen2::CMapEntity_Blazen2(const CMapEntity_Blazen2& source) : CMapEntity_PacientClass(source) {
    // The smallest head offset in use, -3. As with the other moved heads, it is given to the copy
    // after the base has finished with it.
    moveHeadOf(*this, -3);
    // The only kind with symptomKind 2; the duration of 3000 equals that of Pacient5, although the
    // symptomKind differs.
    symptomKind = 2;
    duration = 3000;
}

std::unique_ptr<CMapEntity> CMapEntity_Blazen2::clone() const {
    return std::make_unique<CMapEntity_Blazen2>(*this);
}

CMapEntity_Blazen2Hlava::CMapEntity_Blazen2Hlava(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath, headSetup(158, "BLAZEN2HLAVA", "BLAZEN2HLAVA")) {}

std::unique_ptr<CMapEntity> CMapEntity_Blazen2Hlava::clone() const {
    return std::make_unique<CMapEntity_Blazen2Hlava>(*this);
}

CMapEntity_Blazen3::CMapEntity_Blazen3(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_PacientClass(x, y, blocksPath) {
    // The only kind that sets runner, and also the only one that adjusts escapeTimer when it is
    // copied. The two settings live in different constructors, so a second kind modelled on this
    // one has to take over both.
    setUpKind(x, y,
              {.recoveryspeed = 0.3f,
               .patience = 0.015f,
               .money = 7.0f,
               .runner = true,
               .bodyKind = 0,
               .typeId = 164,
               .sprite = "BLAZEN3",
               .name = "BLAZEN3",
               .diseasename = "Dislocated Elvis",
               .pressurespeed = 0.009f});
}

CMapEntity_Blazen3::CMapEntity_Blazen3(const CMapEntity_Blazen3& source) : CMapEntity_PacientClass(source) {
    // The pointer is used without a test, so the base copy constructor must already have created
    // the timer. The period of 12000 is set on each copy, over whatever period the base gave it.
    escapeTimer->setPeriod(12000);
}

std::unique_ptr<CMapEntity> CMapEntity_Blazen3::clone() const {
    return std::make_unique<CMapEntity_Blazen3>(*this);
}

CMapEntity_Blazen3Hlava::CMapEntity_Blazen3Hlava(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath, headSetup(165, "BLAZEN3HLAVA", "BLAZEN3HLAVA")) {}

std::unique_ptr<CMapEntity> CMapEntity_Blazen3Hlava::clone() const {
    return std::make_unique<CMapEntity_Blazen3Hlava>(*this);
}

CMapEntity_Blazen4::CMapEntity_Blazen4(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_PacientClass(x, y, blocksPath) {
    // Leaves runner out, unlike Blazen3 just above, and so keeps the struct's default for it.
    setUpKind(x, y,
              {.recoveryspeed = 0.25f,
               .patience = 0.01f,
               .money = 8.5f,
               .bodyKind = 1,
               .typeId = 170,
               .sprite = "BLAZEN4",
               .name = "BLAZEN4",
               .diseasename = "Pearanoid",
               .pressurespeed = 0.007f});
}

CMapEntity_Blazen4::CMapEntity_Blazen4(const CMapEntity_Blazen4& source) : CMapEntity_PacientClass(source) {}

std::unique_ptr<CMapEntity> CMapEntity_Blazen4::clone() const {
    return std::make_unique<CMapEntity_Blazen4>(*this);
}

CMapEntity_Blazen4Hlava::CMapEntity_Blazen4Hlava(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath, headSetup(171, "BLAZEN4HLAVA", "BLAZEN4HLAVA")) {}

std::unique_ptr<CMapEntity> CMapEntity_Blazen4Hlava::clone() const {
    return std::make_unique<CMapEntity_Blazen4Hlava>(*this);
}

CMapEntity_BlazenCelebrita::CMapEntity_BlazenCelebrita(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_PacientClass(x, y, blocksPath) {
    // The id 160 lies between the head of Blazen2 at 158 and the body of Blazen3 at 164, so ids
    // don't follow the order of the classes. Its money figure of 19 is second only to
    // PacientSaman's 20.
    setUpKind(x, y,
              {.recoveryspeed = 0.6f,
               .patience = 0.008f,
               .money = 19.0f,
               .extraSavedKind = true,
               .bodyKind = 0,
               .typeId = 160,
               .sprite = "BLAZENCELEBRITA",
               .name = "BLAZENCELEBRITA",
               .diseasename = "Napoleon Complex",
               .pressurespeed = 0.003f});
}

CMapEntity_BlazenCelebrita::CMapEntity_BlazenCelebrita(const CMapEntity_BlazenCelebrita& source)
    : CMapEntity_PacientClass(source) {}

std::unique_ptr<CMapEntity> CMapEntity_BlazenCelebrita::clone() const {
    return std::make_unique<CMapEntity_BlazenCelebrita>(*this);
}

CMapEntity_BlazenCelebritaHlava::CMapEntity_BlazenCelebritaHlava(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath, headSetup(161, "BLAZENCELEBRITAHLAVA", "BLAZENCELEBRITAHLAVA")) {}

std::unique_ptr<CMapEntity> CMapEntity_BlazenCelebritaHlava::clone() const {
    return std::make_unique<CMapEntity_BlazenCelebritaHlava>(*this);
}

CMapEntity_DitePacient1::CMapEntity_DitePacient1(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_PacientClass(x, y, blocksPath) {
    // The five kinds whose names start with Dite all use bodyKind 4, and no other kind does. A new
    // one in this group needs the same value to match them.
    setUpKind(x, y,
              {.recoveryspeed = 0.55f,
               .patience = 0.008f,
               .money = 1.5f,
               .bodyKind = 4,
               .typeId = 124,
               .sprite = "DITEPACIENT1",
               .name = "DITEPACIENT1",
               .diseasename = "Polka Pox",
               .pressurespeed = 0.022f});
}

CMapEntity_DitePacient1::CMapEntity_DitePacient1(const CMapEntity_DitePacient1& source)
    : CMapEntity_PacientClass(source) {}

std::unique_ptr<CMapEntity> CMapEntity_DitePacient1::clone() const {
    return std::make_unique<CMapEntity_DitePacient1>(*this);
}

CMapEntity_DitePacient1Hlava::CMapEntity_DitePacient1Hlava(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath, headSetup(125, "DITEPACIENT1HLAVA", "DITEPACIENT1HLAVA")) {}

std::unique_ptr<CMapEntity> CMapEntity_DitePacient1Hlava::clone() const {
    return std::make_unique<CMapEntity_DitePacient1Hlava>(*this);
}

CMapEntity_DitePacient2::CMapEntity_DitePacient2(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_PacientClass(x, y, blocksPath) {
    setUpKind(x, y,
              {.recoveryspeed = 0.35f,
               .patience = 0.01f,
               .money = 3.0f,
               .bodyKind = 4,
               .typeId = 133,
               .sprite = "DITEPACIENT2",
               .name = "DITEPACIENT2",
               .diseasename = "Mother Goose Bumps",
               .pressurespeed = 0.01f});
}

CMapEntity_DitePacient2::CMapEntity_DitePacient2(const CMapEntity_DitePacient2& source)
    : CMapEntity_PacientClass(source) {}

std::unique_ptr<CMapEntity> CMapEntity_DitePacient2::clone() const {
    return std::make_unique<CMapEntity_DitePacient2>(*this);
}

CMapEntity_DitePacient2Hlava::CMapEntity_DitePacient2Hlava(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath, headSetup(134, "DITEPACIENT2HLAVA", "DITEPACIENT2HLAVA")) {}

std::unique_ptr<CMapEntity> CMapEntity_DitePacient2Hlava::clone() const {
    return std::make_unique<CMapEntity_DitePacient2Hlava>(*this);
}

CMapEntity_DitePacient3::CMapEntity_DitePacient3(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_PacientClass(x, y, blocksPath) {
    // The highest pressurespeed of all the kinds: 0.03 is fifteen times the 0.002 of PacientSaman.
    setUpKind(x, y,
              {.recoveryspeed = 0.35f,
               .patience = 0.025f,
               .money = 4.5f,
               .bodyKind = 4,
               .typeId = 137,
               .sprite = "DITEPACIENT3",
               .name = "DITEPACIENT3",
               .diseasename = "Chicken Pox",
               .pressurespeed = 0.03f});
}

CMapEntity_DitePacient3::CMapEntity_DitePacient3(const CMapEntity_DitePacient3& source)
    : CMapEntity_PacientClass(source) {}

std::unique_ptr<CMapEntity> CMapEntity_DitePacient3::clone() const {
    return std::make_unique<CMapEntity_DitePacient3>(*this);
}

CMapEntity_DitePacient3Hlava::CMapEntity_DitePacient3Hlava(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath, headSetup(138, "DITEPACIENT3HLAVA", "DITEPACIENT3HLAVA")) {}

std::unique_ptr<CMapEntity> CMapEntity_DitePacient3Hlava::clone() const {
    return std::make_unique<CMapEntity_DitePacient3Hlava>(*this);
}

CMapEntity_DitePacient4::CMapEntity_DitePacient4(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_PacientClass(x, y, blocksPath) {
    // Apart from DiteHelmut this has the highest money figure in its group, 5.8, together with the
    // group's lowest recoveryspeed, 0.2.
    setUpKind(x, y,
              {.recoveryspeed = 0.2f,
               .patience = 0.02f,
               .money = 5.8f,
               .bodyKind = 4,
               .typeId = 144,
               .sprite = "DITEPACIENT4",
               .name = "DITEPACIENT4",
               .diseasename = "Catatonia",
               .pressurespeed = 0.018f});
}

CMapEntity_DitePacient4::CMapEntity_DitePacient4(const CMapEntity_DitePacient4& source)
    : CMapEntity_PacientClass(source) {}

std::unique_ptr<CMapEntity> CMapEntity_DitePacient4::clone() const {
    return std::make_unique<CMapEntity_DitePacient4>(*this);
}

CMapEntity_DitePacient4Hlava::CMapEntity_DitePacient4Hlava(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath, headSetup(145, "DITEPACIENT4HLAVA", "DITEPACIENT4HLAVA")) {}

std::unique_ptr<CMapEntity> CMapEntity_DitePacient4Hlava::clone() const {
    return std::make_unique<CMapEntity_DitePacient4Hlava>(*this);
}

CMapEntity_DiteHelmut::CMapEntity_DiteHelmut(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_PacientClass(x, y, blocksPath) {
    // The highest recoveryspeed in the tables, 0.65, and the only kind of its group with
    // extraSavedKind. Its ids 139 and 140 come straight after DitePacient3 and its head at 137 and
    // 138, not after DitePacient4 at 144.
    setUpKind(x, y,
              {.recoveryspeed = 0.65f,
               .patience = 0.04f,
               .money = 10.0f,
               .extraSavedKind = true,
               .bodyKind = 4,
               .typeId = 139,
               .sprite = "DITEHELMUT",
               .name = "DITEHELMUT",
               .diseasename = "Shingles",
               .pressurespeed = 0.012f});
}

// Whatever extraSavedKind causes has to reach the copy through the base, as no setting is repeated
// here.
CMapEntity_DiteHelmut::CMapEntity_DiteHelmut(const CMapEntity_DiteHelmut& source)
    : CMapEntity_PacientClass(source) {}

std::unique_ptr<CMapEntity> CMapEntity_DiteHelmut::clone() const {
    return std::make_unique<CMapEntity_DiteHelmut>(*this);
}

CMapEntity_DiteHelmutHlava::CMapEntity_DiteHelmutHlava(uint16_t x, uint16_t y, bool blocksPath)
    : CMapEntity_Game(x, y, blocksPath, headSetup(140, "DITEHELMUTHLAVA", "DITEHELMUTHLAVA")) {}

std::unique_ptr<CMapEntity> CMapEntity_DiteHelmutHlava::clone() const {
    // Copies just the head; copying the patient goes through that class's own clone and its base
    // copy constructor.
    return std::make_unique<CMapEntity_DiteHelmutHlava>(*this);
}
