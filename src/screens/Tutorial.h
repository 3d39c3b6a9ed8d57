#pragma once
#include <engine/MapEntityGame.h>

#include <cstdint>
#include <memory>
#include <string>

// The panel of the first day's steps and of every tip: a board at the bottom or the top of the screen with
// one text box inside. The text is the "text" value the variables file gives the panel's entity name;
// only scripted steps change it while the panel is up.
class CMapEntity_TutorialClass : public CMapEntity_Game {
public:
    static constexpr int32_t kKind = 31;
    // The board keeps to the right of its picture, so that under a panel at the bottom of the ward the couch
    // in the left corner shows: the text lines are centred on the board's paper, narrow enough to stay on
    // it (a line overhangs the width by up to a word), and start high enough for four of them.
    static constexpr float kTextX = 375.0f;
    static constexpr float kTextY = 28.0f;
    static constexpr int32_t kTextWidth = 380;
    // Two tips with longer texts write them a little higher.
    static constexpr float kHighTextY = kTextY - 13.0f;

    // The board's opening; each step or tip names its own type id and entity name.
    CMapEntity_TutorialClass(uint16_t x, uint16_t y, bool blocksPath, int32_t typeId, const char* name);
    // Builds the text box and shows in it the text of the panel cloned.
    CMapEntity_TutorialClass(const CMapEntity_TutorialClass& source);
    std::unique_ptr<CMapEntity> clone() const override;

    // The panel's "text" value and its text box agree afterwards.
    void setText(std::string value);
    const std::string& text() const { return text_; }

protected:
    std::string text_;
};

// The sixteen steps of the first day; their scripts are their controllers'.
#define PLUMORA_TUTORIAL_STEP(Class, TypeId, Name)                                                           \
    class Class : public CMapEntity_TutorialClass {                                                          \
    public:                                                                                                  \
        static constexpr int32_t kTypeId = TypeId;                                                           \
        Class(uint16_t x, uint16_t y, bool blocksPath)                                                       \
            : CMapEntity_TutorialClass(x, y, blocksPath, kTypeId, Name) {}                                   \
        Class(const Class& source) = default;                                                                \
        std::unique_ptr<CMapEntity> clone() const override { return std::make_unique<Class>(*this); }        \
    };

PLUMORA_TUTORIAL_STEP(CMapEntity_Tutorial1, 1004, "TUTORIAL1")
PLUMORA_TUTORIAL_STEP(CMapEntity_Tutorial1b, 1008, "TUTORIAL1B")
PLUMORA_TUTORIAL_STEP(CMapEntity_Tutorial2, 1005, "TUTORIAL2")
PLUMORA_TUTORIAL_STEP(CMapEntity_Tutorial2b, 1018, "TUTORIAL2B")
PLUMORA_TUTORIAL_STEP(CMapEntity_Tutorial3, 1006, "TUTORIAL3")
PLUMORA_TUTORIAL_STEP(CMapEntity_Tutorial4, 1007, "TUTORIAL4")
PLUMORA_TUTORIAL_STEP(CMapEntity_Tutorial5, 1009, "TUTORIAL5")
PLUMORA_TUTORIAL_STEP(CMapEntity_Tutorial6, 1010, "TUTORIAL6")
PLUMORA_TUTORIAL_STEP(CMapEntity_Tutorial7, 1011, "TUTORIAL7")
PLUMORA_TUTORIAL_STEP(CMapEntity_Tutorial8, 1012, "TUTORIAL8")
PLUMORA_TUTORIAL_STEP(CMapEntity_Tutorial9, 1013, "TUTORIAL9")
PLUMORA_TUTORIAL_STEP(CMapEntity_Tutorial9b, 1019, "TUTORIAL9B")
PLUMORA_TUTORIAL_STEP(CMapEntity_Tutorial9c, 1020, "TUTORIAL9C")
PLUMORA_TUTORIAL_STEP(CMapEntity_Tutorial9d, 1021, "TUTORIAL9D")
PLUMORA_TUTORIAL_STEP(CMapEntity_Tutorial9e, 1022, "TUTORIAL9E")
PLUMORA_TUTORIAL_STEP(CMapEntity_Tutorial10, 1014, "TUTORIAL10")
