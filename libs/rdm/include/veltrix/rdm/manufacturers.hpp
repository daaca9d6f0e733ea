#pragma once
// The ESTA manufacturer ID registry, built into the program: each RDM
// manufacturer ID with the name registered for it.
//
//   manufacturers::name(0x1234)  // "ESTA"
//   manufacturers::name(0x7EF1)  // nullopt: not registered

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace veltrix::rdm::manufacturers {

struct Entry {
  std::uint16_t id;
  std::string_view name;  // the registry's text to the byte (UTF-8)
};

// Every entry, sorted by ID ascending, no ID twice. Static storage.
std::span<const Entry> table();

// The registered name of a manufacturer ID; nullopt when the ID is not listed.
std::optional<std::string_view> name(std::uint16_t id);

}  // namespace veltrix::rdm::manufacturers
