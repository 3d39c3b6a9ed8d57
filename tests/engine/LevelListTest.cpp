/*
 * Writes small XML files to a temporary directory, loads them into the list and checks which
 * elements become level names. Names come from the document's top level, and a bad file ends in a
 * fatal message that expectFatal compares.
 */
#include "support/Harness.h"

#include <engine/LevelList.h>

namespace {

using testing_support::expectFatal;
using testing_support::TempDir;

TEST(LevelList, TopLevelElementsInFileOrder) {
    TempDir dir;
    dir.write("levellist.xml", "<?xml version=\"1.0\"?>\r\n<level name=\"A\"/>\r\n<level name=\"B\"/>\r\n"
                               "<other name=\"X\"/>\r\n<level name=\"LAB 1\"/>\r\n");
    CLevelList list;
    list.load(dir.file("levellist.xml"));
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list.name(0), "A");
    EXPECT_EQ(list.name(1), "B");
    EXPECT_EQ(list.name(2), "LAB 1");
    EXPECT_EQ(list.name(3), "") << "past the end reads nothing";
    // Index 3 read as empty just before. The added name goes behind the three loaded ones, so the
    // same index now answers "C".
    list.add("C");
    EXPECT_EQ(list.name(3), "C");
}

TEST(LevelList, WrappedListIsEmpty) {
    TempDir dir;
    dir.write("levellist.xml", "<levels><level name=\"A\"/><level name=\"B\"/></levels>");
    CLevelList list;
    list.load(dir.file("levellist.xml"));
    EXPECT_EQ(list.size(), 0u);
}

TEST(LevelList, FileErrorsEndTheProgram) {
    TempDir dir;
    dir.write("noname.xml", "<level name=\"A\"/><level id=\"2\"/>");
    dir.write("broken.xml", "<level name=\"A\">");
    CLevelList list;
    expectFatal([&] { list.load(dir.file("noname.xml")); }, "NAME not found near LEVEL tag!", -1);
    // An unclosed element is reported in the same words as an absent file.
    for (const char* file : {"absent.xml", "broken.xml"})
        expectFatal([&] { CLevelList().load(dir.file(file)); }, "File " + dir.file(file) + " not found!", -1);
}

} // namespace
