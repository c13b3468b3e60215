// The completion rule against its invariants and a plain model, over any
// list, text, selection and keys the address box can hold.
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "core/AutoComplete.h"
#include "core/CaseFold.h"
#include "tests/fuzz/FuzzText.h"

using namespace yikes;
using yikes::fuzz::CharCount;
using yikes::fuzz::ValidUtf8;

namespace {

// The state counts positions in characters, not bytes, so edits are made on code points. The fast
// conversion does not validate, so the text must already be valid UTF-8; CheckState holds each
// returned text to that.
std::u32string Chars(const std::string& text) {
  gunichar* wide = g_utf8_to_ucs4_fast(text.data(), static_cast<glong>(text.size()), nullptr);
  std::u32string result(reinterpret_cast<char32_t*>(wide));
  g_free(wide);
  return result;
}

std::string Utf8(const std::u32string& chars) {
  gchar* text = g_ucs4_to_utf8(reinterpret_cast<const gunichar*>(chars.data()),
                               static_cast<glong>(chars.size()), nullptr, nullptr, nullptr);
  // GLib gives null for a code point it cannot encode, and a std::string must not be built from
  // null.
  std::string result = text ? text : "";
  g_free(text);
  return result;
}

char32_t Typed(FuzzedDataProvider& data) {
  static const char32_t common[] = {U'h', U't', U'p', U'/', U':', U'.', U's', U'S', U'ß',
                                    U'ſ', U'K', U'k', U'ς', U'Σ', U'я', U'Я', U'i', U'İ'};
  // About half the keys come from the letters that are hard to fold, which a draw from the whole
  // range would seldom hit.
  if (data.ConsumeBool())
    return common[data.ConsumeIntegralInRange<size_t>(0, std::size(common) - 1)];
  const auto c = data.ConsumeIntegralInRange<char32_t>(0x20, 0x10FFFF);
  // What a key can type: a character, not a control or half a surrogate pair.
  return g_unichar_validate(c) && !g_unichar_iscntrl(c) ? c : U'a';
}

struct Match {
  TAddressList::Handle entry;
  std::string head;  // the entry's leading characters that fold to the candidate
};

// The newest entry some leading characters of which fold to the candidate.
std::optional<Match> Model(const TAddressList& list, const std::string& candidate) {
  // Heads grow by one character and are folded whole, since one character may fold to several. If
  // "ß" folds to "ss", the candidate "s" does not match it: the fold is already longer and
  // unequal.
  const std::string folded = FoldCase(candidate);
  for (const TAddressEntry& e : list) {
    std::string head;
    for (const char* p = e.Text.c_str(); *p != '\0'; p = g_utf8_next_char(p)) {
      head.append(p, static_cast<size_t>(g_utf8_next_char(p) - p));
      const std::string f = FoldCase(head);
      if (f == folded) return Match{&e, head};
      // Lengths are in folded bytes; once the head is as long as the candidate without equalling
      // it, a longer head is taken not to match either.
      if (f.size() >= folded.size()) break;
    }
  }
  return std::nullopt;
}

void CheckState(const TAddressList& list, const TComboState& s) {
  CHECK(ValidUtf8(s.Text));
  CHECK(s.SelStart >= 0 && s.SelLength >= 0);
  CHECK(s.SelStart + s.SelLength <= CharCount(s.Text));
  // A selected handle must still belong to the list; null stands for no selection.
  CHECK(s.Selected == nullptr || list.IndexOf(s.Selected) >= 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  FuzzedDataProvider data(bytes, size);
  TAddressList list;
  const int entries = data.ConsumeIntegralInRange(0, 6);
  for (int i = 0; i < entries; ++i) list.Promote(fuzz::Text(data));
  // Gathered after the last Promote, so the handles are those of the finished list. The leading
  // null also keeps the index range below valid when the list is empty.
  std::vector<TAddressList::Handle> handles{nullptr};
  for (const TAddressEntry& e : list) handles.push_back(&e);

  TComboState state;
  state.Text = fuzz::Text(data);
  const int length = static_cast<int>(CharCount(state.Text));
  state.SelStart = data.ConsumeIntegralInRange(0, length);
  // Bounded by what follows the start: with 5 characters and a start of 2, the length is 0 to 3.
  state.SelLength = data.ConsumeIntegralInRange(0, length - state.SelStart);
  state.Selected = handles[data.ConsumeIntegralInRange<size_t>(0, handles.size() - 1)];

  for (int step = 0; step < 16 && data.remaining_bytes() > 0; ++step) {
    std::u32string chars = Chars(state.Text);
    if (data.ConsumeIntegralInRange(0, 4) == 0) {
      const TComboState r = AutoCompleteBackspace(state);
      CheckState(list, r);
      CHECK(r.Selected == nullptr && r.SelLength == 0);
      size_t from = static_cast<size_t>(state.SelStart);
      size_t count = static_cast<size_t>(state.SelLength);
      // Without a selection the character before the caret goes: "abc" with the caret at 2 becomes
      // "ac" with the caret at 1. At 0 nothing is erased.
      if (count == 0 && from > 0) {
        --from;
        count = 1;
      }
      chars.erase(from, count);
      CHECK(r.Text == Utf8(chars));
      CHECK(r.SelStart == static_cast<int>(from));
      state = r;
      continue;
    }
    const char32_t typed = Typed(data);
    const TCompletion r = AutoComplete(list, state, typed);
    CheckState(list, r.State);
    // Typed over a selection, the text before it; else the whole text.
    const std::u32string kept = state.SelLength > 0 ? chars.substr(0, state.SelStart) : chars;
    // Without a selection the key counts as typed at the end, wherever the caret is: "c" typed
    // into "ab" at 1 gives the candidate "abc".
    const std::string candidate = Utf8(kept + typed);
    const std::optional<Match> expected = Model(list, candidate);
    CHECK(r.Handled == expected.has_value());
    if (r.Handled) {
      // The rest is cut after the entry's own head, whose length may differ from the candidate's.
      // If "ß" folds to "ss", "STRASS" against "Straße" has the head "Straß" and the rest "e": the
      // text is "STRASSe", with 1 character selected from 6.
      const std::string rest = expected->entry->Text.substr(expected->head.size());
      CHECK(r.State.Selected == expected->entry);
      CHECK(r.State.Text == candidate + rest);
      CHECK(FoldCase(r.State.Text).starts_with(FoldCase(candidate)));
      CHECK(FoldCase(r.State.Text) == expected->entry->Folded);
      CHECK(r.State.SelStart == CharCount(candidate));
      CHECK(r.State.SelLength == CharCount(rest));
      // A click is due only when the selected entry changes, not when typing on keeps the same
      // one.
      CHECK(r.RaiseClick == (expected->entry != state.Selected));
      state = r.State;
    } else {
      CHECK(!r.RaiseClick);
      CHECK(r.State.Text == state.Text && r.State.SelStart == state.SelStart &&
            r.State.SelLength == state.SelLength && r.State.Selected == state.Selected);
      // The box types the character itself, over the selection.
      chars.replace(static_cast<size_t>(state.SelStart), static_cast<size_t>(state.SelLength), 1,
                    typed);
      // Selected stays as it was, so later steps also start from an entry that no longer matches
      // the text.
      state.Text = Utf8(chars);
      state.SelStart += 1;
      state.SelLength = 0;
    }
  }
  return 0;
}
