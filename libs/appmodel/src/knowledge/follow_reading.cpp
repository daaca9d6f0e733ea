// The knowledge feature follows the reading model: after each read of a
// unit, its quirks and slot layout are read again, then its GDTF match, and
// its complaint is fetched once (a complaint that cannot be fetched counts
// as none and is not asked for again). Each step stops once the line is let go.

#include <qcoro/qcorofuture.h>

#include <optional>
#include <vector>

#include "line_of.hpp"
#include "answer_while.hpp"
#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/knowledge/knowledge_model.hpp"
#include "veltrix/appmodel/reading/reading_model.hpp"
#include "veltrix/client/line/knowledge_line.hpp"

namespace veltrix::appmodel {

void KnowledgeModel::follow_reading(ReadingModel& reading) {
  reading.follow_reads(
      ReadingModel::AfterRead::Records,
      [this](std::string uid, Snapshot, LineClientPtr) { return refresh_records(std::move(uid)); });
  reading.follow_reads(ReadingModel::AfterRead::Matches,
                       [this](std::string uid, Snapshot, LineClientPtr) {
                         return refresh_gdtf(std::move(uid));
                       });
  reading.follow_reads(ReadingModel::AfterRead::Complaint,
                       [this](std::string uid, Snapshot, LineClientPtr line) {
                         return fetch_complaint(std::move(uid), std::move(line));
                       });
}

QCoro::Task<> KnowledgeModel::refresh_records(std::string uid) {
  ModelGuard guard = actions_.guard();
  // Both asked at once: neither reads what the other writes, and the line
  // answers them in the order asked. Both are waited for, whichever fails.
  std::vector<QCoro::Task<std::optional<bool>>> asked;
  asked.push_back(answer_while(guard, refresh_quirks(uid)));
  asked.push_back(answer_while(guard, refresh_profile_slots(uid)));
  auto both = all_answered(std::move(asked));
  co_await both;
}

QCoro::Task<> KnowledgeModel::fetch_complaint(std::string uid, LineClientPtr line, bool again) {
  if ((!again && complaints().contains(uid)) || !line) co_return;
  ModelGuard guard = actions_.guard();
  const LineOf<client::KnowledgeLine> knowing(line);
  auto fetching = heard_while(guard, knowing->complaint(uid));
  std::optional<Heard<std::vector<findings::symptom::Symptom>>> complaint = co_await fetching;
  if (!complaint) co_return;
  // A complaint that cannot be fetched counts as none, and is not asked for
  // again after a read.
  store_complaint(uid, complaint->answer.value_or(std::vector<findings::symptom::Symptom>{}));
}

}  // namespace veltrix::appmodel
