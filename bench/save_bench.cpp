// The save path with both feed pictures cached (about 1.7 MB encoded).
// Goals: a save within 1.3x of a raw write + fsync + rename of the same bytes;
// encoding and decoding within 4x of copying the same number of bytes.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "amf3/decoder.h"
#include "amf3/encoder.h"
#include "host/save/save_file.h"
#include "tests/host/save/sample_record.h"

namespace {

const amf3::ObjectPtr& record() {
  static const amf3::ObjectPtr r = host::test::fullRecord();
  return r;
}
const std::string& encoded() {
  static const std::string bytes = amf3::encode(*record());
  return bytes;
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

void BM_SaveFileWrite(benchmark::State& state) {
  BenchDir dir;
  host::SaveFile file(dir.path());
  for (auto _ : state)
    if (!file.write(*record())) state.SkipWithError("save failed");
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(encoded().size()));
}
BENCHMARK(BM_SaveFileWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

// The raw write of the same bytes: temporary file, fsync, rename; with the
// argument 1 also the directory flush that makes the rename itself durable, as
// the save does.
void BM_RawWriteFsyncRename(benchmark::State& state) {
  BenchDir dir;
  const std::string& bytes = encoded();
  const bool flushDirectory = state.range(0) != 0;
  auto target = dir.path() / "Quarrowin.conf";
  auto temp = dir.path() / "Quarrowin.conf.tmp";
  for (auto _ : state) {
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
        ::fsync(fd) != 0 || ::close(fd) != 0 || ::rename(temp.c_str(), target.c_str()) != 0)
      state.SkipWithError("raw write failed");
    if (flushDirectory) {
      int dirFd = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY);
      ::fsync(dirFd);
      ::close(dirFd);
    }
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_RawWriteFsyncRename)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Encode(benchmark::State& state) {
  for (auto _ : state) {
    std::string bytes = amf3::encode(*record());
    benchmark::DoNotOptimize(bytes.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(encoded().size()));
}
BENCHMARK(BM_Encode)->Unit(benchmark::kMicrosecond);

void BM_Decode(benchmark::State& state) {
  const std::string& bytes = encoded();
  for (auto _ : state) {
    amf3::DecodeResult r = amf3::decode(bytes);
    if (!r.ok()) state.SkipWithError(r.error.c_str());
    benchmark::DoNotOptimize(r.value.asObject().get());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_Decode)->Unit(benchmark::kMicrosecond);

// The yardstick for the two above: a fresh buffer filled with a copy, as a
// decoded or encoded record is fresh memory too.
void BM_MemcpySameSize(benchmark::State& state) {
  const std::string& bytes = encoded();
  for (auto _ : state) {
    std::string copy(bytes.size(), '\0');
    std::memcpy(copy.data(), bytes.data(), bytes.size());
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_MemcpySameSize)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
