/*
 * Gives a converted codec its schema, as a reference when definition_ is set and inline otherwise,
 * and lets it refuse input as a Custom error through either reader.
 */
#include "veltrix/json/converted.hpp"

#include <nlohmann/json.hpp>

#include "veltrix/json/schema.hpp"
#include "veltrix/json/text_reader.hpp"
#include "veltrix/json/value_reader.hpp"

namespace veltrix::json {

nlohmann::json ConvertedBase::schema(SchemaBuilder& builder) const {
  if (!definition_.empty()) return builder.reference(*this);
  return definition_body(builder);
}

nlohmann::json ConvertedBase::definition_body(SchemaBuilder& builder) const {
  // A schema_ function, when set, replaces the schema of carrier_.
  return schema_ ? schema_(builder) : carrier_.schema(builder);
}

bool ConvertedBase::refuse(TextReader& in, std::string sentence) {
  return in.fail_unplaced(Error::Kind::Custom, std::move(sentence));
}

bool ConvertedBase::refuse(ValueReader& in, std::string sentence) {
  return in.fail(Error::Kind::Custom, std::move(sentence));
}

}  // namespace veltrix::json
