#pragma once
// Resolving a help page body for a view into plain markdown: passages for
// platforms the view does not read vanish, the rest are shown unlabelled (one
// platform) or labelled with their platforms (every platform); "ref" targets
// become links with the caller's prefix and videos markdown links.
//
//   resolve(body, View::platform("linux", "x86_64"), "veltrix://help/")

#include <string>
#include <string_view>

#include "veltrix/core/result.hpp"
#include "veltrix/help/shortcode/shortcode_error.hpp"
#include "veltrix/help/shortcode/view.hpp"

namespace veltrix::help::shortcode {

// `link_prefix` goes before every "ref" target as written ("help:" for the
// compiled HTML bodies, "veltrix://help/" for assistants).
Result<std::string, ShortcodeError> resolve(std::string_view body, const View& view,
                                            std::string_view link_prefix);

}  // namespace veltrix::help::shortcode
