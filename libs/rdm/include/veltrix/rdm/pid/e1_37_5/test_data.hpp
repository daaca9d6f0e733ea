#pragma once
// TEST_DATA (0x0016): the GET asks for a pattern length (u16); the reply is
// that many bytes of the pattern 00 01 02 ... FF 00 01 ...

#include <cstddef>
#include <cstdint>
#include <vector>

namespace veltrix::rdm::pid::e1_37_5 {

std::vector<std::uint8_t> encode_test_data_request(std::uint16_t length);

// n bytes, byte i being i modulo 256.
std::vector<std::uint8_t> test_data_pattern(std::size_t n);

}  // namespace veltrix::rdm::pid::e1_37_5
