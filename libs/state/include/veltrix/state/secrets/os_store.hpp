#pragma once
// state::secrets::OsStore: the store a caller opens, chosen once from the keychain,
// the sealed file in "credentials" of the data folder and memory, in that
// order of preference; it forwards every operation to the one chosen.
//
//   auto store = OsStore::assistants(state::files::data_dir());
//   auto password = assistants_password(store);

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "veltrix/state/secrets/secrets.hpp"

namespace veltrix::state::secrets {

class OsStore final : public Secrets {
 public:
  // Never fails: every problem moves the choice down the order.
  static OsStore open(std::string_view name, const std::optional<std::filesystem::path>& data_dir);
  // The stores "remote-assistants" and "gdtf-share".
  static OsStore assistants(const std::optional<std::filesystem::path>& data_dir);
  static OsStore share(const std::optional<std::filesystem::path>& data_dir);

  Result<std::optional<Account>, SecretError> get() override { return inner_->get(); }
  Status<SecretError> set(const Account& account) override { return inner_->set(account); }
  Status<SecretError> clear() override { return inner_->clear(); }
  StoreKind kind() const override { return inner_->kind(); }

 private:
  explicit OsStore(std::unique_ptr<Secrets> inner) : inner_(std::move(inner)) {}
  std::unique_ptr<Secrets> inner_;
};

}  // namespace veltrix::state::secrets
