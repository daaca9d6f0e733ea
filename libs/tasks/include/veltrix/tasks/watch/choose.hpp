#pragma once
// Which unit or units a watch, a mode sweep or a load run works on, and the
// refusals for units the technician has left alone on this bench.
//
//   auto unit = choose_fixture(controller, store, request.uid, chosen, locale);
//   if (!unit) return unit.error().message();     // refused, or discovery failed
//   auto [uid, new_to_bench] = *unit;

#include <optional>
#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "veltrix/core/result.hpp"
#include "veltrix/stores/captures/captures.hpp"
#include "veltrix/tasks/chosen/chosen.hpp"
#include "veltrix/text/locale.hpp"
#include "veltrix/text/sentence.hpp"
#include "veltrix/rdm/controller.hpp"
#include "veltrix/rdm/rdm_error.hpp"

namespace veltrix::tasks::watch {

// A failed discovery, or a refusal ("watch-left-alone", "watch-all-left-alone",
// "watch-no-fixtures", "watch-several-fixtures").
class WatchError {
 public:
  static WatchError rdm(rdm::RdmError e) { return WatchError(std::move(e)); }
  static WatchError refused(text::Sentence s) { return WatchError(std::move(s)); }

  const rdm::RdmError* rdm_error() const { return std::get_if<rdm::RdmError>(&what_); }
  const text::Sentence* refusal() const { return std::get_if<text::Sentence>(&what_); }
  // The RDM error's sentence or the refusal's text, nothing added.
  std::string message() const;

  friend bool operator==(const WatchError&, const WatchError&) = default;

 private:
  explicit WatchError(std::variant<rdm::RdmError, text::Sentence> what) : what_(std::move(what)) {}
  std::variant<rdm::RdmError, text::Sentence> what_;
};

// The one unit to work on and whether it is new to the bench. A given UID is
// taken as it is (refused when left alone; nothing is sent); otherwise the
// line is discovered and, of its chosen units, the one the store has not
// seen is taken when there is exactly one such, else the only chosen unit,
// else the technician is asked which ("watch-several-fixtures" listing every
// chosen unit). Without a store every unit counts as new.
Result<std::pair<rdm::Uid, bool>, WatchError> choose_fixture(rdm::Controller& controller,
                                                            const std::optional<stores::captures::Captures>& store,
                                                            const std::optional<rdm::Uid>& uid,
                                                            const chosen::Chosen& chosen,
                                                            const text::Locale& locale);

// The units to watch: those given, as given (refused when any is left alone;
// nothing is sent), else the chosen units discovery finds, in its order.
Result<std::vector<rdm::Uid>, WatchError> choose_line(rdm::Controller& controller,
                                                     const std::vector<rdm::Uid>& uids,
                                                     const chosen::Chosen& chosen,
                                                     const text::Locale& locale);

// "watch-left-alone" naming the listed units left alone, in list order; none
// when every one is chosen.
std::optional<text::Sentence> refuse_left_alone(std::span<const rdm::Uid> uids,
                                                const chosen::Chosen& chosen,
                                                const text::Locale& locale);
text::Sentence all_left_alone(const text::Locale& locale);

// The UIDs' texts joined by ", ", as the refusals list them.
std::string joined(std::span<const rdm::Uid> uids);

}  // namespace veltrix::tasks::watch
