#pragma once
// problem: the sentence about one unit's trouble during a watch or a load
// test, `id` with the unit ("MMMM:DDDDDDDD") and the error's text.

#include <string>
#include <string_view>

#include "veltrix/text/locale.hpp"
#include "veltrix/text/sentence.hpp"
#include "veltrix/rdm/uid.hpp"

namespace veltrix::tasks::poll {

text::Sentence problem(std::string_view id, const rdm::Uid& uid, std::string error,
                       const text::Locale& locale);

}  // namespace veltrix::tasks::poll
