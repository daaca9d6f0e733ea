// The one copy of nlohmann's JSON classes the sanitizer build's compiles
// call (veltrix/json/json_instances.hpp).
#include "veltrix/json/json_instances.hpp"

#define VELTRIX_JSON_DEFINE_INSTANCE(...) template class __VA_ARGS__;
VELTRIX_JSON_INSTANCES(VELTRIX_JSON_DEFINE_INSTANCE)
#undef VELTRIX_JSON_DEFINE_INSTANCE
