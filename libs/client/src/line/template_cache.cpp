/*
 * Holds settings templates by key, where keeping one under a used key replaces the earlier one.
 */
#include "veltrix/client/line/template_cache.hpp"

#include "veltrix/client/line/client_error.hpp"

namespace veltrix::client {

void TemplateCache::keep(std::string key, tasks::template_::SettingsTemplate read) {
  templates_.insert_or_assign(std::move(key), std::move(read));
}

// Returns a reference into the cache, so a later keep under the same key changes what the caller
// sees.
const tasks::template_::SettingsTemplate& TemplateCache::kept(std::string_view key) const {
  auto found = templates_.find(key);
  if (found == templates_.end()) throw ClientError("no template read from " + std::string(key));
  return found->second;
}

}  // namespace veltrix::client
