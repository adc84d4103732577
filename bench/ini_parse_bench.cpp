// Parsing a 10 MB ini file: the engine's parser (building its section and key
// tables) against Debian's inih (which only hands each key to a callback that
// counts it), with and without the UTF-8 signature.
//
// Cold: the first parse in a fresh process, which also pays for the memory
// pages it touches first. Each round starts one new process per side and file
// (this program again, with --child), in an order that alternates by round.
// Warm: one process parses the same text again and again, the sides
// interleaved round by round after a warm-up.
//
// Both sides must read the same keys: after its timed parse each child walks
// what it read (the engine its tables, inih a second, hashing pass) into one
// digest of every section, key and value, and the parent compares the
// digests. The file is read into memory before the clock starts. Each cold
// child also reports its peak resident memory over what it held at its start
// (the file's bytes and the tables), set beside the file's size.
//
// Usage: bench_ini_parse [cold rounds] [warm rounds]
#include <fcntl.h>
#include <ini.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/files/ini_file.h"
#include "ini_bench_text.h"
#include "rounds.h"

namespace {

using bench_rounds::NowSeconds;

struct Digest {
  uint64_t hash = 1469598103934665603ull;
  uint64_t keys = 0;
  void Add(const char* text, size_t size) {
    for (size_t i = 0; i < size; ++i) {
      hash ^= static_cast<unsigned char>(text[i]);
      hash *= 1099511628211ull;
    }
    hash ^= 0xFF;  // separator
    hash *= 1099511628211ull;
  }
  void AddKey(std::string_view section, std::string_view key, std::string_view value) {
    Add(section.data(), section.size());
    Add(key.data(), key.size());
    Add(value.data(), value.size());
    ++keys;
  }
};

int CountKey(void* user, const char*, const char*, const char*) {
  ++*static_cast<int64_t*>(user);
  return 1;
}

int HashKey(void* user, const char* section, const char* key, const char* value) {
  static_cast<Digest*>(user)->AddKey(section, key, value);
  return 1;
}

long MinorFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

// The whole file in one block of its own size (grown step by step, the
// string would hold two copies at once while it moves).
std::string ReadWhole(const char* path) {
  std::string bytes;
  FILE* f = std::fopen(path, "rb");
  if (!f) return bytes;
  if (std::fseek(f, 0, SEEK_END) == 0) {
    const long size = std::ftell(f);
    if (size > 0 && std::fseek(f, 0, SEEK_SET) == 0) {
      bytes.resize(static_cast<size_t>(size));
      bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
    }
  }
  std::fclose(f);
  return bytes;
}

// A line of /proc/self/status in kB ("VmRSS", "VmHWM"), 0 when unknown.
long StatusKb(const char* field) {
  FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return 0;
  char line[256];
  long kb = 0;
  const size_t n = std::strlen(field);
  while (std::fgets(line, sizeof line, f)) {
    if (std::strncmp(line, field, n) == 0 && line[n] == ':') {
      kb = std::atol(line + n + 1);
      break;
    }
  }
  std::fclose(f);
  return kb;
}

struct ParseResult {
  double seconds = 0.0;
  long faults = 0;
  long peakKb = 0;  // the process's peak resident memory over its start: the file read and parsed
  Digest digest;
};

// One timed parse of `bytes` (moved in, as the engine's loader hands over
// the file it read), then the digest of what was read.
ParseResult ParseEngine(std::string bytes) {
  ParseResult r;
  const long faults = MinorFaults();
  const double start = NowSeconds();
  gINI ini("bench.ini");
  ini.LoadFromBytes(std::move(bytes));
  r.seconds = NowSeconds() - start;
  r.faults = MinorFaults() - faults;
  for (const gIniSection* section : ini.SaveOrder()) {
    for (const gIniKey* key : section->Keys()) {
      r.digest.AddKey(section->GetName(), key->GetName(), key->GetValue());
    }
  }
  return r;
}

ParseResult ParseInih(const std::string& bytes) {
  ParseResult r;
  int64_t count = 0;
  const long faults = MinorFaults();
  const double start = NowSeconds();
  ini_parse_string(bytes.c_str(), CountKey, &count);
  r.seconds = NowSeconds() - start;
  r.faults = MinorFaults() - faults;
  ini_parse_string(bytes.c_str(), HashKey, &r.digest);
  if (static_cast<uint64_t>(count) != r.digest.keys) r.digest.hash = 0;
  return r;
}

int Child(const char* side, const char* path) {
  const long startKb = StatusKb("VmRSS");
  std::string bytes = ReadWhole(path);
  if (bytes.empty()) return 1;
  ParseResult r =
      std::strcmp(side, "engine") == 0 ? ParseEngine(std::move(bytes)) : ParseInih(bytes);
  r.peakKb = StatusKb("VmHWM") - startKb;
  std::printf("%.9f %ld %ld %016llx %llu\n", r.seconds, r.faults, r.peakKb,
              static_cast<unsigned long long>(r.digest.hash),
              static_cast<unsigned long long>(r.digest.keys));
  return 0;
}

// Runs this program as a child and reads its one line of results.
bool RunChild(const char* self, const char* side, const char* path, ParseResult* out) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    dup2(fds[1], 1);
    close(fds[0]);
    close(fds[1]);
    execl(self, self, "--child", side, path, static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  char line[256] = {};
  size_t got = 0;
  ssize_t n = 0;
  while (got < sizeof line - 1 && (n = read(fds[0], line + got, sizeof line - 1 - got)) > 0) {
    got += static_cast<size_t>(n);
  }
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  unsigned long long hash = 0, keys = 0;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
      std::sscanf(line, "%lf %ld %ld %llx %llu", &out->seconds, &out->faults, &out->peakKb, &hash,
                  &keys) != 5) {
    return false;
  }
  out->digest.hash = hash;
  out->digest.keys = keys;
  return true;
}

std::string WriteTemp(const std::string& text) {
  char path[] = "/tmp/qv-ini-bench-XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) return {};
  const bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  close(fd);
  return ok ? path : std::string();
}

bool Cold(const char* self, const char* label, const std::string& path, size_t fileBytes,
          int rounds) {
  bench_rounds::Side engine{"engine", nullptr, {}}, inih{"inih", nullptr, {}};
  std::vector<double> engineFaults, inihFaults, enginePeak, inihPeak;
  bool same = true;
  for (int r = 0; r < rounds; ++r) {
    ParseResult a, b;
    const bool engineFirst = r % 2 == 0;
    bool ok = true;
    if (engineFirst) ok = RunChild(self, "engine", path.c_str(), &a);
    ok = ok && RunChild(self, "inih", path.c_str(), &b);
    if (!engineFirst) ok = ok && RunChild(self, "engine", path.c_str(), &a);
    if (!ok) {
      std::fprintf(stderr, "%s: a child failed\n", label);
      return false;
    }
    same = same && a.digest.hash == b.digest.hash && a.digest.keys == b.digest.keys;
    engine.seconds.push_back(a.seconds);
    inih.seconds.push_back(b.seconds);
    engineFaults.push_back(static_cast<double>(a.faults));
    inihFaults.push_back(static_cast<double>(b.faults));
    enginePeak.push_back(static_cast<double>(a.peakKb) * 1024.0);
    inihPeak.push_back(static_cast<double>(b.peakKb) * 1024.0);
  }
  bench_rounds::Report(label, engine, inih);
  std::printf("%-44s page faults: engine %.0f, inih %.0f (medians)\n", "",
              bench_rounds::Median(engineFaults), bench_rounds::Median(inihFaults));
  const double file = static_cast<double>(fileBytes);
  std::printf(
      "%-44s peak memory (file read and parsed): engine %.1f MB = %.2f x the file, inih "
      "%.1f MB = %.2f x (medians)\n",
      "", bench_rounds::Median(enginePeak) / 1e6, bench_rounds::Median(enginePeak) / file,
      bench_rounds::Median(inihPeak) / 1e6, bench_rounds::Median(inihPeak) / file);
  if (!same) std::printf("%-44s DIFFERENT: the two sides read different keys\n", "");
  return same;
}

bool Warm(const char* label, const std::string& text, int rounds) {
  // Both read the same keys (checked once, before the timed rounds).
  const ParseResult check = ParseEngine(text);
  const ParseResult peer = ParseInih(text);
  const bool same = check.digest.hash == peer.digest.hash && check.digest.keys == peer.digest.keys;
  std::vector<bench_rounds::Side> sides = {
      {"engine",
       [&text] {
         std::string copy = text;  // the engine takes its text over; not timed
         const double start = NowSeconds();
         gINI ini("bench.ini");
         ini.LoadFromBytes(std::move(copy));
         const double seconds = NowSeconds() - start;
         if (ini.SectionCount() == 0) std::abort();
         return seconds;
       },
       {}},
      {"inih",
       [&text] {
         int64_t count = 0;
         const double start = NowSeconds();
         ini_parse_string(text.c_str(), CountKey, &count);
         const double seconds = NowSeconds() - start;
         if (count == 0) std::abort();
         return seconds;
       },
       {}},
  };
  bench_rounds::RunRounds(sides, 3);  // warm-up
  for (auto& s : sides) s.seconds.clear();
  bench_rounds::RunRounds(sides, rounds);
  bench_rounds::Report(label, sides[0], sides[1]);
  if (!same) std::printf("%-44s DIFFERENT: the two sides read different keys\n", "");
  return same;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--child") == 0) return Child(argv[2], argv[3]);
  const int coldRounds = argc > 1 ? std::atoi(argv[1]) : 15;
  const int warmRounds = argc > 2 ? std::atoi(argv[2]) : 20;
  const std::string& plain = ini_bench::BenchText();
  const std::string& signed_ = ini_bench::SignedBenchText();
  const std::string plainPath = WriteTemp(plain), signedPath = WriteTemp(signed_);
  if (plainPath.empty() || signedPath.empty()) return 1;
  double load[3] = {};
  if (getloadavg(load, 3) > 0)
    std::printf("load average %.2f %.2f %.2f\n", load[0], load[1], load[2]);
  std::printf("%.1f MB, the speed-up is inih's time over the engine's\n", plain.size() / 1e6);
  bool ok = true;
  ok &=
      Cold("/proc/self/exe", "cold parse, UTF-8 signature", signedPath, signed_.size(), coldRounds);
  ok &= Cold("/proc/self/exe", "cold parse, no signature", plainPath, plain.size(), coldRounds);
  ok &= Warm("warm parse, UTF-8 signature", signed_, warmRounds);
  ok &= Warm("warm parse, no signature", plain, warmRounds);
  unlink(plainPath.c_str());
  unlink(signedPath.c_str());
  return ok ? 0 : 1;
}
