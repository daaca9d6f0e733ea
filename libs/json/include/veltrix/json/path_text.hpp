#pragma once
// path_text_codec: a file path held as text (std::string), read and written
// as a string. A path that is not valid UTF-8 has no faithful JSON form: it
// fails in-memory writing (json::to_value_checked refuses with "path
// contains invalid UTF-8 characters"); text writers put U+FFFD in its place
// as for any string. Use it with a record field's codec argument.

#include "veltrix/json/codec.hpp"

namespace veltrix::json {

const Codec& path_text_codec();

}  // namespace veltrix::json
