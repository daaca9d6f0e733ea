/*
 * Ties the knowledge model to the AppModel it refers to throughout.
 */
#include "veltrix/appmodel/knowledge/knowledge_model.hpp"

namespace veltrix::appmodel {

KnowledgeModel::KnowledgeModel(AppModel& model) : model_(model) {}

KnowledgeModel::~KnowledgeModel() = default;

}  // namespace veltrix::appmodel
