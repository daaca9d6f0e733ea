// Loading a GDTF folder of 500 realistic files, cold (every file opened and
// read) and from the read cache (unchanged files served without opening):
// time per load and the process's peak resident memory.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "veltrix/knowledge/gdtf/library.hpp"
#include "veltrix/knowledge/gdtf/samples.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using veltrix::knowledge::gdtf::GdtfLibrary;
using veltrix::knowledge::gdtf::kReadBudget;

// Packs the text as the single entry description.xml of a zip built wholly in memory, and returns
// the archive's bytes.
std::string archive_of(const std::string& description) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  // Closing the archive gives up its reference to the source. The extra one taken here keeps the
  // buffer alive so that the finished bytes can be read back, and zip_source_free releases it at
  // the end.
  zip_source_keep(buffer);
  zip_t* z = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  // The entry borrows the description's bytes instead of copying them, and libzip reads them only
  // in zip_close, so the string has to stay unchanged until then.
  zip_file_add(z, "description.xml", zip_source_buffer(z, description.data(), description.size(), 0), 0);
  zip_close(z);
  zip_stat_t st;
  // Asked after the close, the size is that of the finished archive, which is what the returned
  // string must hold.
  zip_source_stat(buffer, &st);
  std::string bytes(st.size, '\0');
  zip_source_open(buffer);
  zip_source_read(buffer, bytes.data(), bytes.size());
  zip_source_close(buffer);
  zip_source_free(buffer);
  zip_error_fini(&error);
  return bytes;
}

// Real published files when the shared data is there, else the simulator's samples.
std::vector<std::string> originals() {
  std::vector<std::string> files;
  const fs::path shared = fs::path(VELTRIX_SHARED_DATA_DIR) / "gdtf-samples";
  std::error_code ec;
  // With the error_code forms a missing folder throws nothing: `ec` is set, the body never runs
  // and `files` stays empty for the fallback below.
  for (fs::directory_iterator it(shared, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    if (it->path().extension() != ".gdtf") continue;
    std::ifstream in(it->path(), std::ios::binary);
    files.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // The samples are bare XML text, so each is wrapped into an archive first.
  if (files.empty())
    for (const auto& [name, text] : veltrix::knowledge::gdtf::sample_documents()) files.push_back(archive_of(text));
  return files;
}

const veltrix::testing::TempDir& folder() {
  static const veltrix::testing::TempDir dir;
  // The static's initializer fills the folder once per process, and later calls get the same
  // files. The originals repeat in turn: with 3 of them, fixture-4 holds the bytes of number 1.
  static const bool filled = [] {
    const auto files = originals();
    for (int i = 0; i < 500; ++i)
      std::ofstream(dir.path() / ("fixture-" + std::to_string(i) + ".gdtf"), std::ios::binary)
          << files[static_cast<std::size_t>(i) % files.size()];
    return true;
  }();
  (void)filled;
  return dir;
}

void peak_memory(benchmark::State& state) {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  // Linux gives ru_maxrss in KiB, hence the division. It is the high-water mark of the whole
  // process, so benchmarks run earlier in it count too.
  state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_LoadFolderCold(benchmark::State& state) {
  const veltrix::text::Locale en;
  const veltrix::testing::TempDir empty;
  for (auto _ : state) {
    // Each timed load fills the cache again, so it has to be emptied before every iteration, with
    // the clock stopped.
    state.PauseTiming();
    (void)GdtfLibrary::load_dir_within(empty.path(), en, false, kReadBudget);  // drops the cache
    state.ResumeTiming();
    benchmark::DoNotOptimize(GdtfLibrary::load_dir_within(folder().path(), en, false, kReadBudget));
  }
  peak_memory(state);
}
BENCHMARK(BM_LoadFolderCold)->Unit(benchmark::kMillisecond);

void BM_LoadFolderCached(benchmark::State& state) {
  // One load ahead of the loop fills the cache, so that the timed ones find unchanged files.
  const veltrix::text::Locale en;
  (void)GdtfLibrary::load_dir_within(folder().path(), en, false, kReadBudget);
  for (auto _ : state)
    benchmark::DoNotOptimize(GdtfLibrary::load_dir_within(folder().path(), en, false, kReadBudget));
  peak_memory(state);
}
BENCHMARK(BM_LoadFolderCached)->Unit(benchmark::kMillisecond);

}  // namespace
