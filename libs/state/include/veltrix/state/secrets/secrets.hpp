#pragma once
// The bench's own sign-ins (the assistant server's remote password, the GDTF
// Share sign-in), each kept in the best place the computer offers: the
// Secret Service keychain, else a sealed (encrypted) file in the data folder,
// else process memory. Every store answers `Secrets`.
//
// The stored form of an account, in the keychain and inside the sealed file,
// is the UTF-8 user name, one line feed and the password.

#include <optional>
#include <string>
#include <string_view>

#include "veltrix/core/result.hpp"

namespace veltrix::state::secrets {

struct Account {
  std::string user;
  std::string password;
  friend bool operator==(const Account&, const Account&) = default;
};

// In order of preference.
enum class StoreKind : unsigned char { Keychain, File, Memory };

// A store's failure: the text of the underlying failure (keychain client,
// file system or cipher) as it renders itself.
class SecretError {
 public:
  explicit SecretError(std::string message) : message_(std::move(message)) {}
  const std::string& message() const { return message_; }
  friend bool operator==(const SecretError&, const SecretError&) = default;

 private:
  std::string message_;
};

class Secrets {
 public:
  virtual ~Secrets() = default;
  // The stored account, or none.
  virtual Result<std::optional<Account>, SecretError> get() = 0;
  // Stores `account` in place of any earlier one. A user name holding a line
  // feed is refused: "a user name cannot contain a line feed".
  virtual Status<SecretError> set(const Account& account) = 0;
  // Removes the account; none stored counts as success.
  virtual Status<SecretError> clear() = 0;
  virtual StoreKind kind() const = 0;
};

// "user\npassword".
std::string stored_form(const Account& account);
// Splits at the first line feed; text that is not UTF-8 or has no line feed
// is no account.
std::optional<Account> decode(std::string_view stored);
// The refusal of a user name that could not be read back, or none.
std::optional<SecretError> check_user(const Account& account);

}  // namespace veltrix::state::secrets
