// A console reporter that also keeps one rate counter of every run, as
// nanoseconds per unit, so that a benchmark can print its ratios to a
// baseline after the run.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pikta::bench {

// The kind of counter NsReporter reads: seconds per unit, for
// `units_per_iteration` units (calls, pixels) per iteration.
inline benchmark::Counter time_per_unit(double units_per_iteration) {
  return benchmark::Counter(units_per_iteration, benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
}

class NsReporter : public benchmark::ConsoleReporter {
 public:
  // `counter`: the name of a time_per_unit counter, e.g. "ns_per_call".
  explicit NsReporter(std::string counter) : counter_(std::move(counter)) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const auto it = run.counters.find(counter_);
      if (run.run_type != Run::RT_Iteration || it == run.counters.end()) continue;
      // By the name it was registered under; with repetitions, the fastest,
      // the one least disturbed by other work.
      const double ns = it->second.value * 1e9;
      const auto [kept, fresh] = ns_.emplace(run.run_name.function_name, ns);
      if (!fresh && ns < kept->second) kept->second = ns;
    }
  }

  // The counter of the run named `name`, in nanoseconds, if it ran.
  std::optional<double> ns(const std::string& name) const {
    const auto it = ns_.find(name);
    if (it == ns_.end()) return std::nullopt;
    return it->second;
  }

 private:
  std::string counter_;
  std::map<std::string, double> ns_;
};

}  // namespace pikta::bench
