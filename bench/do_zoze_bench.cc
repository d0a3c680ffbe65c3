// Times the real do_zoze and do_zoze_preview binaries on generated homes
// against two floors, small C programs that do the tool's job with the
// least work its rules allow, its very console bytes included: the
// keep-every-line floor, the least of the design the tool has, and the
// streaming floor, the least of any design (keep_every_line_floor.c,
// streaming_floor.c, floor_console.h, floor_files.h).
//
//   do_zoze_bench [--reps N] [--no-counts] [--against OTHER] [BINARY]
//   do_zoze_bench --homes DIR
//
// Every program runs every case once to warm up, and then N rounds (default
// 41) run each case by each program in turn, each round starting with the
// next program, so that a change in the machine's load falls on all of
// them alike. Each case's figure against a
// floor is the median of the rounds' own ratios (the tool's time over the
// floor's in the same round), with their quartiles and extremes. BINARY
// stands in for do_zoze; OTHER, another build of it, runs in the same
// rounds and is held to the same targets. Each program's console
// (standard error) goes to a file of its own, so the runs do the tool's
// full console work in plain mode. After the warm-up, both floors (and
// OTHER) must have left the tool's standard error (its home named alike),
// status and AREAFILE.KV on every case; after the warm-up and again at the
// end, the area files of every program's homes are checked byte for byte
// against the files the case must leave. A floor that does less than the
// tool's job, or a tool that does other than its job, stops the bench.
// Then, unless --no-counts, every program runs every case once more under
// valgrind's callgrind, for instruction counts, which do not move with the
// machine's load as times do.
//
// With --homes, the bench only writes one home for each case into DIR, as
// DIR/<set or lines>, and ends: homes to count a run's instructions in
// (valgrind --tool=callgrind) or to run by hand.
//
// Every timed run is forked by timed_runner.c. Once a run, the preview also
// reads 100 MB of invalid lines from a pipe, and its peak memory is shown.
#include <fcntl.h>
#include <sched.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "testdata/area_format.h"

namespace {

struct Case {
  const char* set;  // the speed target's set: a to e, "one", or ""
  const char* name;
  int entries;  // index entries
  int lines;    // list lines, comment line not counted
  int found;    // index tags among them
};

// a to e are the sets by which the tool's speed is judged: the limits case,
// e, is both formats' most. "one" is a run with one entry and a short list,
// where start-up is all. 16,384 and 32,768 lines are a doubling pair for
// the growth note; the empty list shows what every run costs.
const Case kCases[] = {
    {"", "empty list", 2000, 0, 0},
    {"a", "none found", 2000, 5000, 0},
    {"b", "90% found", 2000, 5000, 1800},
    {"c", "none found", 2000, 10000, 0},
    {"d", "80% found", 500, 1500, 400},
    {"", "none found", 2000, 16384, 0},
    {"", "none found", 2000, 32768, 0},
    {"e", "the limits", 2000, 65535, 0},
    {"one", "one entry", 1, 20, 0},
};
constexpr size_t kCaseCount = sizeof kCases / sizeof kCases[0];
constexpr size_t kEmptyCase = 0;
constexpr size_t kHalfCase = 5;    // 16,384 lines
constexpr size_t kDoubleCase = 6;  // 32,768 lines
constexpr size_t kLimitsCase = 7;  // 65,535 lines
constexpr size_t kOneEntryCase = 8;

// The programs timed. `writes`: it rewrites the found records, as the tool
// does; the preview must leave both area files as they were.
struct Program {
  const char* name;
  std::string binary;
  bool writes;
};
constexpr size_t kTool = 0, kPreview = 1, kKeep = 2, kStreaming = 3;
std::vector<Program> Programs() {
  return {{"do_zoze", DO_ZOZE_BINARY, true},
          {"do_zoze_preview", DO_ZOZE_PREVIEW_BINARY, false},
          {"keep-every-line floor", KEEP_EVERY_LINE_FLOOR_BINARY, true},
          {"streaming floor", STREAMING_FLOOR_BINARY, true}};
}
// The programs held to the tool's job and targets: do_zoze and OTHER.
bool IsTool(size_t p) { return p == kTool || p > kStreaming; }

// The tool's targets, as medians of the rounds' ratios: sets a to d within
// 1.05 times the keep-every-line floor, the limits case at most its time
// (a pool of small blocks can beat its allocation a node), and the one
// entry's run within 1.05 times the streaming floor.
struct Target {
  size_t floor;
  double most;
};
Target TargetOf(size_t k) {
  if (k == kOneEntryCase) return {kStreaming, 1.05};
  if (k == kLimitsCase) return {kKeep, 1.00};
  return {kKeep, 1.05};
}

std::string AreaTag(int n) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "AREA.0%04d", n);
  return buf;
}

// Tags of the same length as the index tags that share their first five
// bytes, so that every comparison reads six bytes before it fails: no cheap
// length test can reject them. Byte 6 is never '0', so none is an index tag.
std::string OtherTag(int n) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "AREA.%c%04d", '1' + n / 10000, n % 10000);
  return buf;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(c));
  return s;
}

// Every third line's description is longer than a record holds, so the
// cut to the list's item and to the record shows in the files; every
// fourth holds code page 437 letters, box characters and a tab, which the
// console shows as their glyphs.
std::string Description(size_t line) {
  std::string d = "Files of list line " + std::to_string(line);
  if (line % 4 == 1) d += " f\x81r Gr\x94\xE1" "e\t\xB1\xDB\xFE";
  if (line % 3 == 0) d += " with more words than fifty bytes of a record hold";
  return d;
}

// One case's files: the list, and the area files before and after a run
// that does the tool's job on them.
struct CaseFiles {
  std::string index, records, list, records_after;
};

// The found tags spread through the list in a fixed shuffled order, every
// third in lower case, and one in ten of them on a second line as well
// (with another description, which must lose to the first line's).
CaseFiles MakeCaseFiles(const Case& c) {
  CaseFiles f;
  for (int n = 1; n <= c.entries; ++n) {
    f.index += IndexEntryBytes(
        AreaTag(n), static_cast<int32_t>(static_cast<size_t>(n - 1) * kRecordBytes));
    f.records += RecordBytes("Old description of area " + std::to_string(n),
                             static_cast<uint8_t>(n & 0xFF));
  }
  std::vector<std::string> tags;
  for (int n = 1; n <= c.found; ++n)
    tags.push_back(n % 3 == 0 ? Lower(AreaTag(n)) : AreaTag(n));
  for (int n = 1; n <= c.found && static_cast<int>(tags.size()) < c.lines;
       n += 10)
    tags.push_back(AreaTag(n));
  for (int n = 1; static_cast<int>(tags.size()) < c.lines; ++n)
    tags.push_back(OtherTag(n));
  uint32_t seed = 12345;
  for (size_t i = tags.size(); i > 1; --i) {
    seed = seed * 1103515245u + 12345u;
    std::swap(tags[i - 1], tags[(seed >> 8) % i]);
  }
  f.list = "% Generated area list\r\n";
  f.records_after = f.records;
  std::map<std::string, bool> taken;
  for (size_t i = 0; i < tags.size(); ++i) {
    const std::string description = Description(i + 1);
    f.list += ListLine(tags[i], description);
    // The tool's item is tag, space, description, cut to 60 bytes; the
    // record then keeps at most 50 of the description.
    std::string upper = tags[i];
    for (char& ch : upper) ch = static_cast<char>(std::toupper(ch));
    if (upper.compare(0, 6, "AREA.0") != 0 || taken[upper]) continue;
    taken[upper] = true;
    const int n = std::stoi(upper.substr(6));
    const size_t at = static_cast<size_t>(n - 1) * kRecordBytes;
    const std::string kept = description.substr(0, 60 - tags[i].size() - 1);
    f.records_after.replace(
        at, kRecordBytes,
        WithDescription(f.records_after.substr(at, kRecordBytes), kept));
  }
  return f;
}

struct Sample {
  double ms = 0;
  long max_rss_kib = 0;
  long faults = 0;
  int status = -1;
};

// The runner (timed_runner.c) that forks and times every run, and the
// pipes to it.
struct Runner {
  pid_t pid = -1;
  FILE* requests = nullptr;
  FILE* answers = nullptr;
};
Runner g_runner;

bool StartRunner(const std::string& binary) {
  int to[2], from[2];
  if (pipe(to) != 0 || pipe(from) != 0) return false;
  g_runner.pid = fork();
  if (g_runner.pid == 0) {
    dup2(to[0], 0);
    dup2(from[1], 1);
    close(to[0]);
    close(to[1]);
    close(from[0]);
    close(from[1]);
    execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(to[0]);
  close(from[1]);
  g_runner.requests = fdopen(to[1], "w");
  g_runner.answers = fdopen(from[0], "r");
  return g_runner.pid > 0 && g_runner.requests && g_runner.answers;
}

void StopRunner() {
  if (g_runner.requests) std::fclose(g_runner.requests);
  if (g_runner.answers) std::fclose(g_runner.answers);
  if (g_runner.pid > 0) waitpid(g_runner.pid, nullptr, 0);
}

// Runs `binary` in `home` with KAVOLIN set to it, the console into the file
// `console` (emptied first) and standard output on /dev/null. With
// `feed_bytes`, the list is /dev/stdin, a pipe that many bytes of "x" lines
// long.
Sample RunOnce(const std::string& binary, const std::string& home,
               const std::string& console, unsigned long long feed_bytes = 0) {
  Sample s;
  std::fprintf(g_runner.requests, "%llu\t%s\t%s\t%s\n", feed_bytes,
               console.c_str(), home.c_str(), binary.c_str());
  std::fflush(g_runner.requests);
  if (std::fscanf(g_runner.answers, "%d %lf %ld %ld", &s.status, &s.ms,
                  &s.max_rss_kib, &s.faults) != 4)
    s.status = -1;
  return s;
}

// The instructions of one run of `binary` in `home`, counted by callgrind
// (its own log in `log`, the console in `console`); -1 when that fails.
long long CountInstructions(const std::string& binary, const std::string& home,
                            const std::string& console,
                            const std::string& log) {
  std::fflush(nullptr);  // nothing buffered may come out twice
  const pid_t pid = fork();
  if (pid == 0) {
    const int null_fd = open("/dev/null", O_RDWR);
    const int err_fd =
        open(console.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (chdir(home.c_str()) != 0 || null_fd < 0 || err_fd < 0 ||
        dup2(null_fd, 0) < 0 || dup2(null_fd, 1) < 0 || dup2(err_fd, 2) < 0)
      _exit(126);
    // The environment of a timed run: KAVOLIN and PATH alone.
    std::string kavolin = "KAVOLIN=" + home;
    std::string path = "PATH=/usr/bin:/bin";
    std::string tool = "--tool=callgrind";
    std::string out_file = "--callgrind-out-file=/dev/null";
    std::string log_option = "--log-file=" + log;
    std::string program = binary;
    char* args[] = {tool.data(), out_file.data(), log_option.data(),
                    program.data(), nullptr};
    char* envp[] = {kavolin.data(), path.data(), nullptr};
    std::string valgrind = "valgrind";
    char* argv[] = {valgrind.data(), args[0], args[1], args[2], args[3],
                    nullptr};
    execvpe("valgrind", argv, envp);
    _exit(127);
  }
  int wstatus = 0;
  if (pid < 0 || waitpid(pid, &wstatus, 0) < 0 || !WIFEXITED(wstatus) ||
      WEXITSTATUS(wstatus) != 0)
    return -1;
  std::ifstream in(log);
  for (std::string line; std::getline(in, line);) {
    const size_t at = line.find("Collected : ");
    if (at != std::string::npos) return std::atoll(line.c_str() + at + 12);
  }
  return -1;
}

// The median of a set of figures, with its quartiles and extremes.
struct Spread {
  double median, q1, q3, min, max;
};
Spread SpreadOf(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const auto at = [&](double q) {
    const double x = q * static_cast<double>(v.size() - 1);
    const size_t i = static_cast<size_t>(x);
    const double rest = x - static_cast<double>(i);
    return i + 1 < v.size() ? v[i] * (1 - rest) + v[i + 1] * rest : v[i];
  };
  return {at(0.5), at(0.25), at(0.75), v.front(), v.back()};
}

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in),
                     std::istreambuf_iterator<char>());
}

// homes[p][k]: program p's home for case k, each program on its own
// copy, so that none sees another's writes.
using Homes = std::vector<std::vector<std::string>>;

// Program p's console file.
std::string ConsoleFile(const std::string& root, size_t p) {
  return root + "/console" + std::to_string(p);
}

// A run's console with its home's name in it made HOME, so that runs in
// different homes compare.
std::string ConsoleOf(const std::string& file, const std::string& home) {
  std::string text = FileBytes(file);
  for (size_t at = text.find(home); at != std::string::npos;
       at = text.find(home, at))
    text.replace(at, home.size(), "HOME");
  return text;
}

// The floor (or OTHER) left the tool's console, status and AREAFILE.KV.
bool SameAsTool(const std::vector<Program>& programs, const Homes& homes,
                size_t k, size_t p, const Sample& floor, const Sample& tool,
                const std::string& floor_console,
                const std::string& tool_console) {
  const char* differs = nullptr;
  if (floor.status != tool.status)
    differs = "status";
  else if (floor_console != tool_console)
    differs = "standard error";
  else if (FileBytes(homes[p][k] + "/AREAFILE.KV") !=
           FileBytes(homes[kTool][k] + "/AREAFILE.KV"))
    differs = "AREAFILE.KV";
  if (differs)
    std::fprintf(stderr, "%s, case %s '%s' (%d lines): %s differs from %s's\n",
                 programs[p].name, kCases[k].set, kCases[k].name,
                 kCases[k].lines, differs, programs[kTool].name);
  return !differs;
}

bool WriteHome(const std::string& home, const CaseFiles& f) {
  std::error_code ec;
  std::filesystem::create_directory(home, ec);
  return !ec && SaveFileBytes(home + "/AREAFILE.KVX", f.index) &&
         SaveFileBytes(home + "/AREAFILE.KV", f.records) &&
         SaveFileBytes(home + "/FILEBONE.NA", f.list);
}

bool WriteHomes(const std::string& root, const std::vector<Program>& programs,
                const std::vector<CaseFiles>& files, Homes& homes) {
  homes.assign(programs.size(), {});
  for (size_t p = 0; p < programs.size(); ++p) {
    for (size_t k = 0; k < kCaseCount; ++k) {
      std::string home =
          root + "/home" + std::to_string(p) + "." + std::to_string(k);
      if (!WriteHome(home, files[k])) return false;
      homes[p].push_back(home);
    }
  }
  return true;
}

// Both area files of every home as the case must leave them: rewritten by
// the programs that write, untouched by the preview.
bool CheckFiles(const std::vector<Program>& programs, const Homes& homes,
                const std::vector<CaseFiles>& files) {
  bool ok = true;
  for (size_t p = 0; p < programs.size(); ++p) {
    for (size_t k = 0; k < kCaseCount; ++k) {
      const std::string& want =
          programs[p].writes ? files[k].records_after : files[k].records;
      for (const char* name : {"AREAFILE.KV", "AREAFILE.KVX"}) {
        const std::string& expected =
            std::strcmp(name, "AREAFILE.KV") == 0 ? want : files[k].index;
        if (FileBytes(homes[p][k] + "/" + name) != expected) {
          std::fprintf(stderr, "%s, case %s '%s' (%d lines): %s is not as it must be\n",
                       programs[p].name, kCases[k].set, kCases[k].name,
                       kCases[k].lines, name);
          ok = false;
        }
      }
    }
  }
  return ok;
}

// samples[p][k]: program p's runs of case k, one a round, in round order;
// instructions[p][k], its count, -1 where none was made.
struct Measures {
  std::vector<std::vector<std::vector<Sample>>> samples;
  std::vector<std::vector<long long>> instructions;
};

// Runs every case of every program once to warm up, then `reps` rounds of
// every case, each case by every program in turn.
bool Measure(const std::string& root, const std::vector<Program>& programs,
             const Homes& homes, const std::vector<CaseFiles>& files, int reps,
             bool counts, Measures& m) {
  for (size_t k = 0; k < kCaseCount; ++k) {
    Sample tool;
    std::string tool_console;
    for (size_t p = 0; p < programs.size(); ++p) {
      const Sample s =
          RunOnce(programs[p].binary, homes[p][k], ConsoleFile(root, p));
      const std::string console =
          ConsoleOf(ConsoleFile(root, p), homes[p][k]);
      if (p == kTool) {
        tool = s;
        tool_console = console;
      }
      if (p != kTool && p != kPreview &&
          !SameAsTool(programs, homes, k, p, s, tool, console, tool_console))
        return false;
      if (s.status != 0) {
        std::fprintf(stderr, "%s: case %s '%s' (%d lines) failed\n",
                     programs[p].name, kCases[k].set, kCases[k].name,
                     kCases[k].lines);
        return false;
      }
    }
  }
  if (!CheckFiles(programs, homes, files)) return false;
  const size_t n = programs.size();
  m.samples.assign(n, std::vector<std::vector<Sample>>(kCaseCount));
  for (int i = 0; i < reps; ++i) {
    for (size_t k = 0; k < kCaseCount; ++k) {
      // Each round starts with another program, so that none always runs
      // right after the same one.
      for (size_t j = 0; j < n; ++j) {
        const size_t p = (static_cast<size_t>(i) + j) % n;
        Sample s =
            RunOnce(programs[p].binary, homes[p][k], ConsoleFile(root, p));
        if (s.status != 0) return false;
        m.samples[p][k].push_back(s);
      }
    }
  }
  m.instructions.assign(n, std::vector<long long>(kCaseCount, -1));
  for (size_t k = 0; counts && k < kCaseCount; ++k)
    for (size_t p = 0; p < n; ++p)
      m.instructions[p][k] =
          CountInstructions(programs[p].binary, homes[p][k],
                            ConsoleFile(root, p), root + "/callgrind.log");
  return CheckFiles(programs, homes, files);
}

Spread Times(const Measures& m, size_t p, size_t k) {
  std::vector<double> ms;
  for (const Sample& s : m.samples[p][k]) ms.push_back(s.ms);
  return SpreadOf(ms);
}

// Program p's time over the floor's, round by round.
Spread Ratios(const Measures& m, size_t p, size_t floor, size_t k) {
  std::vector<double> r;
  for (size_t i = 0; i < m.samples[p][k].size(); ++i)
    r.push_back(m.samples[p][k][i].ms / m.samples[floor][k][i].ms);
  return SpreadOf(r);
}

double MedianFaults(const Measures& m, size_t p, size_t k) {
  std::vector<double> f;
  for (const Sample& s : m.samples[p][k])
    f.push_back(static_cast<double>(s.faults));
  return SpreadOf(f).median;
}

long PeakKib(const Measures& m, size_t p, size_t k) {
  long peak = 0;
  for (const Sample& s : m.samples[p][k]) peak = std::max(peak, s.max_rss_kib);
  return peak;
}

std::string Millions(long long n) {
  if (n < 0) return "-";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3f M", static_cast<double>(n) / 1e6);
  return buf;
}

std::string RatioText(const Spread& r) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.3f [%.3f-%.3f] (%.3f-%.3f)", r.median, r.q1,
                r.q3, r.min, r.max);
  return buf;
}

// A program held to the tool's targets: its times against both floors, as
// medians of the rounds' ratios [quartiles] (extremes), then its counts
// beside the keep-every-line floor's.
void PrintTool(const std::vector<Program>& programs, const Measures& m,
               size_t p) {
  std::printf(
      "%s, median of the rounds' ratios [quartiles] (extremes)\n"
      "%-4s %-11s %7s %6s %6s %9s  %-32s %-32s\n",
      programs[p].name, "set", "case", "entries", "lines", "found", "median ms",
      "x keep-every-line floor", "x streaming floor");
  for (size_t k = 0; k < kCaseCount; ++k) {
    const Case& c = kCases[k];
    std::printf("%-4s %-11s %7d %6d %6d %9.2f  %-32s %-32s\n", c.set, c.name,
                c.entries, c.lines, c.found, Times(m, p, k).median,
                RatioText(Ratios(m, p, kKeep, k)).c_str(),
                RatioText(Ratios(m, p, kStreaming, k)).c_str());
  }
  std::printf("%-4s %-11s %22s %14s %17s %12s\n", "set", "case", "instructions",
              "/ keep floor", "page faults", "/ keep floor");
  for (size_t k = 0; k < kCaseCount; ++k) {
    const long long own = m.instructions[p][k], keep = m.instructions[kKeep][k];
    const double faults = MedianFaults(m, p, k);
    const double keep_faults = MedianFaults(m, kKeep, k);
    std::printf("%-4s %-11s %22s %14.3f %17.0f %12.3f\n", kCases[k].set,
                kCases[k].name, Millions(own).c_str(),
                own > 0 && keep > 0
                    ? static_cast<double>(own) / static_cast<double>(keep)
                    : 0.0,
                faults, faults / keep_faults);
  }
  // With the entries fixed at 2,000, a cost of entries times lines and one
  // of entries plus lines both double with the list. The cost per line
  // tells them apart: a line's own reading, a fraction of a microsecond, or
  // that and a comparison for each of the 2,000 lookups that pass it.
  const double empty_ms = Times(m, p, kEmptyCase).median;
  auto above = [&](size_t k) { return Times(m, p, k).median - empty_ms; };
  std::printf("time above the empty list, %d / %d lines: %.2f (linear: 2)\n",
              kCases[kDoubleCase].lines, kCases[kHalfCase].lines,
              above(kDoubleCase) / above(kHalfCase));
  std::printf("against its targets:");
  for (size_t k = 0; k < kCaseCount; ++k) {
    if (!*kCases[k].set) continue;
    const Target t = TargetOf(k);
    const double ratio = Ratios(m, p, t.floor, k).median;
    std::printf(" %s %.3f x %s (%s %.2f)%s", kCases[k].set, ratio,
                t.floor == kKeep ? "keep" : "streaming",
                ratio <= t.most ? "within" : "over", t.most,
                k + 1 < kCaseCount ? "," : "");
  }
  std::printf("\n\n");
}

// Every program's own figures: median time, page faults, peak, count.
void PrintAll(const std::vector<Program>& programs, const Measures& m) {
  for (size_t p = 0; p < programs.size(); ++p) {
    std::printf("%s\n%-4s %-11s %9s %9s %9s %13s\n", programs[p].name, "set",
                "case", "median ms", "faults", "peak KiB", "instructions");
    for (size_t k = 0; k < kCaseCount; ++k)
      std::printf("%-4s %-11s %9.2f %9.0f %9ld %13s\n", kCases[k].set,
                  kCases[k].name, Times(m, p, k).median, MedianFaults(m, p, k),
                  PeakKib(m, p, k), Millions(m.instructions[p][k]).c_str());
    std::printf("\n");
  }
}

// The preview on 100 MB of invalid lines from a pipe, as
// `yes x | head -c 100000000 | do_zoze_preview /dev/stdin` would give it.
bool PreviewMemoryCase(const Program& preview, const std::string& home) {
  constexpr unsigned long long kBytes = 100000000;
  Sample s = RunOnce(preview.binary, home, "", kBytes);
  if (s.status != 0) {
    std::fprintf(stderr, "%s: 100 MB of invalid lines: status %d\n",
                 preview.name, s.status);
    return false;
  }
  std::printf(
      "%s, 100 MB of invalid lines (50,000,000) from a pipe: %.0f ms, peak "
      "%ld KiB (%.1f MiB)\n",
      preview.name, s.ms, s.max_rss_kib,
      static_cast<double>(s.max_rss_kib) / 1024);
  return true;
}

// One home for each case under `dir`, named after its set, or its number
// of lines where it has none.
int WriteCaseHomes(const std::string& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  for (const Case& c : kCases) {
    const std::string home =
        dir + "/" + (*c.set ? std::string(c.set) : std::to_string(c.lines));
    if (!WriteHome(home, MakeCaseFiles(c))) {
      std::fprintf(stderr, "cannot write the home %s\n", home.c_str());
      return 1;
    }
    std::printf("%s\n", home.c_str());
  }
  return 0;
}

// The CPUs the bench may run on, which its runs inherit: "2,3".
std::string Cpus() {
  cpu_set_t set;
  std::string out;
  if (sched_getaffinity(0, sizeof set, &set) != 0) return "?";
  for (int c = 0; c < CPU_SETSIZE; ++c)
    if (CPU_ISSET(c, &set)) out += (out.empty() ? "" : ",") + std::to_string(c);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<Program> programs = Programs();
  int reps = 41;
  bool counts = true;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--reps") == 0 && i + 1 < argc)
      reps = std::max(1, std::atoi(argv[++i]));
    else if (std::strcmp(argv[i], "--homes") == 0 && i + 1 < argc)
      return WriteCaseHomes(argv[++i]);
    else if (std::strcmp(argv[i], "--no-counts") == 0)
      counts = false;
    else if (std::strcmp(argv[i], "--against") == 0 && i + 1 < argc)
      programs.push_back({"other do_zoze", argv[++i], true});
    else
      programs[kTool].binary = argv[i];
  }
  // Each run starts in its home directory, so a relative path would miss.
  for (Program& p : programs)
    p.binary = std::filesystem::absolute(p.binary).string();

  const char* tmp = getenv("TMPDIR");
  std::string root =
      std::string(tmp && *tmp ? tmp : "/tmp") + "/do_zoze_bench.XXXXXX";
  if (!mkdtemp(root.data())) {
    std::perror("mkdtemp");
    return 1;
  }

  std::printf("%d rounds, on CPUs %s\n", reps, Cpus().c_str());
  for (const Program& p : programs)
    std::printf("%s: %s\n", p.name, p.binary.c_str());
  std::printf("\n");
  std::vector<CaseFiles> files;
  for (const Case& c : kCases) files.push_back(MakeCaseFiles(c));
  Homes homes;
  Measures m;
  bool ok = StartRunner(TIMED_RUNNER_BINARY);
  if (!ok) std::fprintf(stderr, "cannot start the runner\n");
  if (ok) ok = WriteHomes(root, programs, files, homes);
  if (!ok)
    std::fprintf(stderr, "cannot write the homes under %s\n", root.c_str());
  if (ok) ok = Measure(root, programs, homes, files, reps, counts, m);
  if (ok) {
    for (size_t p = 0; p < programs.size(); ++p)
      if (IsTool(p)) PrintTool(programs, m, p);
    PrintAll(programs, m);
    ok = PreviewMemoryCase(programs[kPreview], homes[kPreview][kEmptyCase]);
  }
  StopRunner();
  std::error_code ec;
  std::filesystem::remove_all(root, ec);
  return ok ? 0 : 1;
}
