// What every benchmark program does first: hands its command line to the
// benchmark library with shuffled repetitions switched on (a later flag on
// the command line wins).
#pragma once
#include <benchmark/benchmark.h>

#include <vector>

// False when the command line holds an option the library does not know.
inline bool initBenchmark(int argc, char** argv) {
  std::vector<char*> args(argv, argv + argc);
  static char interleave[] = "--benchmark_enable_random_interleaving=true";
  args.insert(args.begin() + 1, interleave);
  int count = int(args.size());
  benchmark::Initialize(&count, args.data());
  return !benchmark::ReportUnrecognizedArguments(count, args.data());
}
