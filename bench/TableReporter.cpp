#include "bench/TableReporter.h"

#include <algorithm>
#include <cstdlib>
#include <tuple>
#include <cstdio>
#include <ostream>

namespace lingora::bench {
namespace {

std::vector<std::string> Split(const std::string& name) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t slash; (slash = name.find('/', start)) != std::string::npos; start = slash + 1) {
    parts.push_back(name.substr(start, slash - start));
  }
  parts.push_back(name.substr(start));
  return parts;
}

std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// Three significant digits or so, in the unit that suits the magnitude.
std::string Duration(double seconds, const char* per) {
  struct Unit {
    double scale;
    const char* name;
  };
  static constexpr Unit kUnits[] = {{1e9, "ns"}, {1e6, "us"}, {1e3, "ms"}, {1, "s"}};
  for (const Unit& unit : kUnits) {
    const double value = seconds * unit.scale;
    if (value < 1000 || unit.scale == 1) {
      return Fixed(value, value < 10 ? 2 : value < 100 ? 1 : 0) + " " + unit.name + per;
    }
  }
  return {};
}

std::string YesNo(bool met) { return met ? "yes" : "NO"; }

std::string Join(const std::vector<std::string>& pieces) {
  std::string joined;
  for (const std::string& piece : pieces) {
    if (piece.empty()) continue;
    if (!joined.empty()) joined += ", ";
    joined += piece;
  }
  return joined;
}

double Counter(const std::map<std::string, double>& counters, const std::string& name) {
  auto found = counters.find(name);
  return found == counters.end() ? 0 : found->second;
}

// Readable case names for the benchmark names' format part.
std::string FormatCase(const std::string& format) {
  if (format == "utf8-text") return "UTF-8 text";
  if (format == "utf16-text") return "UTF-16LE text";
  if (format == "1.5") return "format 1.5";
  if (format == "1.5-crafted") return "format 1.5, colliding keys";
  if (format == "2.1") return "format 2";
  return format;
}

std::string StoreOf(const std::string& format) {
  return format == "2.1" ? "block store" : "chained table";
}

}  // namespace

bool TableReporter::ReportContext(const Context& context) {
  GetErrorStream() << "running on " << context.cpu_info.num_cpus << " CPUs; progress:\n";
  return true;
}

void TableReporter::ReportRuns(const std::vector<Run>& runs) {
  for (const Run& run : runs) {
    if (run.run_type != Run::RT_Iteration) continue;
    const std::string name = run.benchmark_name();
    Measurement& m = measurements[name];
    if (std::find(order.begin(), order.end(), name) == order.end()) order.push_back(name);
    if (run.error_occurred) {
      m.error = run.error_message;
      hadErrors = true;
    } else if (run.iterations > 0) {
      // With --benchmark_repetitions the fastest repetition stands: the others met more noise.
      const double seconds = run.cpu_accumulated_time / static_cast<double>(run.iterations);
      if (!m.measured || seconds < m.seconds) {
        m.measured = true;
        m.seconds = seconds;
        for (const auto& [counter, value] : run.counters) m.counters[counter] = value.value;
      }
    }
    GetErrorStream() << "  " << name << (m.error.empty() ? "" : " (error)") << "\n";
  }
}

const TableReporter::Measurement* TableReporter::Find(const std::string& name) const {
  auto found = measurements.find(name);
  return found == measurements.end() || !found->second.error.empty() ? nullptr : &found->second;
}

TableReporter::Row TableReporter::LoadRow(const std::vector<std::string>& parts,
                                          const Measurement& m) const {
  const std::string& format = parts[1];
  const double megabytesPerSecond = Counter(m.counters, "bytes_per_second") / 1e6;
  const double extraBytes = Counter(m.counters, "extra_bytes_per_entry");
  const double memoryLimit = format == "2.1" ? 24 : 160;
  double rateLimit = 0;
  if (format == "utf8-text") rateLimit = 100;
  if (format == "utf16-text") rateLimit = 50;
  if (format == "2.1") rateLimit = 1000;

  std::vector<std::string> targets, met;
  std::string ratio;
  // Colliding keys against random ones with the same values: they must not cost more to load.
  const Measurement* random = format == "1.5-crafted" ? Find("load/1.5/" + parts[2]) : nullptr;
  if (random != nullptr) {
    const double value = m.seconds / random->seconds;
    ratio = Fixed(value, 2) + " x random keys";
    targets.push_back("<=1.5 x random keys");
    met.push_back(YesNo(value <= 1.5));
  }
  if (rateLimit > 0) {
    targets.push_back(">=" + Fixed(rateLimit, 0) + " MB/s");
    met.push_back(YesNo(megabytesPerSecond >= rateLimit));
  }
  targets.push_back("<=" + Fixed(memoryLimit, 0) + " B/entry");
  met.push_back(YesNo(extraBytes <= memoryLimit));
  std::string allocations = Fixed(Counter(m.counters, "allocations_per_entry"), 2) + "/entry";
  if (auto reader = m.counters.find("reader_allocations_per_line"); reader != m.counters.end()) {
    allocations += " (reader " + Fixed(reader->second, 2) + "/line)";
    if (format == "utf16-text") {
      targets.push_back("0 reader allocs/line");
      met.push_back(YesNo(reader->second == 0));
    }
  }
  return {"load " + FormatCase(format) + ", " + StoreOf(format), Duration(m.seconds, "/load"),
          Fixed(megabytesPerSecond, 0), Fixed(extraBytes, 0), allocations, ratio, Join(targets),
          Join(met)};
}

TableReporter::Row TableReporter::LookupRow(const std::vector<std::string>& parts,
                                            const Measurement& m) const {
  const std::string& format = parts[1];
  const std::string& kind = parts[2];
  const std::string& size = parts[3];
  const double allocations = Counter(m.counters, "allocations_per_lookup");

  std::vector<std::string> targets{"<=1 alloc/lookup"};
  std::vector<std::string> met{YesNo(allocations <= 1.0)};
  std::string ratio;
  if (const Measurement* peer = Find("gettext/dgettext/" + kind + "/" + size)) {
    const double value = m.seconds / peer->seconds;
    ratio = Fixed(value, 2) + " x dgettext";
    double limit = 0;
    if (kind == "hit" && size == "10000") limit = 1.0;
    if (kind == "hit" && size == "100000") limit = 2.0;
    if (limit > 0) {
      targets.push_back("<=" + Fixed(limit, 1) + " x dgettext");
      met.push_back(YesNo(value <= limit));
    }
  }
  return {"lookup " + kind + ", " + StoreOf(format) + " (" + FormatCase(format) + ")",
          Duration(m.seconds, "/key"), "", "", Fixed(allocations, 2) + "/lookup", ratio,
          Join(targets), Join(met)};
}

TableReporter::Row TableReporter::GettextRow(const std::vector<std::string>& parts,
                                             const Measurement& m) const {
  return {"dgettext " + parts[2] + ", GNU gettext .mo", Duration(m.seconds, "/key"), "", "", "",
          "", "", ""};
}

TableReporter::Row TableReporter::EndToEndRow(const std::vector<std::string>& parts,
                                              const Measurement& m) const {
  const std::string& keys = parts[1];
  std::string ratio, target, met;
  if (const Measurement* floor = Find("floor/" + keys + "/" + parts[2])) {
    const double value = m.seconds / floor->seconds;
    ratio = Fixed(value, 2) + " x floor of " + Duration(floor->seconds, "");
    if (keys == "100keys") {
      target = "<=2.0 x floor";
      met = YesNo(value <= 2.0);
    }
  }
  if (const std::size_t nested = keys.find("nested"); nested != std::string::npos) {
    return {"LocalizeData, " + keys.substr(0, nested) + " nested keys, reply over the bound",
            Duration(m.seconds, "/request"), "", "", "", "", "", ""};
  }
  const std::string count = keys.substr(0, keys.find('k'));
  return {"LocalizeData, " + count + (count == "1" ? " key" : " keys"),
          Duration(m.seconds, "/request"), "", "",
          Fixed(Counter(m.counters, "allocations_per_request"), 0) + "/request", ratio, target,
          met};
}

TableReporter::Row TableReporter::OrderRow(const std::vector<std::string>& parts,
                                           const Measurement& m) const {
  const std::string folders = parts[1].substr(0, parts[1].find('f'));
  const std::string preferences = parts[2].substr(0, parts[2].find('p'));
  return {"order " + folders + " folder names by " + preferences + " preferences",
          Duration(m.seconds, "/call"), "", "", "", "", "", ""};
}

namespace {

// Runs go size by size, so that each figure is measured close in time to the one it is compared
// with; the table goes suite by suite and case by case, sizes ascending.
std::vector<std::string> TableOrder(const std::vector<std::string>& runOrder) {
  static const std::vector<std::string> kSuites = {"load", "lookup", "gettext",
                                                   "e2e",  "floor",  "order"};
  std::vector<std::string> cases;  // names without their size, in the order first run
  auto caseOf = [](const std::string& name) { return name.substr(0, name.rfind('/')); };
  for (const std::string& name : runOrder) {
    if (std::find(cases.begin(), cases.end(), caseOf(name)) == cases.end()) {
      cases.push_back(caseOf(name));
    }
  }
  auto rank = [&](const std::string& name) {
    const std::string suite = name.substr(0, name.find('/'));
    const auto suiteRank = std::find(kSuites.begin(), kSuites.end(), suite) - kSuites.begin();
    const auto caseRank = std::find(cases.begin(), cases.end(), caseOf(name)) - cases.begin();
    return std::make_tuple(suiteRank, caseRank, std::atof(name.substr(name.rfind('/') + 1).c_str()));
  };
  std::vector<std::string> sorted = runOrder;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [&](const std::string& a, const std::string& b) { return rank(a) < rank(b); });
  return sorted;
}

}  // namespace

void TableReporter::Finalize() {
  std::vector<Row> rows{
      {"N", "benchmark", "time", "MB/s", "B/entry", "allocations", "ratio", "target", "met"}};
  for (const std::string& name : TableOrder(order)) {
    const std::vector<std::string> parts = Split(name);
    const Measurement& m = measurements.at(name);
    const std::string& suite = parts.front();
    if (suite == "floor") continue;  // shown in its request's row
    Row row;
    if (!m.error.empty()) {
      row = {name, "error: " + m.error, "", "", "", "", "", "NO"};
    } else if (suite == "load" && parts.size() == 3) {
      row = LoadRow(parts, m);
    } else if (suite == "lookup" && parts.size() == 4) {
      row = LookupRow(parts, m);
    } else if (suite == "gettext" && parts.size() == 4) {
      row = GettextRow(parts, m);
    } else if (suite == "e2e" && parts.size() == 3) {
      row = EndToEndRow(parts, m);
    } else if (suite == "order" && parts.size() == 3) {
      row = OrderRow(parts, m);
    } else {
      row = {name, Duration(m.seconds, ""), "", "", "", "", "", ""};
    }
    // Ordering takes no dictionary: its rows have no N.
    row.insert(row.begin(), suite == "order" ? std::string() : parts.back());
    rows.push_back(std::move(row));
  }

  std::vector<std::size_t> widths(rows.front().size(), 0);
  for (const Row& row : rows) {
    for (std::size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], row[i].size());
  }
  std::ostream& out = GetOutputStream();
  for (std::size_t r = 0; r < rows.size(); ++r) {
    std::string line;
    for (std::size_t i = 0; i < rows[r].size(); ++i) {
      std::string cell = rows[r][i];
      // N and the figures read best right-aligned; names and notes left-aligned.
      const bool right = i == 0 || (i >= 2 && i <= 4);
      const std::string pad(widths[i] - cell.size(), ' ');
      line += (right ? pad + cell : cell + pad) + (i + 1 < rows[r].size() ? "  " : "");
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out << line << "\n";
    if (r == 0) out << std::string(line.size(), '-') << "\n";
  }
}

}  // namespace lingora::bench
