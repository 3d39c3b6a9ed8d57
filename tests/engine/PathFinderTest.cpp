#include "GridMap.h"

#include <engine/PathFinder.h>

namespace {

struct Answer {
    PathStep step;
    uint16_t targetX;
    uint16_t targetY;
};

Answer ask(GridMap& grid, char from, char to) {
    CPathFinder* finder = CPathFinder::getInstance();
    finder->setMap(&grid.map());
    auto [sx, sy] = grid.find(from);
    auto [tx, ty] = grid.find(to);
    Answer a{};
    a.step = finder->findPath(sx, sy, tx, ty, a.targetX, a.targetY);
    return a;
}

testing::AssertionResult stepsTo(const Answer& a, std::pair<uint16_t, uint16_t> cell) {
    if (a.step.x == cell.first && a.step.y == cell.second) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "steps to (" << a.step.x << ", " << a.step.y << "), expected ("
                                       << cell.first << ", " << cell.second << ")";
}

TEST(PathFinder, StartOnTheTargetStaysPut) {
    GridMap grid({"#####", "#.S.#", "#####"});
    Answer a = ask(grid, 'S', 'S');
    EXPECT_TRUE(stepsTo(a, grid.find('S')));
    EXPECT_EQ(a.targetX, grid.find('S').first);
}

TEST(PathFinder, StraightAndDiagonalStepsTakeTheCheapestLine) {
    GridMap grid({"##########", "#S..a..T.#", "#........#", "#..c.....#", "#...D....#", "##########"});
    // Along a row: straight steps (10 each) beat any detour.
    EXPECT_TRUE(stepsTo(ask(grid, 'S', 'T'), {2, 1}));
    EXPECT_TRUE(stepsTo(ask(grid, 'T', 'S'), {6, 1}));
    // Three rows down and three across: the pure diagonal (3 x 14) is the only cheapest path.
    EXPECT_TRUE(stepsTo(ask(grid, 'S', 'D'), {2, 2}));
    EXPECT_TRUE(stepsTo(ask(grid, 'D', 'S'), grid.find('c')));
}

TEST(PathFinder, NoCornerCuttingPastAWallOrAnOccupiedCell) {
    // The diagonal from S to T passes the corner cell W; a free corner with a penalty below 100 allows it.
    for (uint16_t penalty : {uint16_t(0), uint16_t(99)}) {
        GridMap grid({"#####", "#SW.#", "#.T.#", "#####"});
        grid.setPenalty('W', penalty);
        EXPECT_TRUE(stepsTo(ask(grid, 'S', 'T'), grid.find('T'))) << "penalty " << penalty;
    }
    struct Case {
        char corner;
        uint16_t penalty;
    } cases[] = {{'#', 0}, {'o', 0}, {'W', 100}, {'W', 200}};
    for (const Case& c : cases) {
        GridMap grid({"#####", std::string("#S") + c.corner + ".#", "#.T.#", "#####"});
        if (c.corner == 'W') grid.setPenalty('W', c.penalty);
        // Around the corner orthogonally, down first: the only cheap way.
        EXPECT_TRUE(stepsTo(ask(grid, 'S', 'T'), {1, 2}))
            << "corner " << c.corner << " penalty " << c.penalty;
    }
}

TEST(PathFinder, AnOpenCellReachedMoreCheaplyLaterTakesTheCheaperWay) {
    // The diagonal to d looks best first (f 34 against 40), and its expansion opens c at cost 28. Then a
    // reaches c at cost 20: c must take a as its parent, so the step is a (path cost 34 through a, c; through
    // d it is 42 at least).
    GridMap grid({"######", "#....#", "#.dPT#", "#Sac.#", "######"});
    grid.setPenalty('P', 20);
    EXPECT_TRUE(stepsTo(ask(grid, 'S', 'T'), grid.find('a')));
}

TEST(PathFinder, PenaltiesSendThePathTheLongWayRound) {
    // Short way along the top row through P, long way round the bottom (80 against 40 + P's penalty).
    struct Case {
        uint16_t penalty;
        std::pair<uint16_t, uint16_t> step;
    } cases[] = {{0, {2, 1}}, {30, {2, 1}}, {39, {2, 1}}, {41, {1, 2}}, {200, {1, 2}}, {1000, {1, 2}}};
    for (const Case& c : cases) {
        GridMap grid({"#######", "#S.P.T#", "#.###.#", "#.....#", "#######"});
        grid.setPenalty('P', c.penalty);
        EXPECT_TRUE(stepsTo(ask(grid, 'S', 'T'), c.step)) << "penalty " << c.penalty;
    }
}

TEST(PathFinder, TheSameQuestionAfterTheWalkingLayerChangedGetsAFreshAnswer) {
    // One map, asked again and again from S to T as it changes under the question: short way along the top
    // row through P, long way round the bottom, or no way at all.
    GridMap grid({"#######", "#SaP.T#", "#.###.#", "#.....#", "#######"});
    CMapCell& p = grid.map().layer(0).cells[grid.find('P').second * kMapColumns + grid.find('P').first];
    const std::pair<uint16_t, uint16_t> top{2, 1}, bottom{1, 2}, stay = grid.find('S');
    struct Step {
        const char* what;
        uint16_t penalty;
        uint16_t tile;
        std::pair<uint16_t, uint16_t> step;
    } steps[] = {
        {"free", 0, 1, top},         {"asked again", 0, 1, top},    {"furniture on P", 200, 1, bottom},
        {"taken away", 0, 1, top},   {"a wall on P", 0, 2, bottom}, {"a cheap wall", 30, 2, bottom},
        {"floor again", 30, 1, top},
    };
    for (const Step& s : steps) {
        p.penalty = s.penalty;
        p.tileId = s.tile;
        EXPECT_TRUE(stepsTo(ask(grid, 'S', 'T'), s.step)) << s.what;
    }
    // The bottom way walled off as well.
    grid.map().layer(0).cells[3 * kMapColumns + 3].tileId = 2;
    p.tileId = 2;
    EXPECT_TRUE(stepsTo(ask(grid, 'S', 'T'), stay)) << "no way at all";
    // The same target from another start, and another target from the same start.
    p.tileId = 1;
    EXPECT_TRUE(stepsTo(ask(grid, 'S', 'T'), top));
    EXPECT_TRUE(stepsTo(ask(grid, 'a', 'T'), grid.find('P')));
    EXPECT_TRUE(stepsTo(ask(grid, 'T', 'S'), {4, 1}));
    EXPECT_TRUE(stepsTo(ask(grid, 'S', 'P'), top));
    EXPECT_TRUE(stepsTo(ask(grid, 'S', 'S'), stay));
}

TEST(PathFinder, BlockedTargetMovesToTheNearestPassableCellAlongTheAxes) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        char target;
        char expected;
    } cases[] = {
        // Free cells three columns right (score 30), two rows up (20) and four left (40): up wins.
        {"nearest wins", {"##########", "#####u####", "##########", "#S###o##r#"}, 'o', 'u'},
        // Two columns left and two right: equal scores, the right scan comes first.
        {"right before left", {"#########", "#S.l#T#r.", "#########"}, 'T', 'r'},
        // One row down beats two columns right.
        {"down before a farther right", {"#########", "#S##T#r..", "####d####"}, 'T', 'd'},
    };
    for (const Case& c : cases) {
        GridMap grid(c.rows);
        // 'T' is floor with furniture on it; 'o' has the walkable value 2.
        if (c.target == 'T') grid.setPenalty('T', 1000);
        Answer a = ask(grid, 'S', c.target);
        EXPECT_EQ(a.targetX, grid.find(c.expected).first) << c.what;
        EXPECT_EQ(a.targetY, grid.find(c.expected).second) << c.what;
        EXPECT_TRUE(stepsTo(a, grid.find('S'))) << c.what << ": the moved target is walled off from S";
    }
}

TEST(PathFinder, ColumnZeroAndRowZeroAreNeverChosenAsAMovedTarget) {
    // The only free cells on the blocked target's axes lie in row 0 (above) and column 0 (left).
    GridMap grid({"##.######", "S#T######", "#########"});
    grid.setPenalty('T', 1000);
    Answer a = ask(grid, 'S', 'T');
    EXPECT_EQ(a.targetX, CPathFinder::kNoCell);
    EXPECT_EQ(a.targetY, CPathFinder::kNoCell);
    EXPECT_TRUE(stepsTo(a, grid.find('S')));
}

TEST(PathFinder, UnreachableTargetLeavesTheDoctorStanding) {
    GridMap grid({"#######", "#S.#T.#", "#..#..#", "#######"});
    Answer a = ask(grid, 'S', 'T');
    EXPECT_TRUE(stepsTo(a, grid.find('S')));
    EXPECT_EQ(a.targetX, grid.find('T').first) << "a passable target is handed back unchanged";
    EXPECT_EQ(a.targetY, grid.find('T').second);
}

TEST(PathFinder, MapWithoutLayersOrWithoutMapGivesTheStartCell) {
    testing_support::TempDir dir;
    dir.write("m.xml", "<notamap/>");
    CMap empty;
    empty.load(dir.file("m.xml"));
    ASSERT_TRUE(empty.layers().empty());
    CPathFinder* finder = CPathFinder::getInstance();
    uint16_t outX = 0, outY = 0;
    for (CMap* map : {&empty, static_cast<CMap*>(nullptr)}) {
        finder->setMap(map);
        PathStep step = finder->findPath(3, 4, 10, 10, outX, outY);
        EXPECT_EQ(step.x, 3);
        EXPECT_EQ(step.y, 4);
    }
}

TEST(PathFinder, HelpersOfTheWalkingCode) {
    EXPECT_EQ(cellIndex(24, 18), 474u);
    EXPECT_EQ(manhattanCost(5, 5, 2, 7), 50u);
    EXPECT_TRUE(isWithinTolerance(100, 103, 3.0f));
    EXPECT_FALSE(isWithinTolerance(100, 104, 3.0f));
}

} // namespace
