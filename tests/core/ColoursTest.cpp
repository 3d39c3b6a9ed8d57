// The two colour tables: the four colours the player matches, the effect colours and the lab's pieces,
// each the float nearest to its decimal.
#include <core/Colours.h>

#include <gtest/gtest.h>

namespace {

struct Entry {
    int index;
    float r, g, b;
};

void expectTable(const ColourRGB* table, int size, const std::vector<Entry>& expected) {
    ASSERT_EQ(static_cast<size_t>(size), expected.size());
    for (const Entry& e : expected) {
        SCOPED_TRACE(e.index);
        EXPECT_EQ(table[e.index].r, e.r);
        EXPECT_EQ(table[e.index].g, e.g);
        EXPECT_EQ(table[e.index].b, e.b);
    }
}

TEST(ColourTables, HoldTheAgreedColours) {
    expectTable(colourTable, kColourTableSize,
                {
                    {0, 0.94f, 0.31f, 0.17f}, // "RED"
                    {1, 0.36f, 0.89f, 0.18f}, // "GREEN"
                    {2, 0.99f, 0.99f, 0.0f},  // "YELLOW"
                    {3, 0.24f, 0.63f, 0.87f}, // "BLUE"
                    {4, 0.75f, 0.45f, 0.84f},
                    {5, 0.61f, 0.32f, 0.05f},
                    {6, 1.0f, 0.7f, 0.0f},
                    {7, 1.0f, 1.0f, 1.0f},
                    {8, 0.0f, 1.0f, 1.0f}, // the doctor's own effects
                    {9, 0.35f, 0.35f, 0.35f},
                    {10, 0.8f, 1.0f, 0.8f},
                    {11, 1.0f, 0.8f, 0.8f},
                });
    expectTable(miniGameColourTable, kMiniGameColourTableSize,
                {
                    {0, 0.99f, 0.0f, 0.0f},
                    {1, 0.0f, 0.99f, 0.0f},
                    {2, 0.99f, 0.99f, 0.0f},
                    {3, 0.0f, 0.0f, 0.99f},
                    {4, 0.99f, 0.0f, 0.99f},
                    {5, 0.0f, 0.3f, 0.0f},
                    {6, 0.99f, 0.5f, 0.0f},
                    {7, 1.0f, 1.0f, 1.0f},
                    {8, 0.0f, 1.0f, 1.0f},
                });
}

} // namespace
