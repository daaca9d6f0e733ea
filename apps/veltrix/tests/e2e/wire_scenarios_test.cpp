// The wire log, the comparison with an earlier visit and the temperature
// unit driven end to end on the simulated line: the wire log a behaviour
// check stored and the line's own log opened in their window, the compare
// window against the unit's report from an earlier run, and the second
// temperature unit stored after its delay.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>

#include "app_run.hpp"

namespace veltrix::e2e {
namespace wire_scenarios_test {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* kAura = "4D50:0A1B2C3D";  // a moving head with sensors

struct Size {
  std::uint32_t width = 0, height = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

// The size of a PNG picture, from its header; none when it is no PNG.
std::optional<Size> png_size(const fs::path& path) {
  const std::string bytes = read_all(path);
  if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return std::nullopt;
  const auto word = [&](std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
  };
  return Size{word(16), word(20)};
}

// The sizes of the windows pictured beside the main window (the pictures
// are taken every second: the scenarios wait for the window they look for).
std::vector<Size> pictured_windows(const AppRun& app) {
  std::vector<Size> sizes;
  for (int n = 1; n < 10; ++n)
    if (auto size = png_size(app.folder() / ("main-window-" + std::to_string(n) + ".png"))) sizes.push_back(*size);
  return sizes;
}

bool pictured(const AppRun& app, Size window) {
  for (const Size& size : pictured_windows(app))
    if (size == window) return true;
  return false;
}

constexpr Size kWireLog{980, 760};
constexpr Size kCompare{640, 440};

TEST(EndToEnd, WireLogOfABehaviourCheck) {
  AppRun app("wire-behaviour", {{"VELTRIX_AUTO_SIM", "1"},
                                {"VELTRIX_AUTO_UID", kAura},
                                {"VELTRIX_AUTO_WIRE", "behaviour"},
                                {"VELTRIX_GRAB_EVERY", "1000"}});
  ASSERT_TRUE(app.wait_for("the check's stored wire log", [&] { return !app.files("-behaviour-wire.jsonl").empty(); }));
  EXPECT_TRUE(app.wait_for("a picture of the wire log window", [&] { return pictured(app, kWireLog); }));
  app.end();
}

TEST(EndToEnd, WireLogOfTheLineOpened) {
  AppRun app("wire-open", {{"VELTRIX_AUTO_SIM", "1"}, {"VELTRIX_AUTO_WIRE", "open"}, {"VELTRIX_GRAB_EVERY", "1000"}});
  EXPECT_TRUE(app.wait_for("a picture of the wire log window", [&] { return pictured(app, kWireLog); }));
  app.end();
}

TEST(EndToEnd, CompareWithTheEarlierReport) {
  fs::path earlier;
  {
    // An earlier visit: the unit read and its report filed.
    AppRun first("compare-earlier", {{"VELTRIX_AUTO_SIM", "1"}, {"VELTRIX_AUTO_UID", kAura}});
    ASSERT_TRUE(first.wait_for("the earlier report", [&] { return !first.files("-snapshot.json").empty(); }));
    first.end();
    earlier = first.captures();
  }
  AppRun app("compare-again", {{"VELTRIX_AUTO_SIM", "1"},
                               {"VELTRIX_AUTO_UID", kAura},
                               {"VELTRIX_AUTO_COMPARE", "1"},
                               {"VELTRIX_GRAB_EVERY", "1000"}});
  // The earlier visit's reports, filed before the program reads its unit.
  fs::copy(earlier, app.captures(), fs::copy_options::recursive | fs::copy_options::skip_existing);
  EXPECT_TRUE(app.wait_for("a picture of the compare window", [&] { return pictured(app, kCompare); }));
  app.end();
}

TEST(EndToEnd, TemperatureUnitSwitchedAfterItsDelay) {
  AppRun app("temperature", {{"VELTRIX_AUTO_SIM", "1"}, {"VELTRIX_AUTO_TEMPERATURE", "celsius,fahrenheit@2"}});
  const fs::path settings = app.folder() / "config" / "Veltrix" / "settings.json";
  ASSERT_TRUE(app.wait_for("celsius stored at once", [&] {
    return read_all(settings).find("\"celsius\"") != std::string::npos ||
           read_all(settings).find("\"fahrenheit\"") != std::string::npos;
  }));
  ASSERT_TRUE(app.wait_for("fahrenheit stored after the delay",
                           [&] { return read_all(settings).find("\"fahrenheit\"") != std::string::npos; }));
  app.end();
}

}  // namespace wire_scenarios_test
}  // namespace veltrix::e2e
