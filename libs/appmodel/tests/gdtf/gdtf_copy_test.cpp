// A GDTF file copied into the library folder goes through a part of this
// process's own name (".veltrix-{pid}-{n}.part", the name the start's sweep
// knows), its folder listed before the part exists: a kill in the middle of
// the copy into a folder of the technician's leaves nothing the next start
// does not remove.

#include <gtest/gtest.h>

#include <fstream>
#include <mutex>
#include <vector>

#include "gdtf/gdtf_copy.hpp"
#include "veltrix/state/atomic/atomic.hpp"
#include "veltrix/testing/temp_dir.hpp"

namespace veltrix::appmodel {
namespace gdtf_copy_test {

namespace fs = std::filesystem;

std::mutex g_lock;
std::vector<fs::path> g_told;
void told(const fs::path& folder) {
  std::lock_guard held(g_lock);
  g_told.push_back(folder);
}

TEST(GdtfCopy, TheCopysPartIsListedAndNamedForTheSweep) {
  testing::TempDir home;
  const fs::path source = home.path() / "usb/Spot.gdtf";
  const fs::path library = home.path() / "chosen library";
  fs::create_directories(source.parent_path());
  std::ofstream(source, std::ios::binary) << "PK fixture";
  state::atomic::tell_part_folders(&told);
  copy_gdtf_files({source}, library);
  state::atomic::tell_part_folders(nullptr);
  EXPECT_EQ(g_told, std::vector<fs::path>{fs::absolute(library).lexically_normal()})
      << "the copy's folder was not listed for the next start";
  std::ifstream copied(library / "Spot.gdtf", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copied), {}), "PK fixture");
  for (const auto& entry : fs::directory_iterator(library))
    EXPECT_NE(entry.path().extension(), ".part") << entry.path();
}

}  // namespace gdtf_copy_test
}  // namespace veltrix::appmodel
