/*
 * Keeps one account as a single item in the desktop's secret service through libsecret, found by a
 * service name and an account name. read fetches the raw bytes and get decodes them; set and clear
 * write and remove the item under the same two attributes. Each call reports failure through a
 * GError, which take turns into a KeychainError.
 */
#include "veltrix/state/secrets/keychain_store.hpp"

#include <libsecret/secret.h>

#include <cstring>

namespace veltrix::state::secrets {
namespace {

const SecretSchema* schema() {
  static const SecretSchema s = {
      "com.veltrix.credentials",
      SECRET_SCHEMA_DONT_MATCH_NAME,
      {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
       {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
       {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
      0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  return &s;
}

// Takes the error over and frees it.
KeychainError take(GError* error) {
  // Needs a non-null error, and copies the message before the error is freed. The locked and
  // dismissed cases are tested first, because the last branch would otherwise take them as
  // platform failures. An error from some other domain keeps the default kind.
  KeychainError out;
  out.message = error->message != nullptr ? error->message : "keychain failure";
  if (error->domain == SECRET_ERROR &&
      (error->code == SECRET_ERROR_IS_LOCKED || error->code == SECRET_ERROR_NO_SUCH_OBJECT))
    out.kind = KeychainFailure::NoStorageAccess;
  else if (error->domain == G_IO_ERROR && error->code == G_IO_ERROR_CANCELLED)
    out.kind = KeychainFailure::NoStorageAccess;  // an unlock prompt dismissed
  else if (error->domain == G_DBUS_ERROR || error->domain == G_IO_ERROR ||
           error->domain == SECRET_ERROR)
    out.kind = KeychainFailure::Platform;
  g_error_free(error);
  return out;
}

}  // namespace

KeychainStore::KeychainStore(std::string_view account) : account_(account) {}

Result<std::optional<std::string>, KeychainError> KeychainStore::read() const {
  GError* error = nullptr;
  // The final null ends the list of attributes. The temporary string for the service name lives
  // until the call returns.
  SecretValue* value =
      secret_password_lookup_binary_sync(schema(), nullptr, &error, "service",
                                         std::string(kKeychainService).c_str(), "account",
                                         account_.c_str(), nullptr);
  if (error != nullptr) {
    if (value != nullptr) secret_value_unref(value);
    return take(error);
  }
  // No value and no error means that no such item exists, which is an empty result and not a
  // failure.
  if (value == nullptr) return std::optional<std::string>();
  gsize size = 0;
  const gchar* bytes = secret_value_get(value, &size);
  // Built from the length, so null bytes inside the value are kept.
  std::optional<std::string> out(std::in_place, bytes, size);
  secret_value_unref(value);  // the service's copy is wiped by libsecret
  return out;
}

Result<std::optional<Account>, SecretError> KeychainStore::get() {
  auto stored = read();
  // Only the message is passed on here; a caller that needs the kind of failure uses read.
  if (!stored) return SecretError(stored.error().message);
  if (!*stored) return std::optional<Account>();
  std::optional<Account> account = decode(**stored);
  std::memset((*stored)->data(), 0, (*stored)->size());
  return account;
}

Status<SecretError> KeychainStore::set(const Account& account) {
  if (auto refused = check_user(account)) return *refused;
  std::string stored = stored_form(account);
  // secret_value_new makes its own copy, so the local string can be overwritten before the store
  // call.
  SecretValue* value = secret_value_new(stored.data(), static_cast<gssize>(stored.size()), "text/plain");
  std::memset(stored.data(), 0, stored.size());
  GError* error = nullptr;
  const std::string label = "Veltrix: " + account_;
  // An item with the same attributes is updated, not duplicated; the label is only what a keyring
  // program displays.
  secret_password_store_binary_sync(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), value,
                                    nullptr, &error, "service",
                                    std::string(kKeychainService).c_str(), "account",
                                    account_.c_str(), nullptr);
  secret_value_unref(value);
  if (error != nullptr) return SecretError(take(error).message);
  return Unit{};
}

Status<SecretError> KeychainStore::clear() {
  GError* error = nullptr;
  // Finding nothing to remove sets no error, so clearing an empty store succeeds.
  secret_password_clear_sync(schema(), nullptr, &error, "service",
                             std::string(kKeychainService).c_str(), "account", account_.c_str(),
                             nullptr);
  if (error != nullptr) return SecretError(take(error).message);
  return Unit{};
}

}  // namespace veltrix::state::secrets
