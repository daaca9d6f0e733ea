// The library follows the reading model: after each read of a unit its
// manufacturer-parameter export is asked for again.

#include "veltrix/appmodel/library/library_model.hpp"
#include "veltrix/appmodel/reading/reading_model.hpp"

namespace veltrix::appmodel {

void LibraryModel::follow_reading() {
  reading_.follow_reads(ReadingModel::AfterRead::Export,
                        [this](std::string uid, Snapshot, LineClientPtr) {
                          return refresh_pid_export(std::move(uid));
                        });
}

}  // namespace veltrix::appmodel
