/*
 * Moves a band by finding it, taking it out of its row and putting it back elsewhere, then drops
 * any row left empty.
 */
#include "core/BandLayout.h"

#include <algorithm>

namespace yikes {

void MoveBand(TBandRows& rows, int band, int row, int index) {
  const int count = static_cast<int>(rows.size());
  if (row < -1 || row > count) return;
  int fromRow = -1, fromIndex = -1;
  for (int r = 0; r < count && fromRow < 0; ++r) {
    auto& bands = rows[static_cast<size_t>(r)];
    auto it = std::find(bands.begin(), bands.end(), band);
    if (it != bands.end()) {
      fromRow = r;
      fromIndex = static_cast<int>(it - bands.begin());
    }
  }
  if (fromRow < 0) return;
  // A band alone in its row dragged out to a new row stays where it is.
  if ((row == -1 || row == count) && rows[static_cast<size_t>(fromRow)].size() == 1 &&
      (row == -1 ? fromRow == 0 : fromRow == count - 1))
    return;

  auto& source = rows[static_cast<size_t>(fromRow)];
  source.erase(source.begin() + fromIndex);
  // The index counts positions with the band still in place, so taking it out shifts the later
  // ones down: in {7, 8, 9}, moving 7 to index 2 becomes index 1 and gives {8, 7, 9}.
  if (row == fromRow && index > fromIndex) --index;

  if (row == -1) {
    rows.insert(rows.begin(), std::vector<int>{band});
  } else if (row == count) {
    rows.push_back({band});
  } else {
    auto& target = rows[static_cast<size_t>(row)];
    index = std::clamp(index, 0, static_cast<int>(target.size()));
    target.insert(target.begin() + index, band);
  }
  // Done last: removing the emptied source row earlier would shift the rows that the row number
  // counts.
  std::erase_if(rows, [](const std::vector<int>& r) { return r.empty(); });
}

}  // namespace yikes
