// JSON forms of Uid and PortAddress.

#include <nlohmann/json.hpp>

#include "veltrix/json/converted.hpp"
#include "veltrix/json/schema.hpp"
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

}  // namespace

const json::Codec& json_codec(const Uid*) {
  static const json::Converted<Uid, std::string> codec(
      "Uid", &uid_schema, [](const Uid& uid) { return uid.to_string(); },
      [](std::string&& text, Uid& out) -> std::optional<std::string> {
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
        const auto address = PortAddress::from_value(n);
        if (!address) return "Port-Address " + std::to_string(n) + " is above 32767";
        out = *address;
        return std::nullopt;
      });
  return codec;
}

}  // namespace veltrix::rdm
