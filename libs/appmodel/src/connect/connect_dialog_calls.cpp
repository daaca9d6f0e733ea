// Connect dialog calls: ports, the Art-Net poll, typed universes, the library's host.

#include "veltrix/appmodel/connect/connect_dialog_calls.hpp"

#include <QtCore/QUrl>

#include "veltrix/appmodel/connect/connect_model.hpp"
#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/line_client_factory.hpp"
#include "veltrix/appmodel/model_services.hpp"
#include "veltrix/appmodel/recovery/recovery_model.hpp"
#include "veltrix/appmodel/setting_keys.hpp"
#include "veltrix/appmodel/settings.hpp"
#include "veltrix/client/line/serial_executor.hpp"
#include "veltrix/client/services/pid_library.hpp"
#include "veltrix/client/services/rig_client.hpp"
#include "veltrix/enttec/port_info.hpp"

namespace veltrix::appmodel {

// Asks the same client factory that await_replug lists and opens ports with.
QFuture<std::vector<session::PortInfo>> list_ports(const ConnectModel& connect) {
  return connect.actions().services().clients->ports();
}

QFuture<std::vector<session::UniverseRow>> poll_artnet(const std::optional<std::string>& address, bool simulated) {
  // The job may run after the caller has returned, so it holds its own copies of the address and
  // the flag instead of references.
  return client::in_background<std::vector<session::UniverseRow>>(
      [address, simulated] { return client::RigClient::universes(address, simulated); });
}

// Only the host of the URL is kept: scheme, port and path are dropped, and a URL that QUrl can't
// parse gives an empty string.
std::string pid_library_host() {
  const auto library = client::PidLibrary::for_application();
  const std::string url = library ? library->url : client::PidLibrary::default_url();
  return QUrl(QString::fromStdString(url)).host().toStdString();
}

void ConnectModel::connect_rig_as_typed(const std::optional<std::string>& address,
                                        const std::vector<std::int64_t>& universes) {
  std::vector<std::uint16_t> numbers;
  try {
    // Narrows the typed 64-bit numbers to 16 bits; a ClientError here ends the call before
    // connect_rig, so the current connection is left as it was.
    numbers = client::rig_universes(universes);
  } catch (const ClientError& error) {
    set_connect_error(error.message());
    show_connect_unless_recovering();
    return;
  }
  connect_rig(address, numbers);
}

void ConnectModel::show_connect_unless_recovering() {
  features_.recovery.show_connect_unless_recovering();
}

void ConnectModel::follow_recovery() {
  // Direct, so the flag is set before the emit returns; with `this` as context the link ends with
  // this model. Each call adds another link.
  QObject::connect(
      &features_.recovery, &RecoveryModel::connect_wanted, this,
      [this] { set_show_connect(true); }, Qt::DirectConnection);
}

// Empty when no kind has been stored, which reads the same as a stored empty string.
std::string ConnectModel::dialog_kind() const {
  return actions_.services().settings->text(setting_keys::kConnectKind).value_or(std::string());
}

void ConnectModel::set_dialog_kind(const std::string& raw) {
  actions_.services().settings->set(setting_keys::kConnectKind, raw);
}

std::string ConnectModel::artnet_address() const {
  return actions_.services().settings->text(setting_keys::kArtnetAddress).value_or(std::string());
}

// Stored as typed, without parsing; artnet_address gives it back from the same key.
void ConnectModel::set_artnet_address(const std::string& address) {
  actions_.services().settings->set(setting_keys::kArtnetAddress, address);
}

}  // namespace veltrix::appmodel
