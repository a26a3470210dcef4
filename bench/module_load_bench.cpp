#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <string>

#include "engine/engine.h"
#include "level_runtime/level_contract.h"

namespace {

const std::string kBin = QUARROWIN_BIN_DIR;

// What the host does with an installed module: open it, check its entry point
// and ABI version, make its root and place it, which shows the start screen.
void BM_InstalledModuleToStartScreen(benchmark::State& state) {
  engine::Engine engine;
  for (auto _ : state) {
    void* handle = dlopen((kBin + "/Game41.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      state.SkipWithError(dlerror());
      return;
    }
    auto entry = reinterpret_cast<QuarrowinLevelEntry>(dlsym(handle, QUARROWIN_LEVEL_ENTRY_NAME));
    const contract::LevelModuleInfo* info = entry ? entry() : nullptr;
    if (!info || info->abiVersion != contract::kLevelAbiVersion) {
      state.SkipWithError("no entry point or another ABI version");
      return;
    }
    std::shared_ptr<contract::LevelRootContract> root;
    info->makeRoot(&root);
    engine.stage().addChild(root);
    benchmark::DoNotOptimize(root->gameMc());
    root->removeFromParent();
    root.reset();
    // The host keeps modules open for the whole run; the reference closes
    // nothing either, so both measure a warm open.
  }
}
BENCHMARK(BM_InstalledModuleToStartScreen)->Unit(benchmark::kMicrosecond);

void BM_DlopenEmptyLibrary(benchmark::State& state) {
  for (auto _ : state) {
    void* handle =
        dlopen((kBin + "/quarrowin_bench_empty_module.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      state.SkipWithError(dlerror());
      return;
    }
    benchmark::DoNotOptimize(dlsym(handle, "quarrowin_empty_module"));
    dlclose(handle);  // a fresh load each time: the full cost of opening a library
  }
}
BENCHMARK(BM_DlopenEmptyLibrary)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
