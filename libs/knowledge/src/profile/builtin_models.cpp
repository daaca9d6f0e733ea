/*
 * Lists the model files held in the program itself, each as a relative path and its JSON text.
 */
#include "veltrix/knowledge/profile/builtin_models.hpp"

namespace veltrix::knowledge::profile {

namespace builtin {
// Compiled in from data/models/veltrix/ (cmake/embed_text.cmake).
std::string_view sim_dimmer_4ch_json();
std::string_view sim_template_par_json();
}  // namespace builtin

// A new model needs its accessor declared above, an entry below and a larger array size.
std::array<BuiltinModel, 2> builtin_models() {
  return {{
      {"veltrix/sim-dimmer-4ch.json", builtin::sim_dimmer_4ch_json()},
      {"veltrix/sim-template-par.json", builtin::sim_template_par_json()},
  }};
}

}  // namespace veltrix::knowledge::profile
