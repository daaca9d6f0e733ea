// Session: the bench's GDTF folder, the files in it, which file and DMX mode
// describe a unit, and the simulator's sample files. Nothing is kept between
// calls: every listing and match reads the folder again (through the GDTF
// library's read cache).
#include "veltrix/core/utf8.hpp"
#include "veltrix/knowledge/gdtf/samples.hpp"
#include "veltrix/session/error.hpp"
#include "veltrix/session/session.hpp"

namespace veltrix::session {

namespace fs = std::filesystem;
namespace gdtf = knowledge::gdtf;

std::optional<fs::path> Session::gdtf_folder() const {
  if (const auto set = core_->settings->gdtf_dir.get(); *set) return **set;
  return gdtf::default_dir();
}

std::optional<std::string> Session::gdtf_dir() const {
  const auto folder = gdtf_folder();
  if (!folder) return std::nullopt;
  return core::utf8::to_valid(folder->native());
}

void Session::set_gdtf_dir(const std::optional<std::string>& dir) {
  core_->settings->gdtf_dir.set(dir ? std::optional<fs::path>(*dir) : std::nullopt);
}

gdtf::GdtfLibrary Session::gdtf_library() const {
  const auto locale = core_->settings->locale.get();
  const auto folder = gdtf_folder();
  if (!folder) return {};
  return gdtf::GdtfLibrary::load_dir_within(*folder, *locale, core_->simulated, gdtf::kReadBudget);
}

gdtf::GdtfMatch Session::gdtf_match(const findings::snapshot::DiagnosticSnapshot& snapshot) const {
  const auto locale = core_->settings->locale.get();
  return gdtf::match_fixture(gdtf_library(), snapshot, *locale);
}

std::uint32_t Session::gdtf_write_samples() {
  const auto folder = gdtf_folder();
  if (!folder) throw Error::failed("no folder to write GDTF samples into");
  auto written = gdtf::write_samples(*folder);
  if (!written) throw Error::failed(core::utf8::to_valid(folder->native()) + ": " + written.error().message());
  return *written;
}

}  // namespace veltrix::session
