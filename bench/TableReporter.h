// Collects every run and prints, at the end, one table of the figures with their ratios and targets:
// load time, MB/s and memory per entry; lookup and dgettext time per key; end-to-end time per request
// beside the XML floor; locale ordering time per call. Progress goes to the error stream while the
// runs go on.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace lingora::bench {

class TableReporter : public benchmark::BenchmarkReporter {
 public:
  bool ReportContext(const Context& context) override;
  void ReportRuns(const std::vector<Run>& runs) override;
  void Finalize() override;

  // True when a benchmark reported an error (its checks failed or its set-up could not be made).
  [[nodiscard]] bool HadErrors() const noexcept { return hadErrors; }

 private:
  struct Measurement {
    // CPU time per iteration: on a shared machine it moves less than wall time, and every benchmark
    // runs on this one thread.
    double seconds = 0;
    bool measured = false;
    std::map<std::string, double> counters;
    std::string error;  // empty unless the run failed
  };
  using Row = std::vector<std::string>;

  [[nodiscard]] const Measurement* Find(const std::string& name) const;
  [[nodiscard]] Row LoadRow(const std::vector<std::string>& parts, const Measurement& m) const;
  [[nodiscard]] Row LookupRow(const std::vector<std::string>& parts, const Measurement& m) const;
  [[nodiscard]] Row GettextRow(const std::vector<std::string>& parts, const Measurement& m) const;
  [[nodiscard]] Row EndToEndRow(const std::vector<std::string>& parts, const Measurement& m) const;
  [[nodiscard]] Row OrderRow(const std::vector<std::string>& parts, const Measurement& m) const;

  std::vector<std::string> order;  // names in the order they ran
  std::map<std::string, Measurement> measurements;
  bool hadErrors = false;
};

}  // namespace lingora::bench
