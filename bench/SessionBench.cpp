// The user's side of the window's logic: a key press through the completion
// rule with 10^4 addresses in the list, and a long session of 10^4 new
// navigations through the window's handlers (is the cost per navigation
// flat, and does memory grow only by what the session keeps?).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "main/AddressList.h"
#include "main/AutoComplete.h"
#include "main/MainForm.h"

namespace {

constexpr int ListSize = 10'000;
constexpr int SessionLength = 10'000;
constexpr int Chunk = 1'000;

std::string Address(int i) { return "http://host" + std::to_string(i) + ".example/path"; }

// Address(0) is the oldest entry, Address(ListSize - 1) the newest.
const yikes::TAddressList& FullList() {
  static const yikes::TAddressList* list = [] {
    auto* l = new yikes::TAddressList;
    for (int i = 0; i < ListSize; ++i) l->Promote(Address(i));
    return l;
  }();
  return *list;
}

// The box holds `typed` with the caret at its end; the user types `key`.
void KeyPress(benchmark::State& state, const std::string& typed, char32_t key, bool matches) {
  const yikes::TAddressList& list = FullList();
  yikes::TComboState box;
  box.Text = typed;
  box.SelStart = static_cast<int>(typed.size());
  for (auto _ : state) {
    yikes::TCompletion c = yikes::AutoComplete(list, box, key);
    benchmark::DoNotOptimize(c);
    if (c.Handled != matches) state.SkipWithError("unexpected completion");
  }
  state.counters["entries"] = static_cast<double>(list.Count());
}

void KeyPressArgs(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMicrosecond);
  // A fixed count, for counting instructions with callgrind.
  if (const char* fixed = std::getenv("YIKES_BENCH_ITERATIONS"))
    b->Iterations(std::strtoll(fixed, nullptr, 10));
}

// The newest entry matches: the walk stops at the first entry.
void BM_KeyPressNewest(benchmark::State& state) {
  KeyPress(state, "http://host999", U'9', true);
}
BENCHMARK(BM_KeyPressNewest)->Apply(KeyPressArgs);

// Only the oldest entry matches: the walk visits all of them.
void BM_KeyPressOldest(benchmark::State& state) {
  KeyPress(state, "http://host", U'0', true);
}
BENCHMARK(BM_KeyPressOldest)->Apply(KeyPressArgs);

// Nothing matches: the walk visits all of them and the box types the key.
void BM_KeyPressNone(benchmark::State& state) {
  KeyPress(state, "http://nowher", U'e', false);
}
BENCHMARK(BM_KeyPressNone)->Apply(KeyPressArgs);

// Views that keep what a real control keeps: the box's text and the status.
struct NullViews : yikes::IMainWindow, yikes::IAddressBox, yikes::IStatusBar, yikes::IBrowser {
  std::string text, status;
  void PostMessage(unsigned) override {}
  void Close() override {}
  void SetCoolBarVisible(bool) override {}
  void SetStatusBarVisible(bool) override {}
  void SetStopImageIndex(int) override {}
  std::string Text() const override { return text; }
  void SetText(const std::string& t) override { text = t; }
  void ListInsertedFirst(yikes::TAddressList::Handle) override {}
  void ListMovedFirst(yikes::TAddressList::Handle) override {}
  void SetPanelText(const std::string& t) override { status = t; }
  void Navigate(const std::string&) override {}
  void Stop() override {}
};

size_t HeapInUse() { return mallinfo2().uordblks; }

// Heap bytes a string's characters take: none while they fit in the object.
size_t StringHeapBytes(const std::string& s) {
  return s.capacity() > 15 ? malloc_usable_size(const_cast<char*>(s.data())) : 0;
}

// One iteration is a whole session: a fresh window, then 10^4 new addresses
// typed, opened, reported by the engine, loaded, and the idle update after
// each. Counters: ns per navigation over the first and the last thousand,
// heap growth per navigation, and the string bytes the session keeps.
void BM_LongSession(benchmark::State& state) {
  std::vector<std::string> addresses;
  for (int i = 0; i < SessionLength; ++i) addresses.push_back(Address(i));
  double firstNs = 0, lastNs = 0, growth = 0, keptChars = 0, keptHeap = 0;
  for (auto _ : state) {
    const size_t before = HeapInUse();
    auto* views = new NullViews;
    auto* form = new yikes::TMainForm({*views, *views, *views, *views});
    form->FormCreate();
    std::vector<double> chunkNs;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < SessionLength; ++i) {
      views->text = addresses[static_cast<size_t>(i)];
      form->OpenAddress();
      form->WebBrowser1BeforeNavigate2(std::string(addresses[static_cast<size_t>(i)]));
      form->WebBrowser1DownloadBegin();
      form->WebBrowser1DownloadComplete();
      form->ApplicationIdle();
      if ((i + 1) % Chunk == 0) {
        const auto now = std::chrono::steady_clock::now();
        chunkNs.push_back(std::chrono::duration<double, std::nano>(now - start).count() / Chunk);
        start = now;
      }
    }
    const size_t after = HeapInUse();
    // What the session keeps: every address in the history and in the
    // address list, each with its folded key.
    size_t chars = 0, heap = 0;
    for (const std::string& a : form->History().VisitList()) {
      chars += a.size();
      heap += StringHeapBytes(a);
    }
    for (const yikes::TAddressEntry& e : form->URLsItems()) {
      chars += e.Text.size();
      heap += StringHeapBytes(e.Text);
    }
    // The two folded keys are copies of the same length.
    chars *= 2;
    heap *= 2;
    delete form;
    delete views;
    firstNs += chunkNs.front();
    lastNs += chunkNs.back();
    growth += static_cast<double>(after - before) / SessionLength;
    keptChars += static_cast<double>(chars) / SessionLength;
    keptHeap += static_cast<double>(heap) / SessionLength;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["first1k_ns"] = firstNs / n;
  state.counters["last1k_ns"] = lastNs / n;
  state.counters["last/first"] = lastNs / firstNs;
  state.counters["growth_B"] = growth / n;
  state.counters["kept_chars_B"] = keptChars / n;
  state.counters["kept_str_heap_B"] = keptHeap / n;
  state.SetItemsProcessed(state.iterations() * SessionLength);
}
BENCHMARK(BM_LongSession)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
