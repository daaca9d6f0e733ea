#pragma once
// The field codec of a list of universes kept as plain Port-Address numbers
// (a line finding's `universes`): written as JSON integers, and read as
// Port-Addresses are, so a number from 32768 to 65535 is refused with
// "Port-Address {n} is above 32767" placed as that refusal always is.
//
//   .field("universes", &LineFinding::universes, rdm::port_address_list(), "...")

namespace veltrix::json {
class Codec;
}  // namespace veltrix::json

namespace veltrix::rdm {

// For a std::vector<std::uint16_t> member. Schema: in place, an array of
// integers from 0 to 32767.
const json::Codec& port_address_list();

}  // namespace veltrix::rdm
