#pragma once
// The brand-and-model name that identities and snapshots share.

#include <string>

namespace veltrix::client {

// `brand` and `model`, those present and not empty, joined by one space;
// `otherwise` when neither is left. Nothing is trimmed.
std::string joined_name(const std::string* brand, const std::string* model, std::string otherwise);

}  // namespace veltrix::client
