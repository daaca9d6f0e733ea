// Connect dialog calls: ports, the Art-Net poll, typed universes, the library's host.

#include "veltrix/appmodel/connect/connect_dialog_calls.hpp"

#include <QtCore/QUrl>

#include "veltrix/appmodel/app_model.hpp"
#include "veltrix/appmodel/connect/connect_model.hpp"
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

QFuture<std::vector<session::PortInfo>> list_ports(const ConnectModel& connect) {
  return connect.model().services().clients->ports();
}

QFuture<std::vector<session::UniverseRow>> poll_artnet(const std::optional<std::string>& address, bool simulated) {
  return client::in_background<std::vector<session::UniverseRow>>(
      [address, simulated] { return client::RigClient::universes(address, simulated); });
}

void connect_rig_as_typed(ConnectModel& connect, const std::optional<std::string>& address,
                          const std::vector<std::int64_t>& universes) {
  AppModel& model = connect.model();
  std::vector<std::uint16_t> numbers;
  try {
    numbers = client::rig_universes(universes);
  } catch (const ClientError& error) {
    model.connect_model().set_connect_error(error.message());
    model.recovery_model().show_connect_unless_recovering();
    return;
  }
  model.connect_model().connect_rig(address, numbers);
}

std::string pid_library_host() {
  const auto library = client::PidLibrary::for_application();
  const std::string url = library ? library->url : client::PidLibrary::default_url();
  return QUrl(QString::fromStdString(url)).host().toStdString();
}

std::string ConnectModel::dialog_kind() const {
  return model_.services().settings->text(setting_keys::kConnectKind).value_or(std::string());
}

void ConnectModel::set_dialog_kind(const std::string& raw) {
  model_.services().settings->set(setting_keys::kConnectKind, raw);
}

std::string ConnectModel::artnet_address() const {
  return model_.services().settings->text(setting_keys::kArtnetAddress).value_or(std::string());
}

void ConnectModel::set_artnet_address(const std::string& address) {
  model_.services().settings->set(setting_keys::kArtnetAddress, address);
}

}  // namespace veltrix::appmodel
