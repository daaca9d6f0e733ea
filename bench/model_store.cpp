// Building the model-file store from a models folder of 500 model files under a
// signed manifest, as every request does: list, read, parse and hash each file
// and check the manifest's signature again. Time per load.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "../libs/knowledge/tests/library/signing.hpp"
#include "veltrix/knowledge/library/signature.hpp"
#include "veltrix/knowledge/profile/builtin_models.hpp"
#include "veltrix/knowledge/quirks/profile_library.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using veltrix::knowledge::quirks::ProfileLibrary;

constexpr int kFiles = 500;

void put(const fs::path& path, const std::string& body) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << body;
}

// The simulated dimmer's file under model IDs of an ordinary manufacturer.
std::string model_file(int n) {
  std::string text(veltrix::knowledge::profile::builtin_models()[0].text);
  char ids[64];
  std::snprintf(ids, sizeof ids, "\"0x%04X\"", 0x1000 + n / 100);
  text.replace(text.find("\"0x7FF1\""), 8, ids);
  std::snprintf(ids, sizeof ids, "\"0x%04X\"", n);
  text.replace(text.find("\"0x0042\""), 8, ids);
  return text;
}

void BM_LoadSignedModelsFolder(benchmark::State& state) {
  veltrix::testing::TempDir dir;
  const fs::path user = dir.path() / "manufacturer-pids";
  std::string manifest = R"({"version":"20261120.1","files":{},"models":{)";
  for (int n = 0; n < kFiles; ++n) {
    const std::string name = "maker-" + std::to_string(n / 100) + "/model-" + std::to_string(n) + ".json";
    const std::string body = model_file(n);
    put(user / "models" / name, body);
    manifest += (n ? ",\"" : "\"") + name + "\":\"" + veltrix::knowledge::library::sha256(body) + "\"";
  }
  manifest += "}}\n";
  const library_test::Signer signer(7);
  put(user / "manifest.json", manifest);
  put(user / "manifest.json.sig", signer.sign(manifest));
  const std::vector<std::string> keys{signer.key()};

  for (auto _ : state) {
    ProfileLibrary store;
    auto count = store.load_dir_trusting(user / "models", false, keys);
    if (!count || *count != kFiles || !store.entry(0x1000, 0)->is_signed) {
      state.SkipWithError("the folder did not load signed");
      break;
    }
    benchmark::DoNotOptimize(store);
  }
}
BENCHMARK(BM_LoadSignedModelsFolder)->Unit(benchmark::kMillisecond);

}  // namespace
