#pragma once
// Why a help page body could not be parsed: one sentence naming the offending
// shortcode, name or line ("unknown os `mac` (one of: macos, windows, linux)").

#include <string>

namespace veltrix::help::shortcode {

class ShortcodeError {
 public:
  explicit ShortcodeError(std::string sentence) : sentence_(std::move(sentence)) {}
  const std::string& message() const { return sentence_; }
  friend bool operator==(const ShortcodeError&, const ShortcodeError&) = default;

 private:
  std::string sentence_;
};

}  // namespace veltrix::help::shortcode
