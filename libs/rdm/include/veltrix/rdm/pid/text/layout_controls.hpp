#pragma once
// Layout controls: the control and invisible format characters the bench
// removes from, or turns into spaces in, text that comes from outside (stored
// documents, GDTF files, JSON served by a device).
//
// The set is fixed (4,274 code points): C0 and C1 controls, DEL, the soft
// hyphen, zero-width and bidirectional controls, invisible fillers, variation
// selectors, tag characters and similar. Ordinary and no-break spaces
// (U+0020, U+00A0, U+2000-U+200A, U+202F, U+3000...) are not in it.
//
// Text handled here is UTF-8. An ill-formed sequence (each maximal ill-formed
// subpart) is treated as a character of its own that is not a layout control:
// it is copied, never dropped, and never split. Cleaning never builds a
// character: where leaving out a control would join an ill-formed sequence
// with the continuation bytes after it (E2 80, DEL, 8B would become U+200B),
// a U+FFFD is put between them. Cleaning a cleaned text changes nothing.

#include <optional>
#include <string>
#include <string_view>

namespace veltrix::rdm::pid::text {

// Whether the scalar value is a layout control. Constant time, no tables
// indexed by character, no locale.
bool is_layout_control(char32_t c);

// The result of a cleaning step that leaves clean text alone: either the
// caller's own text (nothing changed, nothing copied; the view borrows the
// argument, which must outlive it) or a newly built string.
class Cleaned {
 public:
  static Cleaned unchanged(std::string_view original) { return Cleaned(original); }
  static Cleaned rebuilt(std::string text) { return Cleaned(std::move(text)); }

  // True when a new string was built.
  bool changed() const { return owned_.has_value(); }
  std::string_view view() const { return owned_ ? std::string_view(*owned_) : borrowed_; }
  operator std::string_view() const { return view(); }
  // The text as an owned string (a copy only when unchanged).
  std::string into_string() && { return owned_ ? std::move(*owned_) : std::string(borrowed_); }

  friend bool operator==(const Cleaned& a, std::string_view b) { return a.view() == b; }

 private:
  explicit Cleaned(std::string_view v) : borrowed_(v) {}
  explicit Cleaned(std::string s) : owned_(std::move(s)) {}

  std::string_view borrowed_;
  std::optional<std::string> owned_;
};

// The text with layout controls removed, or turned into single spaces for the
// white-space ones (TAB, LF, VT, FF, CR, NEL, U+2028, U+2029): a replacement is
// left out when the text built so far already ends in a space. Spaces of the
// text itself are copied and never collapsed; nothing is trimmed.
Cleaned without_layout_controls(std::string_view text);
inline Cleaned without_layout_controls(const char* text) {
  return without_layout_controls(std::string_view(text));
}
// The result may borrow its argument, so a temporary string is refused.
Cleaned without_layout_controls(std::string&& text) = delete;

}  // namespace veltrix::rdm::pid::text
