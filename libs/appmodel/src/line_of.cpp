// The one place of the model's features that knows the whole line client:
// each of its interfaces is found in it here.

#include "line_of.hpp"

#include <utility>

#include "veltrix/client/line/line_client.hpp"

namespace veltrix::appmodel {

template <class Role>
LineOf<Role>::LineOf(LineClientPtr client) : client_(std::move(client)), role_(client_.get()) {}

template class LineOf<client::AgentLine>;
template class LineOf<client::ChangeLine>;
template class LineOf<client::KnowledgeLine>;
template class LineOf<client::LibraryLine>;
template class LineOf<client::LineConnection>;
template class LineOf<client::MonitorLine>;
template class LineOf<client::OutputLine>;
template class LineOf<client::PlanLine>;
template class LineOf<client::ReadingLine>;
template class LineOf<client::RecoveryLine>;
template class LineOf<client::RepairLine>;
template class LineOf<client::RigLine>;
template class LineOf<client::WatchLine>;
template class LineOf<client::WireLogLine>;

}  // namespace veltrix::appmodel
