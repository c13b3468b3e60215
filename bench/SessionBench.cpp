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

#include "bench/NullViews.h"
#include "core/AddressList.h"
#include "core/AutoComplete.h"
#include "core/MainForm.h"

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

// A fixed count, for counting instructions with callgrind.
void FixedIterations(benchmark::internal::Benchmark* b) {
  if (const char* fixed = std::getenv("YIKES_BENCH_ITERATIONS"))
    b->Iterations(std::strtoll(fixed, nullptr, 10));
}

void KeyPressArgs(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMicrosecond);
  FixedIterations(b);
}

// The newest entry matches: the walk stops at the first entry.
void BM_KeyPressNewest(benchmark::State& state) { KeyPress(state, "http://host999", U'9', true); }
BENCHMARK(BM_KeyPressNewest)->Apply(KeyPressArgs);

// Only the oldest entry matches: the walk visits all of them.
void BM_KeyPressOldest(benchmark::State& state) { KeyPress(state, "http://host", U'0', true); }
BENCHMARK(BM_KeyPressOldest)->Apply(KeyPressArgs);

// Nothing matches: the walk visits all of them and the box types the key.
void BM_KeyPressNone(benchmark::State& state) { KeyPress(state, "http://nowher", U'e', false); }
BENCHMARK(BM_KeyPressNone)->Apply(KeyPressArgs);

using yikes::bench::NullViews;

size_t HeapInUse() { return mallinfo2().uordblks; }

// What a kept string costs the heap: its object, and its characters' block
// (with the allocator's header) once they no longer fit in the object.
size_t StringBytes(const std::string& s) {
  size_t bytes = sizeof(std::string);
  if (s.capacity() > 15) bytes += malloc_usable_size(const_cast<char*>(s.data())) + sizeof(size_t);
  return bytes;
}

// Navigations per session: 10^4, or fewer when counting instructions
// (bench/README.md).
int Navigations() {
  const char* fixed = std::getenv("YIKES_BENCH_SESSION");
  return fixed ? std::atoi(fixed) : SessionLength;
}

// One iteration is a whole session: a fresh window, then 10^4 new addresses
// typed, opened, reported by the engine, loaded, and the idle update after
// each. Counters: ns per navigation over the first and the last thousand;
// per navigation, the heap's growth, the characters the session keeps and
// what its kept strings take of the heap.
void BM_LongSession(benchmark::State& state) {
  const int navigations = Navigations();
  std::vector<std::string> addresses;
  for (int i = 0; i < SessionLength; ++i) addresses.push_back(Address(i));
  double firstNs = 0, lastNs = 0, growth = 0, chars = 0, strings = 0;
  for (auto _ : state) {
    const size_t before = HeapInUse();
    auto* views = new NullViews;
    auto* form = new yikes::TMainForm({*views, *views, *views, *views});
    form->FormCreate();
    std::vector<double> chunkNs;
    chunkNs.reserve(SessionLength / Chunk);
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < navigations; ++i) {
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
    // address list, and a folded copy only where folding changes the text.
    size_t keptChars = 0, keptStrings = 0;
    for (const std::string& a : form->History().VisitList()) {
      keptChars += a.size();
      keptStrings += StringBytes(a);
    }
    for (const yikes::TAddressEntry& e : form->URLsItems()) {
      keptChars += e.Text.size();
      keptStrings += StringBytes(e.Text);
      if (e.Folded.data() != e.Text.data()) {
        keptChars += e.Folded.size();
        keptStrings += StringBytes(std::string(e.Folded));
      }
    }
    delete form;
    delete views;
    if (!chunkNs.empty()) {
      firstNs += chunkNs.front();
      lastNs += chunkNs.back();
    }
    const double count = navigations > 0 ? navigations : 1;
    growth += static_cast<double>(after - before) / count;
    chars += static_cast<double>(keptChars) / count;
    strings += static_cast<double>(keptStrings) / count;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["first1k_ns"] = firstNs / n;
  state.counters["last1k_ns"] = lastNs / n;
  state.counters["last/first"] = firstNs > 0 ? lastNs / firstNs : 0;
  state.counters["growth_B"] = growth / n;
  state.counters["kept_chars_B"] = chars / n;
  state.counters["kept_strings_B"] = strings / n;
  state.SetItemsProcessed(state.iterations() * navigations);
}
BENCHMARK(BM_LongSession)->Unit(benchmark::kMillisecond)->Apply(FixedIterations);

}  // namespace

BENCHMARK_MAIN();
