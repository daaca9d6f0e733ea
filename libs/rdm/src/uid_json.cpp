// JSON forms of Uid and PortAddress.

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

#include "veltrix/json/converted.hpp"
#include "veltrix/json/schema.hpp"
#include "veltrix/rdm/port_address_list.hpp"
#include "veltrix/rdm/uid.hpp"
#include "veltrix/rdm/universe.hpp"

namespace veltrix::rdm {

namespace {

nlohmann::json uid_schema(json::SchemaBuilder&) {
  return {{"type", "string"},
          {"description",
           "RDM UID as `MMMM:DDDDDDDD` \u2014 the ESTA manufacturer ID and the device ID, "
           "upper-case hex."},
          {"pattern", "^[0-9A-F]{4}:[0-9A-F]{8}$"}};
}

nlohmann::json port_address_schema(json::SchemaBuilder&) {
  return {{"type", "integer"},
          {"description",
           "A universe as Art-Net's 15-bit Port-Address: Net in bits 14\u20138, Sub-Net in bits "
           "7\u20134, Universe in bits 3\u20130."},
          {"minimum", 0},
          {"maximum", 32767}};
}

// Returns the sentence to report when the number is refused, and nullopt when it is accepted. Both
// codecs below go through it, so a single address and a list element are refused in the same
// words: 32768 gives "Port-Address 32768 is above 32767".
std::optional<std::string> port_address_refusal(std::uint16_t n) {
  if (PortAddress::from_value(n)) return std::nullopt;
  return "Port-Address " + std::to_string(n) + " is above 32767";
}

}  // namespace

// The unnamed pointer is not used in the body; its type picks the overload. The codec is a
// function-local static, built on the first call, so the returned reference stays valid
// afterwards.
const json::Codec& json_codec(const Uid*) {
  static const json::Converted<Uid, std::string> codec(
      "Uid", &uid_schema, [](const Uid& uid) { return uid.to_string(); },
      [](std::string&& text, Uid& out) -> std::optional<std::string> {
        // Reading takes whatever Uid::parse takes, lower-case digits included, while writing gives
        // upper case. On a refusal the parse error's sentence is returned and out is left
        // untouched.
        auto parsed = Uid::parse(text);
        if (!parsed) return parsed.error().message();
        out = *parsed;
        return std::nullopt;
      });
  return codec;
}

const json::Codec& json_codec(const PortAddress*) {
  static const json::Converted<PortAddress, std::uint16_t> codec(
      "PortAddress", &port_address_schema, [](const PortAddress& a) { return a.value(); },
      [](std::uint16_t&& n, PortAddress& out) -> std::optional<std::string> {
        if (auto refusal = port_address_refusal(n)) return refusal;
        // The dereference relies on the refusal check just above, which has already had from_value
        // accept the same n.
        out = *PortAddress::from_value(n);
        return std::nullopt;
      });
  return codec;
}

const json::Codec& port_address_list() {
  // An element is checked as a PortAddress but kept as its number; its
  // schema sits in place, so documents holding the list gain no definition.
  static const json::Converted<std::uint16_t, std::uint16_t> element(
      "", &port_address_schema, [](const std::uint16_t& n) { return n; },
      [](std::uint16_t&& n, std::uint16_t& out) -> std::optional<std::string> {
        if (auto refusal = port_address_refusal(n)) return refusal;
        out = n;
        return std::nullopt;
      });
  static const json::ListCodec list = json::list_codec<std::vector<std::uint16_t>>(element);
  return list;
}

}  // namespace veltrix::rdm
