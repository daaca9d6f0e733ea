#pragma once
// The help pages as compiled into the program: each page with its limits, its
// markdown body, its searchable sections and its body rendered to HTML for
// each of the seven views. Built from data/help/<lang>/*.md by the page
// compiler (libs/help/tools/compile_pages.cpp); constant for the process.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace veltrix::help {

// One searchable piece of a page: a passage for some platforms, or the rest
// of the introduction or of a level-2 part, as plain text.
struct RawSection {
  std::span<const std::string_view> os;    // empty: every OS
  std::span<const std::string_view> arch;  // empty: every processor
  std::string_view text;
  std::optional<std::string_view> heading;  // none in the introduction
  std::optional<std::string_view> anchor;
};

// The seven views in their fixed order: (macos, arm64), (macos, x86_64),
// (windows, arm64), (windows, x86_64), (linux, arm64), (linux, x86_64), all.
inline constexpr std::size_t kViewCount = 7;
inline constexpr std::size_t kAllView = 6;

struct RawTopic {
  std::string_view lang;  // "en", or a translation's language or locale tag
  std::string_view id;    // lower-case words joined by "-"
  std::string_view title;
  std::span<const std::string_view> features;  // bench features the page describes
  std::span<const std::string_view> os;        // empty: every OS
  std::span<const std::string_view> arch;      // empty: every processor
  std::string_view body;                       // markdown with shortcodes
  std::span<const RawSection> sections;
  std::uint32_t weight = 0;                        // place in the topic list, smaller first
  std::array<std::string_view, kViewCount> views;  // HTML bodies, "help:" links
};

// Every compiled page, of every language, in the compiled order.
std::span<const RawTopic> compiled_pages();

// The index of a platform view; unknown names give the all-platforms view.
std::size_t view_index(std::string_view os, std::string_view arch);

}  // namespace veltrix::help
