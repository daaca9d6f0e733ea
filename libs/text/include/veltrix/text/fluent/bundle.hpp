#pragma once
// Bundle: the messages of one language, resolved with arguments into text.
//
// Resolution follows the Fluent rules: variables write their argument (numbers
// through the number hook), message references write the referenced message
// with the same arguments, selects take the first variant whose key matches
// (equal text, equal number, or the number's plural category in the bundle's
// language), else the default. Errors never stop the text: a missing variable
// writes "{$name}", a missing message "{id}". No isolation marks are written.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "veltrix/text/args.hpp"
#include "veltrix/text/fluent/ast.hpp"

namespace veltrix::text::fluent {

// A value about to be written: a number or a string.
using Value = std::variant<double, std::string_view>;
// Formats a value for the text, or gives nothing to let the resolver write it.
using NumberHook = std::optional<std::string> (*)(const Value&);

class Bundle {
 public:
  // `language`: a BCP 47 tag whose cardinal plural rules the selects use.
  explicit Bundle(std::string language, NumberHook hook = nullptr);
  ~Bundle();
  Bundle(Bundle&&) noexcept;
  Bundle& operator=(Bundle&&) noexcept;

  const std::string& language() const noexcept { return language_; }

  // Adds the messages of a resource; an id already present is kept and
  // reported ("duplicate message id ..."), one error per duplicate.
  std::vector<std::string> add_resource(Resource resource);

  const Message* message(std::string_view id) const;
  std::size_t size() const noexcept { return index_.size(); }

  // Resolves a pattern of this bundle into `out`; resolution errors are
  // written into the text and also returned.
  std::vector<std::string> format(const Pattern& pattern, const Args& args, std::string& out) const;

  // The cardinal plural category of `n` ("one", "other", ...).
  std::string plural_category(double n) const;

 private:
  struct Plurals;
  std::string language_;
  NumberHook hook_ = nullptr;
  std::vector<std::unique_ptr<Message>> messages_;
  std::unordered_map<std::string_view, const Message*> index_;
  std::unique_ptr<Plurals> plurals_;
};

// The resolver's own form of a number: the shortest decimal that reads back as
// the same double, no grouping, no exponent, no trailing ".0"; "NaN", "inf".
std::string plain_number(double value);

}  // namespace veltrix::text::fluent
