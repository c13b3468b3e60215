/*
 * Gathers the items whose first character folds to the typed one, then lets their number decide
 * between running, closing and moving the highlight.
 */
#include "core/MenuLetters.h"

#include <glib.h>

#include "core/CaseFold.h"

namespace yikes {

TMenuChoice ChooseByFirstCharacter(const std::vector<TMenuEntry>& items, int highlighted,
                                   char32_t typed) {
  const char32_t key = FoldChar(typed);
  std::vector<int> matches;
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    const TMenuEntry& item = items[static_cast<size_t>(i)];
    if (item.Separator || item.Caption.empty()) continue;
    // g_utf8_get_char needs valid UTF-8, so a broken caption is passed over.
    if (!g_utf8_validate(item.Caption.c_str(), static_cast<gssize>(item.Caption.size()), nullptr))
      continue;
    if (FoldChar(g_utf8_get_char(item.Caption.c_str())) == key) matches.push_back(i);
  }
  if (matches.empty()) return {};
  if (matches.size() > 1) {
    // Matches are in ascending order: among 1, 4 and 6 the highlight goes from 4 to 6, and from 6
    // back to 1.
    for (int i : matches)
      if (i > highlighted) return {TMenuChoice::Highlight, i};
    return {TMenuChoice::Highlight, matches.front()};
  }
  const int only = matches.front();
  if (!items[static_cast<size_t>(only)].Enabled) return {TMenuChoice::Close, only};
  return {TMenuChoice::Activate, only};
}

}  // namespace yikes
