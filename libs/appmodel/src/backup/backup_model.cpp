/*
 * Constructs the backup model over the given AppModel.
 */
#include "veltrix/appmodel/backup/backup_model.hpp"

namespace veltrix::appmodel {

BackupModel::BackupModel(AppModel& model) : model_(model) {}

BackupModel::~BackupModel() = default;

}  // namespace veltrix::appmodel
