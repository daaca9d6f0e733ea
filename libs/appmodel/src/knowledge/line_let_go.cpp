// The knowledge feature lets go of a line: the units' complaints and how
// they read, and which complaints were asked for. What is known of each
// model (quirks, slots, GDTF matches) stays. Released to quit, nothing
// changes.

#include "veltrix/appmodel/core_facts.hpp"
#include "veltrix/appmodel/knowledge/knowledge_model.hpp"
#include "veltrix/appmodel/line_let_go.hpp"

namespace veltrix::appmodel {

void KnowledgeModel::follow_line_let_go() {
  connect(&facts_, &CoreFacts::line_let_go, this,
          [this](LineLetGo& going) { let_go_of_line(going); }, Qt::DirectConnection);
}

void KnowledgeModel::let_go_of_line(LineLetGo& going) {
  if (going.quitting) return;
  forget_complaints_asked();
  set_complaints({});
  set_complaint_readings({});
}

}  // namespace veltrix::appmodel
