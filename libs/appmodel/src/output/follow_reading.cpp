// The output feature follows the reading model: a unit read counts lit or
// not as its snapshot (or its known identify quirk) says, once its records
// are in, and a discovery's lit units become the lit set, with the units
// lit after the discovery put them out and without those put out since.

#include "field_edits.hpp"
#include "veltrix/appmodel/output/output_model.hpp"
#include "veltrix/appmodel/reading/reading_model.hpp"

namespace veltrix::appmodel {

void OutputModel::follow_reading() {
  reading_.follow_reads(ReadingModel::AfterRead::Identify,
                        [this](std::string, Snapshot taken, LineClientPtr) -> QCoro::Task<> {
                          if (taken) note_identify(*taken);
                          co_return;
                        });
  // A unit lit by a switch the line ran after the discovery put it out
  // (pressed while the discovery still went on) stays lit.
  QObject::connect(
      &reading_, &ReadingModel::identify_putting_out, this,
      [this](const std::string& uid) {
        lit_since_put_out_.erase(uid);
        out_since_put_out_.erase(uid);
        put_out_asked_.insert_or_assign(uid, ++identify_switches_);
      },
      Qt::DirectConnection);
  // Put out, it shows out as the line answers, unless a switch the line ran
  // after the put-out lit it again. Whether put out or not, a walk's step
  // answered from here on ran after the put-out.
  QObject::connect(
      &reading_, &ReadingModel::identify_put_out, this,
      [this](const std::string& uid, bool out) {
        put_out_done_.insert(uid);
        if (out && !lit_since_put_out_.contains(uid)) set_identifying(without(identifying(), uid));
      },
      Qt::DirectConnection);
  QObject::connect(
      &reading_, &ReadingModel::lit_found, this,
      [this](const std::set<std::string>& lit) {
        std::set<std::string> now = lit;
        for (const std::string& uid : out_since_put_out_) now.erase(uid);
        now.insert(lit_since_put_out_.begin(), lit_since_put_out_.end());
        lit_since_put_out_.clear();
        out_since_put_out_.clear();
        put_out_done_.clear();
        set_identifying(now);
      },
      Qt::DirectConnection);
}

}  // namespace veltrix::appmodel
