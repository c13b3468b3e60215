#include "core/MenuLetters.h"

#include <glib.h>

namespace yikes {

namespace {
gunichar Fold(gunichar c) { return g_unichar_tolower(g_unichar_toupper(c)); }
}  // namespace

TMenuChoice ChooseByFirstCharacter(const std::vector<TMenuEntry>& items, int highlighted,
                                   char32_t typed) {
  const gunichar key = Fold(static_cast<gunichar>(typed));
  std::vector<int> matches;
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    const TMenuEntry& item = items[static_cast<size_t>(i)];
    if (item.Separator || item.Caption.empty()) continue;
    if (!g_utf8_validate(item.Caption.c_str(), static_cast<gssize>(item.Caption.size()), nullptr))
      continue;
    if (Fold(g_utf8_get_char(item.Caption.c_str())) == key) matches.push_back(i);
  }
  if (matches.empty()) return {};
  if (matches.size() > 1) {
    for (int i : matches)
      if (i > highlighted) return {TMenuChoice::Highlight, i};
    return {TMenuChoice::Highlight, matches.front()};
  }
  const int only = matches.front();
  if (!items[static_cast<size_t>(only)].Enabled) return {TMenuChoice::Close, only};
  return {TMenuChoice::Activate, only};
}

}  // namespace yikes
