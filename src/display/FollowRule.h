#pragma once

// Whether the data list follows new rows once the user has scrolled or chosen
// a row: only while the view is at its last page and no row above that page
// is selected. The list stays where the user left it otherwise, until they
// scroll back to the bottom or ask it to follow again.
//   scrollPosition: the top visible row; lastPageTop: the top row of the last page;
//   selectedRow: -1 when none.
constexpr bool FollowsAfterUserMove(int scrollPosition, int lastPageTop, int selectedRow)
{
    return scrollPosition >= lastPageTop && (selectedRow < 0 || selectedRow >= lastPageTop);
}
