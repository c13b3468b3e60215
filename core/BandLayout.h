#pragma once
// Where the bands of the band container stand: rows top to bottom, bands
// left to right in each. Dragging a band's grip moves it within its row or
// into another row; an emptied row goes away.
#include <vector>

namespace yikes {

using TBandRows = std::vector<std::vector<int>>;

// Moves `band` to position `index` of row `row`. A row of -1 makes a new
// first row; a row equal to the row count makes a new last row. Positions
// beyond a row's end mean its end.
void MoveBand(TBandRows& rows, int band, int row, int index);

}  // namespace yikes
