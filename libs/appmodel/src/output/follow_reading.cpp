// The output feature follows the reading model: a unit read counts lit or
// not as its snapshot (or its known identify quirk) says, once its records
// are in, and a discovery's lit units become the lit set.

#include "veltrix/appmodel/output/output_model.hpp"
#include "veltrix/appmodel/reading/reading_model.hpp"

namespace veltrix::appmodel {

void OutputModel::follow_reading() {
  reading_.follow_reads(ReadingModel::AfterRead::Identify,
                        [this](std::string, Snapshot taken, LineClientPtr) -> QCoro::Task<> {
                          if (taken) note_identify(*taken);
                          co_return;
                        });
  QObject::connect(
      &reading_, &ReadingModel::lit_found, this,
      [this](const std::set<std::string>& lit) { set_identifying(lit); }, Qt::DirectConnection);
}

}  // namespace veltrix::appmodel
