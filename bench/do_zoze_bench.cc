// Times the real do_zoze and do_zoze_preview binaries on generated homes
// against four floors, small C programs: the streaming floor, the least
// file work of any design, and the keep-every-line floor, the least of the
// design the tool has (streaming_floor.c, keep_every_line_floor.c), each
// without a console and again as a contract floor, which also writes the
// tool's very console bytes in the fewest writes and makes the tool's
// checks (floor_console.h, floor_files.h).
//
//   do_zoze_bench [--reps N] [--against OTHER] [BINARY]
//   do_zoze_bench --homes DIR
//
// Every program runs every case once to warm up, and then N rounds (default
// 9) run each case by each program in turn; the median wall time and the
// largest peak resident size are printed, with each case's median against
// every floor's median of the same case. BINARY stands in for do_zoze;
// OTHER, another build of it, runs in the same rounds, so that two builds
// meet the same load, and is held to the same targets. Each
// program's console (standard error) goes to a file of its own, so the
// runs do the tool's full console work in plain mode. After the warm-up,
// both contract floors (and OTHER) must have left the tool's standard error
// (its home named alike), status and AREAFILE.KV on every case; after the warm-up
// and again after the rounds, the area files of every program's homes are
// checked byte for byte against the files the case must leave. A floor
// that does less than the tool's job, or a tool that does other than its
// job, stops the bench.
//
// With --homes, the bench only writes one home for each case into DIR, as
// DIR/<set or lines>, and ends: homes to count a run's instructions in
// (valgrind --tool=callgrind) or to run by hand.
//
// Every run is forked by timed_runner.c. Once a run, the preview also reads 100 MB of invalid lines from a pipe,
// and its peak memory is shown.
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
  const char* set;  // the speed target's set, a to e, or ""
  const char* name;
  int entries;  // index entries
  int lines;    // list lines, comment line not counted
  int found;    // index tags among them
};

// a to e are the sets by which the tool's speed is judged: the limits case,
// e, is both formats' most. 16,384 and 32,768 lines are a doubling pair for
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
};
constexpr size_t kCaseCount = sizeof kCases / sizeof kCases[0];
constexpr size_t kEmptyCase = 0;
constexpr size_t kHalfCase = 5;    // 16,384 lines
constexpr size_t kDoubleCase = 6;  // 32,768 lines
constexpr size_t kLimitsCase = 7;  // 65,535 lines

// The tool's targets: sets a to d within 1.10 times the contract floor, and
// the limits case, e, where the design's own cost shows, within 1.10 times
// the contract floor's keep-every-line form.
constexpr double kContractTarget = 1.10;
constexpr double kContractKeepTarget = 1.10;

// The programs timed. `writes`: it rewrites the found records, as the tool
// does; the others must leave both area files as they were.
struct Program {
  const char* name;
  std::string binary;
  bool writes;
};
constexpr size_t kTool = 0, kPreview = 1, kStreaming = 2, kKeep = 3,
                 kContract = 4, kContractKeep = 5;
std::vector<Program> Programs() {
  return {{"do_zoze", DO_ZOZE_BINARY, true},
          {"do_zoze_preview", DO_ZOZE_PREVIEW_BINARY, false},
          {"streaming floor", STREAMING_FLOOR_BINARY, true},
          {"keep-every-line floor", KEEP_EVERY_LINE_FLOOR_BINARY, true},
          {"contract floor", CONTRACT_FLOOR_BINARY, true},
          {"contract keep-every-line floor", CONTRACT_KEEP_FLOOR_BINARY, true}};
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
// cut to the list's item and to the record shows in the files.
std::string Description(size_t line) {
  std::string d = "Files of list line " + std::to_string(line);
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
  if (std::fscanf(g_runner.answers, "%d %lf %ld", &s.status, &s.ms,
                  &s.max_rss_kib) != 3)
    s.status = -1;
  return s;
}

struct Result {
  double median_ms, min_ms;
  long max_rss_kib;
};

Result Summary(std::vector<double> ms, long max_rss_kib) {
  std::sort(ms.begin(), ms.end());
  return {ms[ms.size() / 2], ms.front(), max_rss_kib};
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

// The contract floors left the tool's console, status and AREAFILE.KV.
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

bool WriteHomes(const std::string& root, const std::vector<Program>& programs,
                const std::vector<CaseFiles>& files, Homes& homes) {
  homes.assign(programs.size(), {});
  for (size_t p = 0; p < programs.size(); ++p) {
    for (size_t k = 0; k < kCaseCount; ++k) {
      std::string home =
          root + "/home" + std::to_string(p) + "." + std::to_string(k);
      std::error_code ec;
      std::filesystem::create_directory(home, ec);
      if (ec || !SaveFileBytes(home + "/AREAFILE.KVX", files[k].index) ||
          !SaveFileBytes(home + "/AREAFILE.KV", files[k].records) ||
          !SaveFileBytes(home + "/FILEBONE.NA", files[k].list))
        return false;
      homes[p].push_back(home);
    }
  }
  return true;
}

// Both area files of every home as the case must leave them: rewritten by
// the programs that write, untouched by the others.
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

// Runs every case of every program once to warm up, then `reps` rounds of
// every case, each case by every program in turn, so that a change in the
// machine's load falls on all cases and programs alike.
bool Measure(const std::string& root, const std::vector<Program>& programs,
             const Homes& homes, const std::vector<CaseFiles>& files, int reps,
             std::vector<std::vector<Result>>& results) {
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
      if (p >= kContract &&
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
  std::vector<std::vector<std::vector<double>>> ms(
      n, std::vector<std::vector<double>>(kCaseCount));
  std::vector<std::vector<long>> rss(n, std::vector<long>(kCaseCount, 0));
  for (int i = 0; i < reps; ++i) {
    for (size_t k = 0; k < kCaseCount; ++k) {
      for (size_t p = 0; p < n; ++p) {
        Sample s =
            RunOnce(programs[p].binary, homes[p][k], ConsoleFile(root, p));
        if (s.status != 0) return false;
        ms[p][k].push_back(s.ms);
        rss[p][k] = std::max(rss[p][k], s.max_rss_kib);
      }
    }
  }
  if (!CheckFiles(programs, homes, files)) return false;
  results.assign(n, {});
  for (size_t p = 0; p < n; ++p)
    for (size_t k = 0; k < kCaseCount; ++k)
      results[p].push_back(Summary(ms[p][k], rss[p][k]));
  return true;
}

void PrintResults(const Program& program, const std::vector<Result>& results,
                  const std::vector<std::vector<Result>>& all) {
  std::printf(
      "%s\n%-3s %-11s %7s %7s %6s %10s %8s %8s %8s %8s %8s %9s\n",
      program.name, "set", "case", "entries", "lines", "found", "median ms",
      "min ms", "x stream", "x keep", "x contr", "x c-keep", "peak KiB");
  for (size_t k = 0; k < kCaseCount; ++k) {
    const Case& c = kCases[k];
    const Result& r = results[k];
    std::printf(
        "%-3s %-11s %7d %7d %6d %10.2f %8.2f %8.2f %8.2f %8.2f %8.2f %9ld\n",
        c.set, c.name, c.entries, c.lines, c.found, r.median_ms, r.min_ms,
        r.median_ms / all[kStreaming][k].median_ms,
        r.median_ms / all[kKeep][k].median_ms,
        r.median_ms / all[kContract][k].median_ms,
        r.median_ms / all[kContractKeep][k].median_ms, r.max_rss_kib);
  }
  // With the entries fixed at 2,000, a cost of entries times lines and one
  // of entries plus lines both double with the list. The cost per line
  // tells them apart: a line's own reading, a fraction of a microsecond, or
  // that and a comparison for each of the 2,000 lookups that pass it.
  const double empty_ms = results[kEmptyCase].median_ms;
  auto above = [&](size_t k) { return results[k].median_ms - empty_ms; };
  std::printf(
      "time above the empty list, %d / %d lines: %.2f (linear: 2)\n"
      "time above the empty list per 1,000 lines (ms):",
      kCases[kDoubleCase].lines, kCases[kHalfCase].lines,
      above(kDoubleCase) / above(kHalfCase));
  for (size_t k = 0; k < kCaseCount; ++k)
    if (kCases[k].lines > 0 && kCases[k].found == 0 &&
        kCases[k].entries == kCases[kEmptyCase].entries)
      std::printf(" %.3f", above(k) / kCases[k].lines * 1000);
  std::printf("\n\n");
}

void PrintTargets(const std::vector<Program>& programs,
                  const std::vector<std::vector<Result>>& all, size_t tool) {
  std::printf("%s against its targets:", programs[tool].name);
  for (size_t k = 0; k < kCaseCount; ++k) {
    if (!*kCases[k].set) continue;
    const bool limits = k == kLimitsCase;
    const double ratio = all[tool][k].median_ms /
                         all[limits ? kContractKeep : kContract][k].median_ms;
    const double target = limits ? kContractKeepTarget : kContractTarget;
    std::printf(" %s %.2f x %s (%s %.2f)%s", kCases[k].set, ratio,
                limits ? "contract keep" : "contract",
                ratio <= target ? "within" : "over", target,
                k + 1 < kCaseCount ? "," : "");
  }
  std::printf("\n");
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
    const CaseFiles f = MakeCaseFiles(c);
    std::filesystem::create_directory(home, ec);
    if (ec || !SaveFileBytes(home + "/AREAFILE.KVX", f.index) ||
        !SaveFileBytes(home + "/AREAFILE.KV", f.records) ||
        !SaveFileBytes(home + "/FILEBONE.NA", f.list)) {
      std::fprintf(stderr, "cannot write the home %s\n", home.c_str());
      return 1;
    }
    std::printf("%s\n", home.c_str());
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<Program> programs = Programs();
  int reps = 9;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--reps") == 0 && i + 1 < argc)
      reps = std::max(1, std::atoi(argv[++i]));
    else if (std::strcmp(argv[i], "--homes") == 0 && i + 1 < argc)
      return WriteCaseHomes(argv[++i]);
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

  std::printf("%d runs per case (median)\n", reps);
  for (const Program& p : programs)
    std::printf("%s: %s\n", p.name, p.binary.c_str());
  std::printf("\n");
  std::vector<CaseFiles> files;
  for (const Case& c : kCases) files.push_back(MakeCaseFiles(c));
  Homes homes;
  std::vector<std::vector<Result>> all;
  bool ok = StartRunner(TIMED_RUNNER_BINARY);
  if (!ok) std::fprintf(stderr, "cannot start the runner\n");
  if (ok) ok = WriteHomes(root, programs, files, homes);
  if (!ok)
    std::fprintf(stderr, "cannot write the homes under %s\n", root.c_str());
  if (ok) ok = Measure(root, programs, homes, files, reps, all);
  if (ok) {
    for (size_t p = 0; p < programs.size(); ++p)
      PrintResults(programs[p], all[p], all);
    for (size_t p = 0; p < programs.size(); ++p)
      if (p == kTool || p > kContractKeep) PrintTargets(programs, all, p);
    std::printf("do_zoze_preview / do_zoze, median by case:");
    for (size_t k = 0; k < kCaseCount; ++k)
      std::printf(" %.2f", all[kPreview][k].median_ms / all[kTool][k].median_ms);
    std::printf("\n\n");
    ok = PreviewMemoryCase(programs[kPreview], homes[kPreview][kEmptyCase]);
  }
  StopRunner();
  std::error_code ec;
  std::filesystem::remove_all(root, ec);
  return ok ? 0 : 1;
}
