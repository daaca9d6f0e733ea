// The device label sheet: opened with the unit's label as it reports it,
// saved by writing the label as typed, putting out the unit's identify when
// it was lit, and reading the identity back so the list and the report show
// what the unit now says.

#include <qcoro/qcorofuture.h>

#include "answer_while.hpp"
#include "line_answer.hpp"
#include "line_of.hpp"
#include "veltrix/appmodel/change/change_model.hpp"
#include "veltrix/appmodel/core_actions.hpp"
#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/knowledge/knowledge_model.hpp"
#include "veltrix/appmodel/output/output_facts.hpp"
#include "veltrix/appmodel/output/output_model.hpp"
#include "veltrix/appmodel/reading/reading_model.hpp"
#include "veltrix/client/line/change_line.hpp"
#include "veltrix/client/line/knowledge_line.hpp"
#include "veltrix/client/line/manufacturer_id.hpp"
#include "veltrix/client/line/output_line.hpp"
#include "veltrix/client/line/reading_line.hpp"

namespace veltrix::appmodel {

void ChangeModel::edit_label(const std::optional<std::string>& uid) {
  const std::optional<std::string> unit = uid ? uid : facts_.selected_uid();
  if (!unit) return;
  for (const Fixture& row : facts_.fixtures()) {
    if (row.uid != *unit) continue;
    std::string label;
    if (row.identity && row.identity->device_label) label = row.identity->device_label->shown;
    set_label_edit(LabelEdit{row.uid, row.title(), label, knowledge_.label_note(row.uid)});
    return;
  }
}

std::optional<std::string> KnowledgeModel::label_note(const std::string& uid) const {
  const Fixture* row = nullptr;
  for (const Fixture& f : facts_.fixtures())
    if (f.uid == uid) {
      row = &f;
      break;
    }
  if (!row || !row->identity) return std::nullopt;
  auto manufacturer = client::manufacturer_id(uid);
  if (!manufacturer || *manufacturer < 0 || *manufacturer > 0xFFFF) return std::nullopt;
  LineOf<client::KnowledgeLine> line = actions_.client_for(uid);
  if (!line) return std::nullopt;
  return line->label_note(static_cast<std::uint16_t>(*manufacturer), row->identity->info.model_id);
}

void ChangeModel::save_label() {
  const std::optional<LabelEdit> edit = label_edit();
  if (!edit) return;
  LineOf<client::ChangeLine> line = actions_.client_for(edit->uid);
  if (!line) return;  // the sheet stays open
  const LineOf<client::OutputLine> lights(line);
  const LineOf<client::ReadingLine> reader(line);
  set_label_edit(std::nullopt);
  actions_.run([this, line, lights, reader, uid = edit->uid,
                label = edit->label]() -> QCoro::Task<> {
    ModelGuard held = actions_.guard();
    // The label goes as typed: the engine cuts it to what DEVICE_LABEL holds.
    auto write = answer_while(held, line->set_device_label(uid, label));
    std::optional<bool> written = co_await write;
    if (!written) co_return;
    if (output_facts_.identifying().contains(uid)) {
      // Left lit when it fails: the unit leaves the list anyway, as the label bar promised.
      auto off = heard_while(held, lights->set_identify_lit(uid, false));
      std::optional<Heard<void>> switched = co_await off;
      if (!switched) co_return;
      output_.note_put_out(uid);
    }
    auto reading = answer_while(held, reader->identity(uid));
    std::optional<rdm::DeviceIdentity> read = co_await reading;
    if (!read) co_return;
    reading_.take_identity(uid, *read);
  });
}

}  // namespace veltrix::appmodel
