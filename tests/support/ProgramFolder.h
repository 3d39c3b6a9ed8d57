#pragma once
// A program folder that is the generated data set of the build with level lists of a test's own: every
// file of the data set is linked in, the level lists are replaced, and the fixture levels of
// tests/data/levels (such as the test ward, which is no day of the campaign) sit beside the shipped ones in
// every difficulty.
#include "support/Harness.h"

#include <string>
#include <vector>

namespace testing_support {

// Fills `dir` (empty) so; `levels` are the names of the list, in order, for all three difficulties.
void writeDataSetProgram(const TempDir& dir, const std::vector<std::string>& levels);

} // namespace testing_support
