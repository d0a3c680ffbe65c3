// Times the real do_zoze binary on generated homes of the largest index
// (2,000 areas) against area lists of several lengths, up to the 65,535
// lines the list can hold, and shows how the run's cost grows with the list.
//
//   do_zoze_bench [--reps N] [BINARY]
//
// Every program of Programs() runs every case once to warm up, and then N
// rounds (default 9) run each case by each program in turn; the median wall
// time and the largest peak resident size are printed, each against the
// program's own floor, and each program against the first. BINARY
// stands in for the first program. The console goes to /dev/null, so the
// runs do the tool's full console work in plain mode.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "testdata/area_format.h"

namespace {

constexpr int kAreas = 2000;

struct Case {
  const char* name;
  int lines;  // list lines
  int found;  // of them, index tags
};

// The empty list is the floor: the same file and console work, no lookups.
// 16,384 and 32,768 lines are the doubling pair; 65,535 lines is the most
// the list holds, and with 2,000 entries both formats' limit.
const Case kCases[] = {
    {"empty list (floor)", 0, 0},  {"no tag found", 2500, 0},
    {"no tag found", 5000, 0},     {"no tag found", 10000, 0},
    {"no tag found", 16384, 0},    {"no tag found", 32768, 0},
    {"formats' limits", 65535, 0}, {"most tags found", 5000, 1900},
};
constexpr size_t kFloorCase = 0;
constexpr size_t kHalfCase = 4;     // 16,384 lines
constexpr size_t kDoubleCase = 5;   // 32,768 lines
constexpr size_t kLimitsCase = 6;   // 65,535 lines

// The programs timed, each on every case and against its own floor. Another
// is one more line here, its path passed in from CMakeLists.txt as
// DO_ZOZE_BINARY is. The first is the one the others are compared with.
struct Program {
  const char* name;
  std::string binary;
};
std::vector<Program> Programs() {
  return {{"do_zoze", DO_ZOZE_BINARY},
          {"do_zoze_preview", DO_ZOZE_PREVIEW_BINARY}};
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

std::string IndexBytes() {
  std::string index;
  for (int n = 1; n <= kAreas; ++n)
    index += IndexEntryBytes(
        AreaTag(n), static_cast<int32_t>(static_cast<size_t>(n - 1) * kRecordBytes));
  return index;
}

std::string RecordsBytes() {
  std::string records;
  for (int n = 1; n <= kAreas; ++n)
    records += RecordBytes("Old description of area " + std::to_string(n),
                           static_cast<uint8_t>(n & 0xFF));
  return records;
}

// `found` index tags spread through the list in a fixed shuffled order.
std::string ListBytes(const Case& c) {
  std::vector<std::string> tags;
  for (int n = 1; n <= c.found; ++n) tags.push_back(AreaTag(n));
  for (int n = 1; static_cast<int>(tags.size()) < c.lines; ++n)
    tags.push_back(OtherTag(n));
  uint32_t seed = 12345;
  for (size_t i = tags.size(); i > 1; --i) {
    seed = seed * 1103515245u + 12345u;
    std::swap(tags[i - 1], tags[(seed >> 8) % i]);
  }
  std::string list = "% Generated area list\r\n";
  for (size_t i = 0; i < tags.size(); ++i)
    list += ListLine(tags[i], "Files of list line " + std::to_string(i + 1));
  return list;
}

struct Sample {
  double ms = 0;
  long max_rss_kib = 0;
  int status = -1;
};

double Now() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 +
         static_cast<double>(ts.tv_nsec) / 1e6;
}

Sample RunOnce(const std::string& binary, const std::string& home) {
  Sample s;
  std::string kavolin = "KAVOLIN=" + home;
  char path_var[] = "PATH=/usr/bin:/bin";
  char* envp[] = {kavolin.data(), path_var, nullptr};
  std::string bin = binary;
  char* argv[] = {bin.data(), nullptr};
  double start = Now();
  pid_t pid = fork();
  if (pid == 0) {
    int null_fd = open("/dev/null", O_RDWR);
    if (null_fd < 0 || chdir(home.c_str()) != 0) _exit(126);
    dup2(null_fd, 0);
    dup2(null_fd, 1);
    dup2(null_fd, 2);
    execve(bin.c_str(), argv, envp);
    _exit(127);
  }
  if (pid < 0) return s;
  int wstatus = 0;
  struct rusage ru;
  std::memset(&ru, 0, sizeof ru);
  if (wait4(pid, &wstatus, 0, &ru) < 0) return s;
  s.ms = Now() - start;
  s.max_rss_kib = ru.ru_maxrss;
  s.status =
      WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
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

// Runs every case of every program once to warm up, then `reps` rounds of
// every case, each case by every program in turn, so that a change in the
// machine's load falls on all cases and programs alike.
bool Measure(const std::vector<Program>& programs,
             const std::vector<std::string>& homes, int reps,
             std::vector<std::vector<Result>>& results) {
  for (const Program& program : programs) {
    for (size_t k = 0; k < homes.size(); ++k) {
      if (RunOnce(program.binary, homes[k]).status != 0) {
        std::fprintf(stderr, "%s: case '%s' (%d lines) failed\n",
                     program.name, kCases[k].name, kCases[k].lines);
        return false;
      }
    }
  }
  const size_t n = programs.size();
  std::vector<std::vector<std::vector<double>>> ms(
      n, std::vector<std::vector<double>>(homes.size()));
  std::vector<std::vector<long>> rss(n, std::vector<long>(homes.size(), 0));
  for (int i = 0; i < reps; ++i) {
    for (size_t k = 0; k < homes.size(); ++k) {
      for (size_t p = 0; p < n; ++p) {
        Sample s = RunOnce(programs[p].binary, homes[k]);
        if (s.status != 0) return false;
        ms[p][k].push_back(s.ms);
        rss[p][k] = std::max(rss[p][k], s.max_rss_kib);
      }
    }
  }
  results.assign(n, {});
  for (size_t p = 0; p < n; ++p)
    for (size_t k = 0; k < homes.size(); ++k)
      results[p].push_back(Summary(ms[p][k], rss[p][k]));
  return true;
}

// One home per case. A run that finds tags rewrites their records with the
// same bytes every time after the first, the warm-up, so every timed run of
// a case does the same work.
bool WriteHomes(const std::string& root, std::vector<std::string>& homes) {
  static const std::string index = IndexBytes();
  static const std::string records = RecordsBytes();
  homes.clear();
  for (size_t k = 0; k < sizeof kCases / sizeof kCases[0]; ++k) {
    std::string home = root + "/home" + std::to_string(k);
    std::error_code ec;
    std::filesystem::remove_all(home, ec);
    std::filesystem::create_directory(home, ec);
    if (ec || !SaveFileBytes(home + "/AREAFILE.KVX", index) ||
        !SaveFileBytes(home + "/AREAFILE.KV", records) ||
        !SaveFileBytes(home + "/FILEBONE.NA", ListBytes(kCases[k])))
      return false;
    homes.push_back(home);
  }
  return true;
}

void PrintResults(const Program& program, const std::vector<Result>& results) {
  const double floor_ms = results[kFloorCase].median_ms;
  std::printf("%s\n%-20s %7s %7s %11s %9s %9s %10s\n", program.name, "case",
              "lines", "found", "median ms", "min ms", "x floor", "peak KiB");
  for (size_t k = 0; k < results.size(); ++k) {
    const Case& c = kCases[k];
    const Result& r = results[k];
    std::printf("%-20s %7d %7d %11.2f %9.2f %9.2f %10ld\n", c.name, c.lines,
                c.found, r.median_ms, r.min_ms, r.median_ms / floor_ms,
                r.max_rss_kib);
  }
  // With the entries fixed at 2,000, a cost of entries times lines and one
  // of entries plus lines both double with the list. The cost per line
  // tells them apart: a line's own reading, a fraction of a microsecond, or
  // that and a comparison for each of the 2,000 lookups that pass it.
  auto above = [&](size_t k) { return results[k].median_ms - floor_ms; };
  std::printf(
      "time above the floor, %d / %d lines: %.2f (linear: 2)\n"
      "time above the floor per 1,000 lines (ms):",
      kCases[kDoubleCase].lines, kCases[kHalfCase].lines,
      above(kDoubleCase) / above(kHalfCase));
  for (size_t k = 0; k < results.size(); ++k)
    if (kCases[k].lines > 0 && kCases[k].found == 0)
      std::printf(" %.3f", above(k) / kCases[k].lines * 1000);
  std::printf("\nformats' limits / floor: %.2f\n\n",
              results[kLimitsCase].median_ms / floor_ms);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<Program> programs = Programs();
  int reps = 9;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--reps") == 0 && i + 1 < argc)
      reps = std::max(1, std::atoi(argv[++i]));
    else
      programs[0].binary = argv[i];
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

  std::printf("%d index entries, %d runs per case (median)\n", kAreas, reps);
  for (const Program& p : programs)
    std::printf("%s: %s\n", p.name, p.binary.c_str());
  std::printf("\n");
  std::vector<std::string> homes;
  std::vector<std::vector<Result>> all;
  bool ok = WriteHomes(root, homes);
  if (!ok)
    std::fprintf(stderr, "cannot write the homes under %s\n", root.c_str());
  if (ok) ok = Measure(programs, homes, reps, all);
  if (ok)
    for (size_t p = 0; p < programs.size(); ++p) PrintResults(programs[p], all[p]);
  std::error_code ec;
  std::filesystem::remove_all(root, ec);
  if (!ok) return 1;
  // Each program against the first on the same homes, case by case.
  for (size_t i = 1; i < all.size(); ++i) {
    std::printf("%s / %s, median by case:", programs[i].name,
                programs[0].name);
    double highest = 0;
    for (size_t k = 0; k < all[i].size(); ++k) {
      double ratio = all[i][k].median_ms / all[0][k].median_ms;
      highest = std::max(highest, ratio);
      std::printf(" %.2f", ratio);
    }
    std::printf("; highest %.2f\n", highest);
  }
  return 0;
}
