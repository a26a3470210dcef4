// The save path and the AMF 3 codec on four records: progress in all 108 levels
// (thousands of small containers, about 58 KB), the record with both feed
// pictures cached (about 1.7 MB, mostly two long texts), and one object of
// 100,000 sealed members with its values in the order of the names (as a file
// reads) or in another order.
//
// Goals: encoding and decoding within 100x (108 slots) and 3x (pictures) of a
// plain memcpy of the same bytes into a buffer that is already there; a save
// within 1.3x of the raw write of the same bytes with the same fsyncs; a
// 100,000-member record saved in under 50 ms. Two more references show what
// the in-memory record costs by itself: walking it, and copying it whole.
// The 108-slot record is also walked, encoded and saved cold, as the game
// saves it: its memory not in the caches (the references: the memcpy and the
// raw write under the same conditions).
// The ratios of one run are printed at the end, from the medians of the
// repetitions (run with --benchmark_repetitions=N, and
// --benchmark_enable_random_interleaving=true to spread the disk's moods).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "amf3/decoder.h"
#include "amf3/encoder.h"
#include "amf3/graph.h"
#include "host/save/save_file.h"
#include "tests/host/save/sample_record.h"

namespace {

enum class Sample { EverySlot, Pictures, Sealed, SealedShuffled };

const amf3::ObjectPtr& record(Sample sample) {
  static const amf3::ObjectPtr everySlot = host::test::everySlotRecord();
  static const amf3::ObjectPtr pictures = host::test::fullRecord();
  static const amf3::ObjectPtr sealed = host::test::sealedMembersRecord(100'000, false);
  static const amf3::ObjectPtr shuffled = host::test::sealedMembersRecord(100'000, true);
  switch (sample) {
    case Sample::EverySlot:
      return everySlot;
    case Sample::Pictures:
      return pictures;
    case Sample::Sealed:
      return sealed;
    default:
      return shuffled;
  }
}

const std::string& encoded(Sample sample) {
  static std::map<Sample, std::string> bytes;
  auto [it, inserted] = bytes.try_emplace(sample);
  if (inserted) it->second = amf3::encode(*record(sample));
  return it->second;
}

void countBytes(benchmark::State& state, Sample sample) {
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(encoded(sample).size()));
}

// On the disk the game saves to; QUARROWIN_BENCH_DIR picks another place.
class BenchDir {
 public:
  BenchDir() {
    const char* base = std::getenv("QUARROWIN_BENCH_DIR");
    std::string pattern =
        (std::filesystem::path(base ? base : std::filesystem::temp_directory_path().string()) /
         "quarrowin-bench-XXXXXX");
    path_ = ::mkdtemp(pattern.data());
  }
  ~BenchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The yardstick of the codec: the same bytes copied into a buffer that exists
// and has been touched already, as the saver's output buffer has.
void BM_Memcpy(benchmark::State& state, Sample sample) {
  const std::string& bytes = encoded(sample);
  std::string copy = bytes;
  for (auto _ : state) {
    std::memcpy(copy.data(), bytes.data(), bytes.size());
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
  }
  countBytes(state, sample);
}

// What the in-memory record itself costs, with no coding at all: every key and
// value visited (the floor under encoding), and the whole record built afresh
// by copying it (the floor under decoding, which must build it too). The walk
// follows the pointers where they are, as the encoder does, without taking a
// share of each container (which would add two atomic steps per container).
std::size_t walk(const amf3::Value& v) {
  std::size_t n = 1;
  const auto& s = v.storage();
  if (auto* o = std::get_if<amf3::ObjectPtr>(&s)) {
    for (const auto& [key, member] : (*o)->members()) n += key.size() + walk(member);
  } else if (auto* a = std::get_if<amf3::ArrayPtr>(&s)) {
    for (const auto& [key, element] : (*a)->associative) n += key.size() + walk(element);
    for (const auto& element : (*a)->dense) n += walk(element);
  } else if (auto* text = std::get_if<std::string>(&s)) {
    n += text->size();
  }
  return n;
}

amf3::Value copy(const amf3::Value& v) {
  if (auto o = v.asObject().get()) {
    auto c = amf3::makeObject();
    c->className = o->className;
    c->sealedNames = o->sealedNames;
    c->dynamic = o->dynamic;
    std::vector<std::pair<std::string, amf3::Value>> members;
    members.reserve(o->size());
    for (const auto& [key, member] : o->members()) members.emplace_back(key, copy(member));
    c->adoptDistinctMembers(std::move(members));
    return c;
  }
  if (auto a = v.asArray().get()) {
    auto c = amf3::makeArray();
    c->dense.reserve(a->dense.size());
    for (const auto& [key, element] : a->associative)
      c->associative.emplace_back(key, copy(element));
    for (const auto& element : a->dense) c->dense.push_back(copy(element));
    return c;
  }
  return v;
}

void BM_WalkRecord(benchmark::State& state, Sample sample) {
  amf3::Value root{record(sample)};
  for (auto _ : state) benchmark::DoNotOptimize(walk(root));
  countBytes(state, sample);
}

void BM_CopyRecord(benchmark::State& state, Sample sample) {
  amf3::Value root{record(sample)};
  for (auto _ : state) {
    amf3::Value made = copy(root);
    benchmark::DoNotOptimize(made.asObject().get());
    state.PauseTiming();
    made = {};
    state.ResumeTiming();
  }
  countBytes(state, sample);
}

// As the saver encodes: into the buffer it keeps between saves.
void BM_Encode(benchmark::State& state, Sample sample) {
  std::string out, error;
  for (auto _ : state) {
    if (!amf3::encodeInto(*record(sample), out, error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(out.data());
  }
  countBytes(state, sample);
}

// The decoded value is freed outside the timing: freeing is not decoding (it
// is measured on its own below).
void BM_Decode(benchmark::State& state, Sample sample) {
  const std::string& bytes = encoded(sample);
  for (auto _ : state) {
    amf3::DecodeResult r = amf3::decode(bytes);
    if (!r.ok()) state.SkipWithError(r.error.c_str());
    benchmark::DoNotOptimize(r.value.asObject().get());
    state.PauseTiming();
    r = {};
    state.ResumeTiming();
  }
  countBytes(state, sample);
}

void BM_DecodeAndFree(benchmark::State& state, Sample sample) {
  const std::string& bytes = encoded(sample);
  for (auto _ : state) {
    amf3::DecodeResult r = amf3::decode(bytes);
    if (!r.ok()) state.SkipWithError(r.error.c_str());
    benchmark::DoNotOptimize(r.value.asObject().get());
  }
  countBytes(state, sample);
}

// A real save finds the record where the game left it: not in the caches,
// which a frame or two of drawing has filled with other things. Before each
// cold iteration (outside the timing) every cache level is filled with a
// buffer larger than the last one, so the record, the encoder's tables and
// the output buffer come from memory, as they do in the game.
void evictCaches() {
  static std::vector<char> filler(std::size_t{96} << 20);
  for (std::size_t i = 0; i < filler.size(); i += 64) filler[i] = static_cast<char>(filler[i] + 1);
  benchmark::ClobberMemory();
}

void BM_EncodeCold(benchmark::State& state, Sample sample) {
  std::string out, error;
  for (auto _ : state) {
    state.PauseTiming();
    evictCaches();
    state.ResumeTiming();
    if (!amf3::encodeInto(*record(sample), out, error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(out.data());
  }
  countBytes(state, sample);
}

void BM_WalkRecordCold(benchmark::State& state, Sample sample) {
  amf3::Value root{record(sample)};
  for (auto _ : state) {
    state.PauseTiming();
    evictCaches();
    state.ResumeTiming();
    benchmark::DoNotOptimize(walk(root));
  }
  countBytes(state, sample);
}

void BM_MemcpyCold(benchmark::State& state, Sample sample) {
  const std::string& bytes = encoded(sample);
  std::string copy = bytes;
  for (auto _ : state) {
    state.PauseTiming();
    evictCaches();
    state.ResumeTiming();
    std::memcpy(copy.data(), bytes.data(), bytes.size());
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
  }
  countBytes(state, sample);
}

void BM_SaveFileWrite(benchmark::State& state, Sample sample) {
  BenchDir dir;
  host::SaveFile file(dir.path());
  for (auto _ : state)
    if (!file.write(*record(sample))) state.SkipWithError("save failed");
  countBytes(state, sample);
}

// The save of a record not in the caches (see evictCaches).
void BM_SaveFileWriteCold(benchmark::State& state, Sample sample) {
  BenchDir dir;
  host::SaveFile file(dir.path());
  for (auto _ : state) {
    state.PauseTiming();
    evictCaches();
    state.ResumeTiming();
    if (!file.write(*record(sample))) state.SkipWithError("save failed");
  }
  countBytes(state, sample);
}

// The raw write of the same bytes with the save's system calls: a new
// temporary file, write, fsync, close, rename, and the directory's fsync.
void rawWrite(benchmark::State& state, const BenchDir& dir, const std::string& bytes) {
  auto target = dir.path() / "Quarrowin.conf";
  auto temp = dir.path() / "Quarrowin.conf.tmp";
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
      ::fsync(fd) != 0 || ::close(fd) != 0 || ::rename(temp.c_str(), target.c_str()) != 0)
    state.SkipWithError("raw write failed");
  int dirFd = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ::fsync(dirFd);
  ::close(dirFd);
}

void BM_RawWrite(benchmark::State& state, Sample sample) {
  BenchDir dir;
  for (auto _ : state) rawWrite(state, dir, encoded(sample));
  countBytes(state, sample);
}

// The same, its bytes and the kernel's paths as cold as the cold save's.
void BM_RawWriteCold(benchmark::State& state, Sample sample) {
  BenchDir dir;
  for (auto _ : state) {
    state.PauseTiming();
    evictCaches();
    state.ResumeTiming();
    rawWrite(state, dir, encoded(sample));
  }
  countBytes(state, sample);
}

// Each benchmark on each sample; writes are timed in real time (fsync waits).
#define QUARROWIN_ON_SAMPLES(bench, ...)                               \
  BENCHMARK_CAPTURE(bench, every_slot, Sample::EverySlot) __VA_ARGS__; \
  BENCHMARK_CAPTURE(bench, pictures, Sample::Pictures) __VA_ARGS__;    \
  BENCHMARK_CAPTURE(bench, sealed_100k, Sample::Sealed) __VA_ARGS__;   \
  BENCHMARK_CAPTURE(bench, sealed_100k_shuffled, Sample::SealedShuffled) __VA_ARGS__

QUARROWIN_ON_SAMPLES(BM_Memcpy, ->Unit(benchmark::kMicrosecond));
QUARROWIN_ON_SAMPLES(BM_WalkRecord, ->Unit(benchmark::kMicrosecond));
QUARROWIN_ON_SAMPLES(BM_CopyRecord, ->Unit(benchmark::kMicrosecond));
QUARROWIN_ON_SAMPLES(BM_Encode, ->Unit(benchmark::kMicrosecond));
QUARROWIN_ON_SAMPLES(BM_Decode, ->Unit(benchmark::kMicrosecond));
QUARROWIN_ON_SAMPLES(BM_DecodeAndFree, ->Unit(benchmark::kMicrosecond));
QUARROWIN_ON_SAMPLES(BM_SaveFileWrite, ->Unit(benchmark::kMillisecond)->UseRealTime());
QUARROWIN_ON_SAMPLES(BM_RawWrite, ->Unit(benchmark::kMillisecond)->UseRealTime());
// Each cold iteration first fills the caches (about 10 ms, untimed): a fixed
// count keeps the run short.
BENCHMARK_CAPTURE(BM_MemcpyCold, every_slot, Sample::EverySlot)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(40);
BENCHMARK_CAPTURE(BM_WalkRecordCold, every_slot, Sample::EverySlot)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(40);
BENCHMARK_CAPTURE(BM_EncodeCold, every_slot, Sample::EverySlot)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(40);
BENCHMARK_CAPTURE(BM_SaveFileWriteCold, every_slot, Sample::EverySlot)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(40);
BENCHMARK_CAPTURE(BM_RawWriteCold, every_slot, Sample::EverySlot)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(40);

// Prints as usual and keeps the medians (or the single runs without
// repetitions), then the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
      if (run.run_type == Run::RT_Iteration && run.repetitions > 1) continue;
      // "BM_Encode/every_slot"; the real-time suffix is dropped.
      std::string name = run.run_name.function_name;
      if (!run.run_name.args.empty()) name += "/" + run.run_name.args;
      times_[name] = run.GetAdjustedRealTime();
    }
  }

  void printRatios() const {
    std::printf("\nRatios (medians of one run):\n");
    for (const char* sample : {"every_slot", "pictures", "sealed_100k", "sealed_100k_shuffled"}) {
      ratio("encode / memcpy", "BM_Encode", "BM_Memcpy", sample);
      ratio("encode / walk", "BM_Encode", "BM_WalkRecord", sample);
      ratio("decode / memcpy", "BM_Decode", "BM_Memcpy", sample);
      ratio("decode / copy", "BM_Decode", "BM_CopyRecord", sample);
      ratio("decode and free / memcpy", "BM_DecodeAndFree", "BM_Memcpy", sample);
      ratio("save / raw write", "BM_SaveFileWrite", "BM_RawWrite", sample);
    }
    ratio("cold encode / cold memcpy", "BM_EncodeCold", "BM_MemcpyCold", "every_slot");
    ratio("cold walk / cold memcpy", "BM_WalkRecordCold", "BM_MemcpyCold", "every_slot");
    ratio("cold encode / cold walk", "BM_EncodeCold", "BM_WalkRecordCold", "every_slot");
    ratio("cold save / cold raw", "BM_SaveFileWriteCold", "BM_RawWriteCold", "every_slot");
  }

 private:
  // Times are in each benchmark's own unit; all but the writes are in microseconds.
  double microseconds(const std::string& name) const {
    auto it = times_.find(name);
    if (it == times_.end()) return 0;
    bool milliseconds = name.rfind("BM_SaveFileWrite", 0) == 0 || name.rfind("BM_RawWrite", 0) == 0;
    return it->second * (milliseconds ? 1000.0 : 1.0);
  }
  void ratio(const char* what, const char* measured, const char* reference,
             const char* sample) const {
    double m = microseconds(std::string(measured) + "/" + sample);
    double r = microseconds(std::string(reference) + "/" + sample);
    if (m <= 0 || r <= 0) return;
    std::printf("  %-20s %-26s %10.1f us / %10.1f us = %7.2fx\n", sample, what, m, r, m / r);
  }

  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printRatios();
  benchmark::Shutdown();
  return 0;
}
