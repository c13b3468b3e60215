// The cost of one navigation in the window's logic as the history and the
// address list grow: it must stay flat from 10 to 10^6 entries.
//
// A navigation either brings a known address back (the sizes stay) or adds
// a new one (the sizes grow by one). The "New" cases run a fixed, small
// number of iterations so that the size measured stays close to n.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "bench/NullViews.h"
#include "core/AddressList.h"
#include "core/MainForm.h"
#include "core/VisitHistory.h"

namespace {

constexpr int64_t NewIterations = 2000;

std::string Address(int64_t i) { return "http://host" + std::to_string(i) + ".example/path"; }

std::vector<std::string> Addresses(int64_t from, int64_t count) {
  std::vector<std::string> out;
  out.reserve(static_cast<size_t>(count));
  for (int64_t i = from; i < from + count; ++i) out.push_back(Address(i));
  return out;
}

void SizeArgs(benchmark::internal::Benchmark* b) {
  b->Arg(10)->Arg(10'000)->Arg(1'000'000)->Unit(benchmark::kNanosecond);
  // A fixed count, for counting instructions (bench/instructions.sh).
  if (const char* fixed = std::getenv("YIKES_BENCH_ITERATIONS"))
    b->Iterations(std::strtoll(fixed, nullptr, 10));
}

// A link back to an earlier page, then to the newest again: no entry is
// added or dropped.
void BM_RecordVisitKnown(benchmark::State& state) {
  const int64_t n = state.range(0);
  const std::vector<std::string> known = Addresses(0, n);
  yikes::TVisitHistory history;
  for (const std::string& a : known) history.RecordVisit(a);
  size_t i = 0;
  for (auto _ : state) {
    history.RecordVisit(known[i++ % known.size()]);
    history.RecordVisit(known.back());
  }
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_RecordVisitKnown)->Apply(SizeArgs);

void BM_RecordVisitNew(benchmark::State& state) {
  const int64_t n = state.range(0);
  const std::vector<std::string> fresh = Addresses(n, NewIterations);
  yikes::TVisitHistory history;
  for (const std::string& a : Addresses(0, n)) history.RecordVisit(a);
  size_t i = 0;
  for (auto _ : state) history.RecordVisit(fresh[i++]);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RecordVisitNew)->Apply(SizeArgs)->Iterations(NewIterations);

// A known address opened again moves its entry to the top.
void BM_AddressListKnown(benchmark::State& state) {
  const int64_t n = state.range(0);
  const std::vector<std::string> known = Addresses(0, n);
  yikes::TAddressList list;
  for (const std::string& a : known) list.Promote(a);
  size_t i = 0;
  for (auto _ : state) list.Promote(known[i++ % known.size()]);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AddressListKnown)->Apply(SizeArgs);

void BM_AddressListNew(benchmark::State& state) {
  const int64_t n = state.range(0);
  const std::vector<std::string> fresh = Addresses(n, NewIterations);
  yikes::TAddressList list;
  for (const std::string& a : Addresses(0, n)) list.Promote(a);
  size_t i = 0;
  for (auto _ : state) list.Promote(fresh[i++]);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AddressListNew)->Apply(SizeArgs)->Iterations(NewIterations);

using yikes::bench::NullViews;

// One whole navigation through the window's handlers: the address typed and
// opened, then reported by the engine as a fresh string. Known addresses, so
// the sizes stay at n.
void BM_Navigation(benchmark::State& state) {
  const int64_t n = state.range(0);
  const std::vector<std::string> known = Addresses(0, n);
  NullViews views;
  yikes::TMainForm form({views, views, views, views});
  for (const std::string& a : known) {
    views.text = a;
    form.OpenAddress();
    form.WebBrowser1BeforeNavigate2(a);
  }
  size_t i = 0;
  for (auto _ : state) {
    const char* reported = known[i++ % known.size()].c_str();
    views.text = reported;
    form.OpenAddress();
    form.WebBrowser1BeforeNavigate2(std::string(reported));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Navigation)->Apply(SizeArgs);

}  // namespace

BENCHMARK_MAIN();
