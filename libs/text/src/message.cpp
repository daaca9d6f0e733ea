/*
 * Collects a message's arguments by chained calls and renders it by id through text::render, on
 * request or once when a Sentence is made.
 */
#include "veltrix/text/message.hpp"

#include <ostream>

#include "veltrix/text/render.hpp"
#include "veltrix/text/sentence.hpp"

namespace veltrix::text {

Message Message::arg(std::string_view name, Arg value) && {
  args_.insert_or_assign(std::string(name), std::move(value));
  return std::move(*this);
}

// Works on a copy, so this message keeps its own arguments.
Message Message::arg(std::string_view name, Arg value) const& {
  return Message(*this).arg(name, std::move(value));
}

std::string Message::render(const Locale& locale) const {
  return text::render(id_, args_, locale);
}

Sentence::Sentence(Message message, const Locale& locale)
    : id_(std::move(message.id_)), args_(std::move(message.args_)) {
  // Uses the members, since message has been moved from.
  text_ = text::render(id_, args_, locale);
}

std::ostream& operator<<(std::ostream& os, const Sentence& s) {
  return os << s.text();
}

}  // namespace veltrix::text
