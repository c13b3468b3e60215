#!/bin/sh
# Instructions per navigation at each size, counted by callgrind: the work a
# navigation does, free of the machine's noise and of cache effects.
# Usage: bench/instructions.sh [build-dir]
set -eu
bench="${1:-build}/bench/core_bench"
count() {  # $1 filter, $2 iterations -> total instructions
  YIKES_BENCH_ITERATIONS="$2" valgrind --tool=callgrind --callgrind-out-file=/dev/null \
    "$bench" --benchmark_filter="$1" 2>&1 |
    sed -n 's/.*Collected : *\([0-9]*\).*/\1/p'
}
for name in BM_Navigation BM_RecordVisitKnown BM_AddressListKnown; do
  for n in 10 10000 1000000; do
    a=$(count "^$name/$n(/|\$)" 20000)
    b=$(count "^$name/$n(/|\$)" 40000)
    echo "$name/$n: $(( (b - a) / 20000 )) instructions per iteration"
  done
done
