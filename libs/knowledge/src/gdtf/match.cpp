/*
 * Finds which GDTF profile, and which mode in it, fits a fixture as captured in a diagnostic
 * snapshot. match_fixture narrows the library to files declaring the unit's manufacturer and
 * model, picks the file and firmware version nearest to the unit's, then looks up the current
 * personality in that version's table. When no version is declared or the personality is not
 * listed, it falls back to comparing DMX footprints, which settles on a mode only if a single name
 * fits. Each outcome adds localized findings to the result, in the order the steps run.
 */
#include "veltrix/knowledge/gdtf/match.hpp"

#include <algorithm>
#include <set>

#include "veltrix/core/utf8.hpp"
#include "veltrix/findings/manufacturer_pids/hex_u16.hpp"

namespace veltrix::knowledge::gdtf {
namespace {

using findings::assess::Finding;
using findings::assess::Severity;
using findings::manufacturer_pids::hex_id_text;
using text::Message;

// Prefers the label the unit reports and falls back to the manufacturer id in hex, so a finding
// has a brand to show either way.
std::string brand_of(const findings::snapshot::DiagnosticSnapshot& s) {
  if (s.identity.manufacturer_label) return s.identity.manufacturer_label->shown;
  return hex_id_text(s.uid.manufacturer_id, 16);
}

std::string model_of(const findings::snapshot::DiagnosticSnapshot& s) {
  if (s.identity.model_description) return s.identity.model_description->shown;
  return "model " + hex_id_text(s.identity.info.model_id, 16);
}

// The footprint of the first mode of `p` named exactly `name`.
std::optional<std::uint16_t> footprint_of(const GdtfProfile& p, const std::string& name) {
  for (const GdtfMode& m : p.modes) {
    if (m.name == name) return m.footprint;
  }
  return std::nullopt;
}

// The order is the ranking: match_fixture compares these values with >, so a later enumerator
// beats an earlier one. Moving one changes which file wins.
enum class Class : std::uint8_t { Above, Below, Placeholder, Exact };

// Both pointers lead into a profile owned by the library, so a candidate must not outlive it.
struct Candidate {
  const GdtfProfile* profile;
  const GdtfSoftwareVersion* version;
  Class klass;
};

// The one version a file offers for firmware `f`, if any.
std::optional<Candidate> candidate_of(const GdtfProfile& p, std::uint32_t f) {
  if (!p.rdm || p.rdm->versions.empty()) return std::nullopt;
  const auto& versions = p.rdm->versions;
  // An exact id is looked for first, so a lone version 0 or 1 still counts as Exact when the unit
  // reports that same id.
  for (const auto& v : versions) {
    if (v.software_version_id == f) return Candidate{&p, &v, Class::Exact};
  }
  // A file whose only version is 0 or 1 is treated as not naming a real firmware. It ranks above
  // any neighbouring version and is not reported as approximate.
  if (versions.size() == 1 && versions[0].software_version_id <= 1) {
    return Candidate{&p, &versions[0], Class::Placeholder};
  }
  // Picks the highest version below the firmware: with 0x100, 0x200 and 0x400 declared, firmware
  // 0x300 gets 0x200. Among equal ids, >= lets the last one win.
  const GdtfSoftwareVersion* below = nullptr;
  for (const auto& v : versions) {
    if (v.software_version_id < f && (!below || v.software_version_id >= below->software_version_id)) {
      below = &v;
    }
  }
  if (below) return Candidate{&p, below, Class::Below};
  // With no exact and no lower version, all that remain are above, so the lowest is nearest:
  // firmware 0x50 gets 0x100 from the same list. The vector is known not to be empty here.
  const GdtfSoftwareVersion* above = &versions[0];
  for (const auto& v : versions) {
    if (v.software_version_id < above->software_version_id) above = &v;
  }
  return Candidate{&p, above, Class::Above};
}

// Whether `c` is strictly closer to the firmware than `best` of the same class.
bool closer(const Candidate& c, const Candidate& best) {
  if (c.klass == Class::Below) return c.version->software_version_id > best.version->software_version_id;
  if (c.klass == Class::Above) return c.version->software_version_id < best.version->software_version_id;
  return false;
}

// Three names A, B and C become “A”, “B” and “C”; an empty list gives an empty string.
std::string quoted_list(const std::vector<std::string>& names) {
  std::string out;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i != 0) out += i + 1 == names.size() ? " and " : ", ";
    out += "\u201C" + names[i] + "\u201D";
  }
  return out;
}

}  // namespace

std::vector<std::pair<const GdtfProfile*, std::string>> modes_of_width(
    std::span<const GdtfProfile* const> profiles, std::uint16_t footprint) {
  std::vector<std::pair<const GdtfProfile*, std::string>> out;
  // A footprint of 0 gives no width to compare, so it fits no mode.
  if (footprint == 0) return out;
  std::set<std::string> taken;
  for (const GdtfProfile* p : profiles) {
    for (const GdtfMode& m : p->modes) {
      // A name counts once across all profiles, and the first profile bearing it is kept. If file
      // A has a 16-slot "Basic" and file B has 16-slot "Basic" and "Extended", the result is
      // "Basic" from A and "Extended" from B, so two candidates rather than three.
      if (m.footprint == footprint && taken.insert(m.name).second) out.emplace_back(p, m.name);
    }
  }
  return out;
}

// Expects modes as modes_of_width returns them for match.footprint. An empty list leaves the match
// untouched and adds no finding.
void match_by_width(GdtfMatch& match,
                    const std::vector<std::pair<const GdtfProfile*, std::string>>& modes,
                    const text::Locale& locale) {
  if (modes.empty()) return;
  const GdtfProfile& first = *modes.front().first;
  if (modes.size() == 1) {
    match.mode = modes.front().second;
    match.mode_source = ModeSource::Width;
    match.profile = GdtfRef::of(first);
    // The mode was selected for having this very width, so no second lookup is needed.
    match.profile_footprint = match.footprint;
    match.findings.emplace_back(Severity::Ok,
                                Message("gdtf-mode-by-width")
                                    .arg("mode", *match.mode)
                                    .arg("footprint", match.footprint)
                                    .arg("personality", match.personality)
                                    .arg("fixture_name", match.personality_name.value_or(""))
                                    .arg("named", match.personality_name.has_value())
                                    .arg("profile", first.name)
                                    .arg("file", file_name(first.file)),
                                locale);
    return;
  }
  // Several names fit, so neither mode nor profile is set here; the names are only offered as
  // candidates. The finding cites the file of the first one, although the others may come from
  // different files.
  for (const auto& [profile, name] : modes) match.mode_candidates.push_back(name);
  // "mapped" is true only when match_fixture had already settled on a firmware version before
  // falling back to widths.
  match.findings.emplace_back(Severity::Ok,
                              Message("gdtf-width-ambiguous")
                                  .arg("footprint", match.footprint)
                                  .arg("count", modes.size())
                                  .arg("candidates", quoted_list(match.mode_candidates))
                                  .arg("profile", first.name)
                                  .arg("file", file_name(first.file))
                                  .arg("mapped", match.matched_software_version_id.has_value()),
                              locale);
}

GdtfMatch match_fixture(const GdtfLibrary& library, const findings::snapshot::DiagnosticSnapshot& s,
                        const text::Locale& locale) {
  // 1. The unit.
  GdtfMatch m;
  const auto& id = s.identity;
  m.uid = s.uid;
  m.manufacturer_id = s.uid.manufacturer_id;
  m.model_id = id.info.model_id;
  m.software_version_id = id.info.software_version_id;
  if (id.software_version_label) m.software_version = id.software_version_label->shown;
  m.personality = s.config.personality;
  m.personality_name = s.config.personality_name;
  m.footprint = s.config.placing_footprint();

  // 2-3. The files that describe it.
  const std::vector<const GdtfProfile*> files = library.describing(m.manufacturer_id, m.model_id);
  // Tells a library without any profiles apart from one whose profiles merely describe other
  // fixtures.
  if (files.empty()) {
    m.findings.emplace_back(Severity::Ok,
                            Message(library.profiles.empty() ? "gdtf-empty" : "gdtf-no-profile")
                                .arg("brand", brand_of(s))
                                .arg("model", model_of(s))
                                .arg("model_id", hex_id_text(m.model_id, 16))
                                .arg("count", library.profiles.size()),
                            locale);
    return m;
  }

  // 4. A file and a firmware version.
  std::optional<Candidate> best;
  // A higher class wins outright and distance decides within a class. Exact and placeholder ties
  // keep the earlier file, since closer() returns false for them. Nothing can beat an exact match,
  // so the search ends there.
  for (const GdtfProfile* p : files) {
    const auto c = candidate_of(*p, m.software_version_id);
    if (!c) continue;
    if (!best || c->klass > best->klass || (c->klass == best->klass && closer(*c, *best))) best = c;
    if (c->klass == Class::Exact) break;
  }

  auto width_fallback = [&](std::span<const GdtfProfile* const> over) {
    match_by_width(m, modes_of_width(over, m.footprint), locale);
  };

  // 5. No file declares any firmware.
  if (!best) {
    // Every file starts out as an alternative, because no firmware version favours one.
    for (const GdtfProfile* p : files) m.others.push_back(GdtfRef::of(*p));
    m.findings.emplace_back(Severity::Ok,
                            Message("gdtf-firmware-absent")
                                .arg("brand", brand_of(s))
                                .arg("model", model_of(s))
                                .arg("file", file_name(files.front()->file))
                                .arg("count", files.size()),
                            locale);
    width_fallback(files);
    // Set only if the width fallback found a single mode; its file is then the chosen one and
    // leaves the alternatives.
    if (m.profile) {
      const auto chosen = std::find(m.others.begin(), m.others.end(), *m.profile);
      if (chosen != m.others.end()) m.others.erase(chosen);
    }
    return m;
  }

  // 6-7. The chosen file, its version and the table of its personalities.
  const GdtfProfile& p = *best->profile;
  const GdtfSoftwareVersion& v = *best->version;
  m.profile = GdtfRef::of(p);
  m.matched_software_version_id = v.software_version_id;
  m.approximate = best->klass == Class::Below || best->klass == Class::Above;
  m.firmware_placeholder = best->klass == Class::Placeholder;
  for (const GdtfProfile* other : files) {
    // Compares addresses, not content; both pointers come from the same library vector, so only
    // the chosen entry is left out.
    if (other != &p) m.others.push_back(GdtfRef::of(*other));
  }
  const GdtfPersonality* found = nullptr;
  for (const GdtfPersonality& personality : v.personalities) {
    ModeRow row;
    row.personality = personality.value;
    row.mode = personality.mode;
    // Personalities refer to modes by name. A name the file does not define leaves the row's
    // footprint unset.
    row.footprint = footprint_of(p, personality.mode);
    row.current = personality.value == m.personality;
    if (row.current) row.fixture_name = m.personality_name;
    // If a version lists the same personality twice, both rows are marked current but the first
    // one supplies the mode.
    if (row.current && !found) found = &personality;
    m.modes.push_back(std::move(row));
  }

  // 8. A neighbouring firmware.
  if (m.approximate) {
    // The hex id is always shown; the unit's own label goes before it unless it is blank. Trimming
    // serves only this test, so the label is shown as it was received.
    std::string firmware = hex_id_text(m.software_version_id, 32);
    if (m.software_version && !core::utf8::trim_white_space(*m.software_version).empty()) {
      firmware = *m.software_version + " (" + firmware + ")";
    }
    m.findings.emplace_back(Severity::Warning,
                            Message("gdtf-firmware-unlisted")
                                .arg("brand", brand_of(s))
                                .arg("model", model_of(s))
                                .arg("firmware", firmware)
                                .arg("file", file_name(p.file))
                                .arg("fallback", found != nullptr)
                                .arg("nearest", hex_id_text(v.software_version_id, 32)),
                            locale);
  }

  // 9. The unit's personality in that version.
  if (!found) {
    // The chosen file and version stay in the result even if the width fallback then finds no
    // mode.
    m.findings.emplace_back(Severity::Warning,
                            Message("gdtf-personality-unlisted")
                                .arg("personality", m.personality)
                                .arg("count", m.modes.size())
                                .arg("profile", p.name)
                                .arg("file", file_name(p.file)),
                            locale);
    // Only the chosen file is searched, because its firmware version has already settled which
    // file applies.
    const GdtfProfile* only[] = {&p};
    width_fallback(only);
    return m;
  }
  m.mode = found->mode;
  m.mode_source = ModeSource::Rdm;
  m.profile_footprint = footprint_of(p, found->mode);
  // Needs two known widths: an undefined mode or a unit footprint of 0 is no mismatch, whereas 16
  // in the profile against 14 on the unit is.
  m.footprint_mismatch =
      m.profile_footprint && m.footprint != 0 && *m.profile_footprint != m.footprint;
  m.findings.emplace_back(Severity::Ok,
                          Message("gdtf-mode")
                              .arg("mode", *m.mode)
                              .arg("personality", m.personality)
                              .arg("fixture_name", m.personality_name.value_or(""))
                              .arg("named", m.personality_name.has_value())
                              .arg("approximate", m.approximate)
                              .arg("profile", p.name),
                          locale);
  // The mode from the personality table stands despite the differing widths; the warning only adds
  // to it. A mismatch implies that profile_footprint is set, which the dereference below relies
  // on.
  if (m.footprint_mismatch) {
    m.findings.emplace_back(Severity::Warning,
                            Message("gdtf-footprint-mismatch")
                                .arg("mode", *m.mode)
                                .arg("personality", m.personality)
                                .arg("fixture_footprint", m.footprint)
                                .arg("profile_footprint", *m.profile_footprint)
                                .arg("file", file_name(p.file)),
                            locale);
  }
  return m;
}

}  // namespace veltrix::knowledge::gdtf
