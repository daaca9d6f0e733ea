#pragma once
// The assistant server's passwords: 24 characters, five groups of four from
// Crockford's Base32 alphabet joined by "-" ("7K2M-...-Q9XD"), drawn from the
// system random source. The stored account's user name is "veltrix".

#include <optional>
#include <string>

#include "veltrix/state/secrets/secrets.hpp"

namespace veltrix::state::secrets {

inline constexpr std::string_view kPasswordAlphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
inline constexpr std::string_view kAssistantsUser = "veltrix";

std::string generate_password();

// The stored password; none or an empty one is replaced by a new one first.
Result<std::string, SecretError> assistants_password(Secrets& store);
// Makes, stores and returns a new password (nothing is stored on failure).
Result<std::string, SecretError> new_assistants_password(Secrets& store);
// The user name of the stored account; none on failure too.
std::optional<std::string> signed_in_as(Secrets& store);

}  // namespace veltrix::state::secrets
