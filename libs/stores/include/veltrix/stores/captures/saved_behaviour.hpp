#pragma once
// SavedBehaviour: where a behaviour check was filed: its report and, beside
// it under the same stamp and counter, the wire log of the check's exchanges.
//
// JSON: {"report": "...-behaviour.json", "wire": "...-behaviour-wire.jsonl"}

#include <filesystem>

namespace veltrix::json {
class Codec;
}

namespace veltrix::stores::captures {

struct SavedBehaviour {
  std::filesystem::path report;
  std::filesystem::path wire;
  friend bool operator==(const SavedBehaviour&, const SavedBehaviour&) = default;
};

const json::Codec& json_codec(const SavedBehaviour*);

}  // namespace veltrix::stores::captures
