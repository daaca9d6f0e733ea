/*
 * Renders a load error as text, trying the sentence, the RDM error and the output error before the
 * fixed wording.
 */
#include "veltrix/tasks/load/load_error.hpp"

namespace veltrix::tasks::load {

std::string LoadError::message() const {
  if (const auto* s = sentence()) return s->text();
  if (const auto* e = rdm_error()) return e->message();
  if (const auto* e = output_error()) return e->message();
  return "this connection can ask questions but cannot send DMX, so it cannot drive a fixture";
}

}  // namespace veltrix::tasks::load
