// The benchmark table of a program, printed once every case has run, and
// the lines under it that compare cases of the same run: a case's real time
// against another's (the engine's own work, a smaller size of the same list)
// or against the most it may take.
#pragma once
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The console table with one line per benchmark (the median of its
// repetitions) in the order they were registered, printed when all have run,
// and that real time per iteration kept for the comparisons.
class MedianReporter : public benchmark::ConsoleReporter {
 public:
  // In colour on a terminal, plain into a file or pipe.
  MedianReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    std::vector<Run> shown;
    for (const Run& r : runs) {
      if (r.error_occurred) failed_ = true;
      if (!r.error_occurred) {
        if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median") continue;
        // A single run stands for itself; of repetitions the median counts.
        if (r.iterations > 0 && (r.run_type == Run::RT_Aggregate || !seconds_.count(r.run_name.function_name)))
          seconds_[r.run_name.function_name] = r.real_accumulated_time / double(r.iterations);
      }
      shown.push_back(r);
    }
    for (Run& r : shown) done_.push_back(std::move(r));
  }
  void Finalize() override {
    std::stable_sort(done_.begin(), done_.end(),
                     [](const Run& a, const Run& b) { return a.family_index < b.family_index; });
    for (const Run& r : done_) ConsoleReporter::ReportRuns({r});
    done_.clear();
  }
  // The real time per iteration of a benchmark, by its name without the
  // "/real_time" or "/repeats" suffixes the library adds.
  std::optional<double> seconds(const std::string& name) const {
    const auto it = seconds_.find(name);
    return it == seconds_.end() ? std::nullopt : std::optional<double>(it->second);
  }
  // Whether a case failed, or a comparison lacked one of its cases: the
  // program then exits non-zero.
  bool failed() const { return failed_; }
  void markFailed() const { failed_ = true; }

 private:
  mutable bool failed_ = false;
  std::map<std::string, double> seconds_;
  std::vector<Run> done_;
};

// "10k/100k ratio search/list_all/SQLite: 21.3 ms, 190.2 ms, 8.93x (target 12x)":
// what the same case costs at the larger size over the smaller, from the
// benchmarks named stem + "/" + small and stem + "/" + large.
// How every case is timed: three repetitions, of which the median counts,
// in milliseconds of real time.
inline benchmark::internal::Benchmark* medianOfThree(benchmark::internal::Benchmark* b) {
  return b->Repetitions(3)->DisplayAggregatesOnly()->Unit(benchmark::kMillisecond)->UseRealTime();
}

inline void printGrowth(const MedianReporter& rep, const std::string& stem, const std::string& small,
                        const std::string& large, double target) {
  const auto a = rep.seconds(stem + "/" + small);
  const auto b = rep.seconds(stem + "/" + large);
  if (!a && !b) return;  // filtered out
  const std::string head = small + "/" + large + " ratio " + stem;
  if (!a || !b || *a <= 0) {
    std::printf("%s: n/a (a run failed or was filtered out)\n", head.c_str());
    rep.markFailed();
    return;
  }
  const double ratio = *b / *a;
  std::printf("%s: %.1f ms, %.1f ms, %.2fx (target %gx)%s\n", head.c_str(), *a * 1e3, *b * 1e3, ratio, target,
              ratio > target ? "  ABOVE TARGET" : "");
  if (ratio > target) rep.markFailed();
}

// "time search/name_fragment/PostgreSQL/100k: 12.3 ms (target 50 ms)".
// A figure above its target, like a failed case, makes the program exit
// non-zero.
inline void printTime(const MedianReporter& rep, const std::string& name, double targetMs) {
  const auto s = rep.seconds(name);
  if (!s) return;
  std::printf("time %s: %.1f ms (target %g ms)%s\n", name.c_str(), *s * 1e3, targetMs,
              *s * 1e3 > targetMs ? "  ABOVE TARGET" : "");
  if (*s * 1e3 > targetMs) rep.markFailed();
}

// "ratio document_save/SQLite/line_save over document_save/SQLite/engine_line:
// 2.1 ms, 0.4 ms, 5.25x": one case's real time over another's of the same
// run; with a target above 0 the line also says whether it is kept.
inline void printRatioOver(const MedianReporter& rep, const std::string& name, const std::string& base, double target) {
  const auto a = rep.seconds(name);
  const auto b = rep.seconds(base);
  if (!a && !b) return;  // filtered out
  const std::string head = "ratio " + name + " over " + base;
  if (!a || !b || *b <= 0) {
    std::printf("%s: n/a (a run failed or was filtered out)\n", head.c_str());
    rep.markFailed();
    return;
  }
  const double ratio = *a / *b;
  if (target <= 0) {
    std::printf("%s: %.2f ms, %.2f ms, %.2fx\n", head.c_str(), *a * 1e3, *b * 1e3, ratio);
    return;
  }
  std::printf("%s: %.2f ms, %.2f ms, %.2fx (target %gx)%s\n", head.c_str(), *a * 1e3, *b * 1e3, ratio, target,
              ratio > target ? "  ABOVE TARGET" : "");
  if (ratio > target) rep.markFailed();
}
