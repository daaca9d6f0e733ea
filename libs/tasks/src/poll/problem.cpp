/*
 * Builds the sentence for a failed poll step from the caller's message id, the unit's uid and the
 * error text.
 */
#include "veltrix/tasks/poll/problem.hpp"

namespace veltrix::tasks::poll {

text::Sentence problem(std::string_view id, const rdm::Uid& uid, std::string error,
                       const text::Locale& locale) {
  return text::Sentence(
      text::Message(std::string(id)).arg("uid", uid.to_string()).arg("error", std::move(error)),
      locale);
}

}  // namespace veltrix::tasks::poll
