// Stand-ins for the model members the monitor calls whose own work lands
// with connecting and reading (client lookup, selection, the refreshes after
// a read): the least the monitor's tests rely on. This file goes once that
// work is merged.

#include "veltrix/appmodel/app_model.hpp"

namespace veltrix::appmodel {

LineClientPtr AppModel::client_for(const std::string&) const { return client(); }
LineClientPtr AppModel::client_for_universe(std::optional<std::uint16_t>) const {
  return client();
}
void AppModel::select(const std::string& uid) { set_selected_uid(uid); }
QCoro::Task<> AppModel::refresh_pid_export(const std::string&) { co_return; }
QCoro::Task<> AppModel::refresh_line() { co_return; }

}  // namespace veltrix::appmodel
