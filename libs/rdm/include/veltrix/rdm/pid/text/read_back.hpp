#pragma once
// Cleaning of texts read back from stored documents. Each function leaves a
// text alone when it is already clean; all limits are in bytes of UTF-8 and
// every cut falls on a character boundary. Ill-formed sequences are kept and
// never joined into a character, as without_layout_controls does.

#include <cstddef>
#include <string>
#include <string_view>

#include "veltrix/rdm/pid/text/layout_controls.hpp"

namespace veltrix::rdm::pid::text {

// Longest stored note, in bytes.
inline constexpr std::size_t kNoteMax = 8192;
// Longest stored prose, tag or JSON text, in bytes.
inline constexpr std::size_t kProseMax = 7623;

// A free-form note: TAB and LF kept, CR dropped (CR LF becomes LF), VT, FF,
// NEL, U+2028 and U+2029 each become one LF, other layout controls dropped;
// building stops at the last whole character that fits in 8192 bytes.
Cleaned read_back_note(std::string_view text);
inline Cleaned read_back_note(const char* text) { return read_back_note(std::string_view(text)); }
// The result may borrow its argument, so a temporary string is refused.
Cleaned read_back_note(std::string&& text) = delete;

// JSON text: TAB, LF and CR kept, every other layout control dropped; no cap.
Cleaned read_back_json(std::string_view text);
inline Cleaned read_back_json(const char* text) { return read_back_json(std::string_view(text)); }
Cleaned read_back_json(std::string&& text) = delete;

// Prose: without_layout_controls, then cut at the largest character boundary
// at or below `cap` (a space left at the end of a cut stays).
std::string read_back_prose(std::string_view text, std::size_t cap);

}  // namespace veltrix::rdm::pid::text
