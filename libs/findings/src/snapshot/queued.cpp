#include "veltrix/findings/snapshot/queued.hpp"

#include "veltrix/findings/readings/queued.hpp"
#include "veltrix/findings/snapshot/optional.hpp"
#include "veltrix/findings/snapshot/values.hpp"
#include "veltrix/rdm/pid/ids.hpp"

namespace veltrix::findings::snapshot {
namespace {
constexpr std::uint8_t kAdvisory = 0x02;
}  // namespace

Result<Queue, rdm::RdmError> read_queued(rdm::Controller& controller, const rdm::Uid& uid,
                                         const manufacturer_pids::ManufacturerPids& tables,
                                         const text::Locale& locale, Problems& problems) {
  Queue out;
  if (controller.message_count() == 0) return out;

  // Phase 1: drain.
  std::vector<rdm::RdmPacket> kept;
  const std::uint8_t request[] = {kAdvisory};
  while (kept.size() < controller.max_queued_messages) {
    auto reply = controller.request_matching(rdm::CommandClass::GetCommand, uid, 0,
                                             rdm::pid::kQueuedMessage, request, true);
    if (!reply) {
      if (auto stop = settle(std::move(reply).error(), "QUEUED_MESSAGE", problems))
        return std::move(*stop);
      break;
    }
    if (reply->pid == rdm::pid::kStatusMessages) {
      if (!reply->parameter_data.empty()) kept.push_back(std::move(*reply));
      break;
    }
    kept.push_back(std::move(*reply));
    if (controller.message_count() == 0) break;
  }

  // Phase 2: read what was taken, in order.
  for (const auto& reply : kept) {
    const auto& data = reply.parameter_data;
    if (reply.pid == rdm::pid::kStatusMessages) {
      auto messages = rdm::pid::status::decode_status_messages(data);
      if (!messages) {
        problems.push(text::Message("problem-queued-status-payload")
                          .arg("error", messages.error().message()));
        continue;
      }
      for (const auto& m : *messages) {
        out.status.push_back(StatusEntry::from_message(m, locale));
        out.status_messages.push_back(m);
      }
      continue;
    }
    QueuedEntry entry;
    entry.pid = reply.pid;
    entry.name = tables.name(uid, reply.pid);
    if (auto said = readings::queued(reply.pid, data))
      entry.value = text::Sentence(std::move(*said), locale);
    entry.value_hex = hex(data);
    out.queued.push_back(std::move(entry));
  }
  return out;
}

}  // namespace veltrix::findings::snapshot
