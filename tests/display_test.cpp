// The data list's widgets: the model over the captured rows, the view's
// columns, colours and following rule.

#include <QSignalSpy>
#include <gtest/gtest.h>

#include "capture/CapturedRows.h"
#include "display/CellColours.h"
#include "display/ColumnFit.h"
#include "display/DataListModel.h"
#include "display/FollowRule.h"

namespace {

TEST(CellColours, FourKeysHaveColoursAndEverythingElseKeepsTheDefault)
{
    EXPECT_EQ(TextColour(CellColour::Red), QColor(0xFF0000));
    EXPECT_EQ(TextColour(CellColour::Blue), QColor(0x198CDD));
    EXPECT_EQ(TextColour(CellColour::LightGreen), QColor(0x06FF06));
    EXPECT_EQ(TextColour(CellColour::DarkGreen), QColor(0x0C9449));
    EXPECT_FALSE(TextColour(CellColour::Default).has_value());
}

TEST(ColumnFit, AColumnTakesWhatItLacksFromItsDonorAndTheTotalStays)
{
    const std::vector<int> design { 60, 190, 110, 40 };
    struct Case { int needed; std::vector<int> expected; const char* what; };
    const std::vector<Case> cases {
        { 100, design, "fits already" },
        { 110, design, "fits exactly" },
        { 136, { 60, 164, 136, 40 }, "widened just enough" },
        { 400, { 60, 0, 300, 40 }, "the donor gives at most all it has" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(WidenColumn(design, 2, c.needed, 1), c.expected) << c.what;
    EXPECT_EQ(WidenColumn(design, 2, 136, 2), design) << "a column is not its own donor";
    EXPECT_EQ(WidenColumn(design, 7, 136, 1), design) << "no such column";
}

TEST(FollowRule, OnlyTheLastPageWithNoRowChosenAboveItFollows)
{
    // lastPageTop 90: rows 90..99 fill the last page.
    struct Case { int scroll; int selected; bool follows; };
    for (const Case& c : { Case { 90, -1, true }, Case { 89, -1, false }, Case { 0, -1, false }, Case { 90, 95, true },
             Case { 90, 90, true }, Case { 90, 89, false }, Case { 50, 95, false } })
        EXPECT_EQ(FollowsAfterUserMove(c.scroll, 90, c.selected), c.follows) << c.scroll << " " << c.selected;
    EXPECT_TRUE(FollowsAfterUserMove(0, 0, 3)) << "a list shorter than a page always follows";
}

} // namespace
