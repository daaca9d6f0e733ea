#pragma once
// The platform names help pages are limited by, their labels, and the view a
// page body is resolved for: one platform (an OS and a processor) or every
// platform at once, each passage then labelled with the platforms it is for.

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace veltrix::help::shortcode {

// What an "os" or "arch" block, or a page limit, names.
enum class Kind { Os, Arch };

// Known names in their fixed order.
inline constexpr std::array<std::string_view, 3> kOsNames = {"macos", "windows", "linux"};
inline constexpr std::array<std::string_view, 2> kArchNames = {"arm64", "x86_64"};

std::span<const std::string_view> known_names(Kind kind);
// "os" or "arch": the shortcode's name and the word used in its errors.
std::string_view kind_word(Kind kind);

// The display label of a name ("macos" gives "macOS", "x86_64" "Intel/AMD");
// any other text is its own label.
std::string_view label(std::string_view name);

class View {
 public:
  // Every platform.
  static View all() { return View(); }
  // One platform, named by an OS name and a processor name.
  static View platform(std::string os, std::string arch) {
    View v;
    v.all_ = false;
    v.os_ = std::move(os);
    v.arch_ = std::move(arch);
    return v;
  }

  bool is_all() const { return all_; }
  const std::string& os() const { return os_; }
  const std::string& arch() const { return arch_; }

  // The names of `kind` this view reads: its own name, or every known name in
  // the known order.
  std::vector<std::string_view> readers(Kind kind) const;
  // The names of `names` that the view reads, in the order of `names`.
  std::vector<std::string_view> shared(Kind kind, std::span<const std::string> names) const;

  friend bool operator==(const View&, const View&) = default;

 private:
  View() = default;
  bool all_ = true;
  std::string os_;
  std::string arch_;
};

}  // namespace veltrix::help::shortcode
