/*
 * Turns a parsed pattern and its arguments into text. A Bundle owns its messages and finds them by
 * id; format makes one Scope per call, which walks the pattern and sends each expression to the
 * code for its kind. References and selects lead back into Scope::pattern, so cycles and the
 * placeable budget are checked in one place. Problems go to a list of errors while the text
 * carries on. Formatting shares the plural rules under a lock, but the message table has none: add
 * resources before other threads use the bundle.
 */
#include "veltrix/text/fluent/bundle.hpp"

#include <unicode/locid.h>
#include <unicode/plurrule.h>
#include <unicode/unistr.h>

#include <array>
#include <charconv>
#include <cmath>
#include <mutex>

namespace veltrix::text::fluent {

// Held through a pointer because a mutex cannot be moved, while a Bundle can.
struct Bundle::Plurals {
  std::unique_ptr<icu::PluralRules> rules;
  std::mutex lock;  // guards `rules` for callers on several threads
};

namespace {

// What an expression resolved to: a number, a string, or nothing (an error,
// written as "{name}").
struct Resolved {
  enum class Kind { Number, String, None } kind = Kind::None;
  double number = 0.0;
  std::string string;  // String: the text; None: what is shown inside braces
};

// Serves a single format call: the depth and the placeable count run on through nested patterns.
// The bundle, arguments and error list are held by reference and must outlive it.
class Scope {
 public:
  Scope(const Bundle& bundle, const Args& args, NumberHook hook, std::vector<std::string>& errors)
      : bundle_(bundle), args_(args), hook_(hook), errors_(errors) {}

  // Whether the placeable budget ran out (the text is then "{???}").
  bool exhausted() const { return placeables_ > kMaxPlaceables; }

  void pattern(const Pattern& p, std::string& out) {
    for (std::size_t at = 0; at < depth_; ++at) {
      if (writing(at) == &p) {
        report("cyclic reference");
        out += "{???}";
        return;
      }
    }
    if (depth_ < near_.size())
      near_[depth_] = &p;
    else
      deeper_.push_back(&p);
    ++depth_;
    for (const auto& el : p.elements) {
      if (!el.expression) {
        out += el.text;
        continue;
      }
      // The count is never lowered: the 100th placeable is still written, the 101st reports the
      // error. Enclosing patterns stop at their own next placeable with a count above 101, so the
      // error appears once.
      if (++placeables_ > kMaxPlaceables) {
        if (placeables_ == kMaxPlaceables + 1) report("too many placeables expanded");
        break;
      }
      write(*el.expression, out);
    }
    --depth_;
    // depth_ is now the index of the pattern being left. Slots 0 to 7 are simply overwritten
    // later; from 8 on the entry lies in deeper_ and has to go.
    if (depth_ >= near_.size()) deeper_.pop_back();
  }

 private:
  void report(std::string_view what, std::string_view name = {}) {
    std::string& e = errors_.emplace_back();
    e.append(what).append(name);
  }

  void write(const Expression& e, std::string& out) {
    switch (e.kind) {
      case Expression::Kind::Select:
        select(e, out);
        return;
      case Expression::Kind::MessageRef: {
        const Message* m = bundle_.message(e.name);
        if (!m) {
          report("unknown message: ", e.name);
          out += "{" + e.name + "}";
          return;
        }
        pattern(m->value, out);
        return;
      }
      case Expression::Kind::Placeable:
        write(*e.inner, out);
        return;
      case Expression::Kind::Variable:
        // A text argument is written as it stands, not copied out first.
        if (const auto it = args_.find(e.name); it != args_.end() && it->second.is_text()) {
          out += it->second.as_text();
          return;
        }
        break;
      default:
        break;
    }
    const Resolved v = value(e);
    switch (v.kind) {
      case Resolved::Kind::String:
        out += v.string;
        return;
      case Resolved::Kind::None:
        out += "{" + v.string + "}";
        return;
      case Resolved::Kind::Number:
        // Without a hook, or when it gives nothing, the plain form below is written, so a number
        // is never lost.
        if (hook_) {
          if (auto text = hook_(Value(v.number))) {
            out += *text;
            return;
          }
        }
        out += plain_number(v.number);
        return;
    }
  }

  Resolved value(const Expression& e) {
    Resolved r;
    switch (e.kind) {
      case Expression::Kind::StringLiteral:
        r.kind = Resolved::Kind::String;
        r.string = e.name;
        break;
      case Expression::Kind::NumberLiteral:
        r.kind = Resolved::Kind::Number;
        r.number = e.number;
        break;
      case Expression::Kind::Variable: {
        auto it = args_.find(e.name);
        if (it == args_.end()) {
          report("unknown variable: $", e.name);
          // The kind stays None: write then puts braces around this string, and select goes
          // straight to its default.
          r.string = "$" + e.name;
        } else if (it->second.is_text()) {
          r.kind = Resolved::Kind::String;
          r.string = it->second.as_text();
        } else {
          r.kind = Resolved::Kind::Number;
          r.number = it->second.as_number();
        }
        break;
      }
      default:
        // Selects, references and nested placeables resolve to their text.
        r.kind = Resolved::Kind::String;
        write(e, r.string);
        break;
    }
    return r;
  }

  void select(const Expression& e, std::string& out) {
    const Resolved sel = value(*e.inner);
    const Variant* chosen = nullptr;
    if (sel.kind != Resolved::Kind::None) {
      std::string category;
      bool have_category = false;
      // The order of the variants decides: in English the number 1 takes [one] if that stands
      // before [1]. A text "1" never matches the key [1], because strings are compared with
      // identifier keys only.
      for (const auto& v : e.variants) {
        if (sel.kind == Resolved::Kind::String) {
          if (!v.key.numeric && v.key.name == sel.string) chosen = &v;
        } else if (v.key.numeric) {
          if (v.key.number == sel.number) chosen = &v;
        } else {
          // Asked for at the first identifier key and then kept, since each call takes the
          // bundle's lock.
          if (!have_category) {
            category = bundle_.plural_category(sel.number);
            have_category = true;
          }
          if (v.key.name == category) chosen = &v;
        }
        if (chosen) break;
      }
    }
    if (!chosen) {
      for (const auto& v : e.variants)
        if (v.is_default) chosen = &v;
    }
    if (chosen) pattern(chosen->value, out);
  }

  const Bundle& bundle_;
  const Args& args_;
  NumberHook hook_;
  std::vector<std::string>& errors_;
  // The patterns being written, outermost first (a reference back to one is
  // a cycle): the first few held in place, any deeper ones after them.
  const Pattern* writing(std::size_t at) const { return at < near_.size() ? near_[at] : deeper_[at - near_.size()]; }
  std::array<const Pattern*, 8> near_{};
  std::vector<const Pattern*> deeper_;
  std::size_t depth_ = 0;
  // As in the reference implementation, one text expands at most 100
  // placeables (references included), which bounds the work a resource can
  // cause.
  static constexpr int kMaxPlaceables = 100;
  int placeables_ = 0;
};

}  // namespace

Bundle::Bundle(std::string language, NumberHook hook)
    : language_(std::move(language)), hook_(hook), plurals_(std::make_unique<Plurals>()) {
  // A tag ICU rejects, or one it has no rules for, leaves `rules` null. The bundle still works,
  // with "other" as the category of every number.
  UErrorCode status = U_ZERO_ERROR;
  const icu::Locale loc = icu::Locale::forLanguageTag(language_, status);
  if (U_SUCCESS(status)) {
    plurals_->rules.reset(icu::PluralRules::forLocale(loc, UPLURAL_TYPE_CARDINAL, status));
    if (U_FAILURE(status)) plurals_->rules.reset();
  }
}

// Defaulted here rather than in the header because unique_ptr needs the complete Plurals to delete
// it.
Bundle::~Bundle() = default;
Bundle::Bundle(Bundle&&) noexcept = default;
Bundle& Bundle::operator=(Bundle&&) noexcept = default;

std::vector<std::string> Bundle::add_resource(Resource resource) {
  std::vector<std::string> errors;
  for (auto& m : resource.messages) {
    if (index_.count(m.id)) {
      errors.push_back("line " + std::to_string(m.line) + ": duplicate message id " + m.id);
      continue;
    }
    messages_.push_back(std::make_unique<Message>(std::move(m)));
    // The key is a view of the id inside the heap-allocated Message, so it stays valid when
    // messages_ grows or the bundle is moved. The id must not change afterwards.
    index_.emplace(messages_.back()->id, messages_.back().get());
  }
  return errors;
}

const Message* Bundle::message(std::string_view id) const {
  auto it = index_.find(id);
  return it == index_.end() ? nullptr : it->second;
}

std::vector<std::string> Bundle::format(const Pattern& pattern, const Args& args,
                                        std::string& out) const {
  std::vector<std::string> errors;
  if (pattern.is_plain_text()) {
    out += pattern.elements[0].text;
    return errors;
  }
  Scope scope(*this, args, hook_, errors);
  // Room for the pattern's own words and a few of an argument's per
  // placeable: most texts are then written without growing.
  std::size_t room = 0;
  for (const auto& element : pattern.elements) room += element.expression ? 24 : element.text.size();
  // Written apart from `out`, so that an exhausted budget replaces this pattern's text alone and
  // keeps what the caller already had there.
  std::string text;
  text.reserve(room);
  scope.pattern(pattern, text);
  if (scope.exhausted())
    out += "{???}";
  else if (out.empty())
    out = std::move(text);
  else
    out += text;
  return errors;
}

std::string Bundle::plural_category(double n) const {
  if (!plurals_->rules) return "other";
  std::lock_guard guard(plurals_->lock);
  const icu::UnicodeString keyword = plurals_->rules->select(n);
  std::string out;
  keyword.toUTF8String(out);
  return out;
}

std::string plain_number(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  // 400 characters hold any finite double in fixed form: the largest has 309 digits, and 5e-324
  // takes 326 characters.
  char buf[400];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
  if (ec != std::errc()) return "NaN";
  return std::string(buf, end);
}

}  // namespace veltrix::text::fluent
