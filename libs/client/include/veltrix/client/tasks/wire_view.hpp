#pragma once
// What the wire log viewer reads of a page of the log: whether there are
// pages before and after it, when the recording started, a row's identity,
// the parameter of the sent column and bytes in pairs. The bytes and names
// come from the line: they are shown as plain text only.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "veltrix/client/records/unix_moment.hpp"
#include "veltrix/state/wire/view.hpp"

namespace veltrix::client {

// Whether matched exchanges come before this page (its offset is above 0).
bool has_older(const state::wire::WireView& page);
// Whether matched exchanges come after this page.
bool has_newer(const state::wire::WireView& page);

// When the recording started.
UnixMoment started_at(const state::wire::WireHeader& header);

// A row's identity: its number in the log, which never changes.
std::uint64_t id(const state::wire::WireRow& row);

// The request's parameter name as given (even empty), else "0x" and four
// upper-case hexadecimal digits ("0x0060").
std::string pid_label(const state::wire::WireRequest& request);

// `text` in pairs of characters separated by single spaces ("ab cd", "ab c");
// the empty text stays empty. Counts characters (UTF-8 sequences), not bytes.
std::string spaced_hex(std::string_view text);
// The bytes of a row (what was sent or came back) as lower-case hexadecimal
// in pairs: "cc 01 18".
std::string spaced_hex(std::span<const std::uint8_t> bytes);

}  // namespace veltrix::client
