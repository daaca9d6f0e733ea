/*
 * Decides which candidates explain each symptom of a complaint and what to say when none does.
 * Fixed tables tie message ids and sensor kinds to symptoms; explains looks a candidate up in
 * them, and untied picks out status troubles that no table knows. readings walks the complaint and
 * calls reading_of for each distinct symptom, which sorts the evidence worst first and then words
 * the remainder: the untied statuses if there are some, otherwise a line saying what was checked
 * when there is no evidence. A new symptom needs an entry in the tables and a message of its own.
 */
#include "veltrix/findings/symptom/reading.hpp"

#include <algorithm>
#include <array>
#include <span>

namespace veltrix::findings::symptom {
namespace {

using assess::Severity;
using text::Message;
using Ids = std::span<const std::string_view>;

// The message ids whose finding or status message explains each symptom.
constexpr std::string_view kWrongColors[] = {"config-footprint-disagrees",
                                             "config-footprint-stuck",
                                             "config-personality-out-of-range",
                                             "config-address-overflow",
                                             "config-address-overflow-personality",
                                             "line-personality-odd-one-out",
                                             "line-personality-split",
                                             "line-address-overlap",
                                             "line-address-shared",
                                             "line-address-shared-group",
                                             "state-preset-playback",
                                             "no-signal-output",
                                             "status-cal-fail",
                                             "status-index-error",
                                             "status-feedback-error"};
// An id may stand in several tables: line-address-overlap is here and under wrong colors, no
// response and wrong address, so one finding can be evidence for several complaints.
constexpr std::string_view kFlickers[] = {"comms-errors",
                                          "comms-nsc-errors",
                                          "line-comms-one-unit",
                                          "line-comms-all",
                                          "line-address-overlap",
                                          "line-address-shared",
                                          "line-address-shared-group",
                                          "identifying-now",
                                          "status-dim-failure",
                                          "status-dim-panic",
                                          "status-load-failure",
                                          "status-lamp-strike"};
constexpr std::string_view kNoResponse[] = {
    "config-no-address",       "config-address-out-of-range",
    "config-address-overflow", "config-address-overflow-personality",
    "state-shipping-lock",     "state-locked",
    "state-power-reduced",     "state-preset-playback",
    "no-signal-output",        "line-address-overlap",
    "line-address-shared",     "line-address-shared-group",
    "self-test-running",       "dimmer-preheat"};
constexpr std::string_view kMovesWrong[] = {"orientation-inverted",
                                            "orientation-swapped",
                                            "status-index-error",
                                            "status-feedback-error",
                                            "status-sens-not-found",
                                            "status-sens-always-on",
                                            "status-cal-fail",
                                            "self-test-failed",
                                            "state-locked",
                                            "state-shipping-lock",
                                            "config-footprint-disagrees",
                                            "config-footprint-stuck",
                                            "line-personality-odd-one-out",
                                            "line-personality-split"};
// Ids only; out-of-range sensors reach this symptom through kOverheatSensors.
constexpr std::string_view kOverheats[] = {"status-overtemp",
                                           "status-overvoltage-phase",
                                           "status-undervoltage-phase",
                                           "status-overcurrent",
                                           "status-breaker-trip",
                                           "status-volts",
                                           "status-amps",
                                           "status-watts",
                                           "state-power-reduced"};
constexpr std::string_view kDim[] = {
    "state-power-reduced", "state-preset-playback",   "status-lamp-doused",
    "status-lamp-strike",  "status-lamp-access-open", "status-load-failure",
    "status-dim-failure",  "status-breaker-trip",     "status-undervoltage-phase",
    "dimmer-topset",       "self-test-failed"};
constexpr std::string_view kWrongAddress[] = {"config-address-overflow",
                                              "config-address-overflow-personality",
                                              "config-address-out-of-range",
                                              "config-no-address",
                                              "config-footprint-disagrees",
                                              "config-footprint-stuck",
                                              "config-personality-out-of-range",
                                              "line-address-overlap",
                                              "line-address-shared",
                                              "line-address-shared-group"};

// By symptom, in the order of the Symptom enumeration.
constexpr std::array<Ids, kSymptoms.size()> kExplainedBy = {
    kWrongColors, kFlickers, kNoResponse, kMovesWrong, kOverheats, kDim, kWrongAddress};

// The sensor kinds whose out-of-range sensors explain a symptom.
constexpr std::string_view kOverheatSensors[] = {"temperature", "voltage", "current", "power"};
// Temperature is left out, so a hot sensor is evidence for overheating but not for a dim output.
constexpr std::string_view kDimSensors[] = {"voltage", "current", "power"};

// For all other symptoms the list is empty, so a sensor candidate never explains them.
Ids sensor_kinds(Symptom symptom) {
  switch (symptom) {
    case Symptom::Overheats:
      return kOverheatSensors;
    case Symptom::Dim:
      return kDimSensors;
    default:
      return {};
  }
}

bool in(Ids list, std::string_view key) {
  return std::find(list.begin(), list.end(), key) != list.end();
}

// The key means something different for each kind of match, so it is looked up in the table for
// that kind. Sensors out of range are the only ones that arrive as candidates, so the kind alone
// decides.
bool explains(Symptom symptom, const Candidate& c) {
  switch (c.match) {
    case Candidate::Match::Id:
      // Calls the overload that takes an id, not this function again.
      return explains(symptom, c.key);
    case Candidate::Match::Sensor:
      return in(sensor_kinds(symptom), c.key);
    // Free text from the fixture has no key to look up; it can surface only as untied.
    case Candidate::Match::FixtureText:
      break;
  }
  return false;
}

// A status entry with a severity above Ok that no symptom can claim: free text, or an id in none
// of the tables. An id tied to some other symptom is not untied, even though it does not explain
// the one being read.
bool untied(const Candidate& c) {
  if (c.evidence.section != Section::Status || c.evidence.severity == Severity::Ok) return false;
  return c.match == Candidate::Match::FixtureText ||
         (c.match == Candidate::Match::Id && !mapped(c.key));
}

// Stable, so evidence of equal severity keeps the order in which the candidates were gathered.
void worst_first(std::vector<Evidence>& list) {
  std::stable_sort(list.begin(), list.end(),
                   [](const Evidence& a, const Evidence& b) { return a.severity > b.severity; });
}

// The wording depends on what could be checked, so that silence from the device is not told as a
// good result. The id is built from the symptom's JSON name, so each symptom needs a message under
// exactly that pattern.
Message unexplained_message(Symptom symptom, const Answered& a) {
  Message m("symptom-" + std::string(json_name(symptom)) + "-unexplained");
  const char* status = a.status ? "read" : "unread";
  switch (symptom) {
    case Symptom::NoResponse:
      // The states are joined in the order listed, so the message has to expect
      // "locked-playback-power" here but "power-playback" for Dim.
      return std::move(m).arg(
          "states",
          Answered::states({{"locked", a.locked}, {"playback", a.playback}, {"power", a.power}}));
    case Symptom::Dim:
      return std::move(m)
          .arg("states", Answered::states({{"power", a.power}, {"playback", a.playback}}))
          .arg("status", status);
    case Symptom::Overheats:
      // "none" means no electrical or temperature sensor was found, not that the sensors were
      // fine.
      return std::move(m).arg("sensors", a.sensors ? "some" : "none").arg("status", status);
    // The remaining symptoms have one fixed wording and take no arguments.
    default:
      return m;
  }
}

}  // namespace

// The symptom's value is used as an index without a check, so the enumeration has to start at 0
// and keep the order of kExplainedBy: value 2 picks kNoResponse.
bool explains(Symptom symptom, std::string_view id) {
  return in(kExplainedBy[static_cast<std::size_t>(symptom)], id);
}

// True if at least one symptom lists the id. Adding an id to a table therefore also takes it out
// of the untied statuses of every other symptom.
bool mapped(std::string_view id) {
  return std::any_of(kSymptoms.begin(), kSymptoms.end(),
                     [&](Symptom s) { return explains(s, id); });
}

// Joins the names that were answered with "-": locked true, playback false, power true gives
// "locked-power". With none answered it gives "none" rather than an empty string.
std::string Answered::states(std::initializer_list<std::pair<std::string_view, bool>> pairs) {
  std::string out;
  for (const auto& [name, answered] : pairs) {
    if (!answered) continue;
    if (!out.empty()) out += '-';
    out += name;
  }
  return out.empty() ? "none" : out;
}

// Fills one of three outcomes: evidence alone, with unexplained left unset; untied statuses, with
// or without evidence beside them; or neither, with a sentence on what was checked.
SymptomReading reading_of(Symptom symptom, std::span<const Candidate> candidates,
                          const Answered& answered, const text::Locale& locale) {
  SymptomReading r;
  r.symptom = symptom;
  r.name = name(symptom, locale);
  std::vector<Evidence> left_untied;
  for (const Candidate& c : candidates) {
    // A candidate never lands in both lists, since untied takes only what no symptom explains. The
    // cleared flag is not looked at, so cleared statuses are gathered too.
    if (explains(symptom, c)) r.evidence.push_back(c.evidence);
    if (untied(c)) left_untied.push_back(c.evidence);
  }
  worst_first(r.evidence);
  worst_first(left_untied);

  if (!left_untied.empty()) {
    std::string statuses;
    for (const Evidence& e : left_untied) {
      if (!statuses.empty()) statuses += ", ";
      // Each text in curly quotes, parted by commas, in the sorted order, so the worst comes
      // first.
      statuses += "\u201C" + e.sentence.text() + "\u201D";
    }
    // "also" tells the message whether these statuses stand beside evidence or are all there is.
    r.unexplained = text::Sentence(Message("symptom-untied")
                                       .arg("count", left_untied.size())
                                       .arg("statuses", statuses)
                                       .arg("also", !r.evidence.empty()),
                                   locale);
    // Moved last, because the count and the quoted texts above still read the list.
    r.untied = std::move(left_untied);
  } else if (r.evidence.empty()) {
    r.unexplained = text::Sentence(unexplained_message(symptom, answered), locale);
  }
  return r;
}

// Readings come in the order of the complaint, and an empty complaint gives none.
std::vector<SymptomReading> readings(std::span<const Candidate> candidates,
                                     const Answered& answered, std::span<const Symptom> complaint,
                                     const text::Locale& locale) {
  std::vector<SymptomReading> out;
  for (std::size_t i = 0; i < complaint.size(); ++i) {
    const Symptom s = complaint[i];
    // Skips a symptom already named earlier: Dim, Flickers, Dim gives two readings. At the first
    // position the searched range is empty, so find returns its end and the symptom is kept.
    if (std::find(complaint.begin(), complaint.begin() + static_cast<std::ptrdiff_t>(i), s) !=
        complaint.begin() + static_cast<std::ptrdiff_t>(i))
      continue;
    out.push_back(reading_of(s, candidates, answered, locale));
  }
  return out;
}

}  // namespace veltrix::findings::symptom
