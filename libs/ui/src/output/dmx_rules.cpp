// The DMX sheet's and hold banner's rules.

#include "veltrix/ui/output/dmx_rules.hpp"

#include <QtCore/QCoreApplication>
#include <algorithm>
#include <cmath>

#include "veltrix/appmodel/output/dmx_address.hpp"

namespace veltrix::ui {
namespace {

using appmodel::DmxRow;
using appmodel::DmxRowSource;
using appmodel::DmxState;

// Derives from a DmxState what the DMX sheet shows: subtitle, warnings, tooltips, counts,
// percentages and channel limits. The functions keep no state between calls. Only reset_all and
// set_level write to the sheet they are given; the others read their arguments and return a value.
// DmxSheet calls most of the reading ones again on a refresh and runs the two writing ones on a
// copy of the model's state. Visible wording is looked up under the translation context
// "DmxSheet", and an empty optional level means that the channel is not sent.
QString dmx_rules_tr(const char* text) {
  return QCoreApplication::translate("DmxSheet", text);
}

QString dmx_text_of(const std::string& text) {
  return QString::fromStdString(text);
}

// The sheet's start address, none when the unit reported none (0xFFFF).
std::optional<int> dmx_sheet_start(const DmxState& sheet) {
  // A missing address and the reserved value both come out as none, so callers that must tell them
  // apart look at start_address first.
  if (!sheet.start_address || *sheet.start_address == appmodel::kNoDmxStartAddress) return std::nullopt;
  return static_cast<int>(*sheet.start_address);
}

}  // namespace

// The order of the tests matters: no address at all gives the bare uid, and only then does an
// empty dmx_sheet_start mean that the unit answered with the reserved value.
QString dmx_subtitle(const DmxState& sheet) {
  const QString uid = dmx_text_of(sheet.uid);
  if (!sheet.start_address) return uid;
  if (!dmx_sheet_start(sheet)) return dmx_rules_tr("%1 · no DMX").arg(uid);
  const int start = *sheet.start_address;
  // Without a footprint (or with none at all) there is no last slot to name.
  if (!sheet.footprint || *sheet.footprint == 0)
    return dmx_rules_tr("%1 · DMX %2").arg(uid).arg(start);
  // The last slot is inclusive, hence the minus one: start 10 with a footprint of 16 reads as
  // 10–25.
  return dmx_rules_tr("%1 · DMX %2–%3")
      .arg(uid)
      .arg(start)
      .arg(start + static_cast<int>(*sheet.footprint) - 1);
}

// Collects one sentence for each gap in the report, in display order. The sheet's constructor
// draws each entry as its own row, and an empty list draws none.
QStringList dmx_unknowns(const DmxState& sheet) {
  QStringList out;
  if (!dmx_sheet_start(sheet))
    out << dmx_rules_tr(
        "The report has no start address: channels are the fixture's own, and where they land on "
        "the line is "
        "unknown.");
  switch (sheet.row_source) {
    case DmxRowSource::Profile:
      // The file name is filled in when known, otherwise the plain words "model file" stand in its
      // place.
      out << dmx_rules_tr(
                 "The fixture reports no slot table: these names, bands and starting levels are "
                 "from its model file "
                 "(%1), written down from the manual — not read from the fixture.")
                 .arg(sheet.profile_file ? dmx_text_of(*sheet.profile_file)
                                         : dmx_rules_tr("model file"));
      break;
    case DmxRowSource::Footprint:
      // Without rows there is no table to explain; the channel entry then carries slot_table_note
      // instead.
      if (!sheet.rows.empty())
        out << dmx_rules_tr(
            "The fixture reports no slot table: channels have no names and no defaults, and "
            "nothing is sent "
            "for one until you set it. Its manual says which to raise — usually a dimmer, and not "
            "a macro or "
            "strobe channel.");
      break;
    case DmxRowSource::Fixture:
      break;
  }
  if (sheet.profile_note) out << dmx_text_of(*sheet.profile_note);
  if (!sheet.footprint || *sheet.footprint == 0)
    out << dmx_rules_tr(
        "The report has no footprint, so the frame cannot end at this fixture's last slot.");
  return out;
}

QString everything_label(DmxRowSource source) {
  switch (source) {
    case DmxRowSource::Fixture:
      return dmx_rules_tr("Every slot at one level, defaults ignored");
    case DmxRowSource::Profile:
      return dmx_rules_tr("Every channel at one level, starting levels ignored");
    case DmxRowSource::Footprint:
      break;
  }
  // Footprint rows land here, as would a value outside the enum, so there is a label in every
  // case.
  return dmx_rules_tr("Every channel of this fixture at one level");
}

// The count comes from rows_off_default. Zero gets its own sentence because the wording differs,
// not just the number.
QString raised_count(int n, DmxRowSource source) {
  switch (source) {
    case DmxRowSource::Fixture:
      return n == 0 ? dmx_rules_tr("Every slot at its default")
                    : dmx_rules_tr("%1 raised from default").arg(n);
    case DmxRowSource::Profile:
      return n == 0 ? dmx_rules_tr("Every channel at the model file's starting level")
                    : dmx_rules_tr("%1 moved from the model file's starting level").arg(n);
    case DmxRowSource::Footprint:
      break;
  }
  return n == 0 ? dmx_rules_tr("Nothing set — set the channels this fixture needs to light")
                : dmx_rules_tr("%1 set, the rest not sent").arg(n);
}

// The first case that applies wins: a full frame, then the running hold's own note, then an end
// computed from the report, then a general sentence when the end cannot be computed.
QString frame_note(const DmxState& sheet,
                   const std::optional<tasks::output::HoldReport>& hold) {
  if (sheet.full_frame)
    return dmx_rules_tr(
        "Every slot to 512 is sent. If RDM starts going unanswered with this on and not with it "
        "off, this unit "
        "misses requests under a long frame.");
  // A hold without a note of this id falls through to the computed text below.
  if (sheet.held && hold)
    for (const auto& note : hold->notes)
      if (note.id() == "dmx-short-frame") return dmx_text_of(note.text());
  if (sheet.start_address && sheet.footprint && *sheet.footprint > 0) {
    // The frame is never described as shorter than 24 slots: start 1 with footprint 6 would end at
    // 6 and gives 24, while start 100 with footprint 16 gives 115.
    const int end = std::max(
        static_cast<int>(*sheet.start_address) + static_cast<int>(*sheet.footprint) - 1, 24);
    // The text names %1 twice; a single arg() call replaces both places.
    return dmx_rules_tr(
               "The frame ends at slot %1 rather than running to 512, because some units miss RDM "
               "requests while a "
               "long frame is on the line. Anything patched past slot %1 sees no signal; send a "
               "full frame to see what "
               "this unit does under one.")
        .arg(end);
  }
  return dmx_rules_tr(
      "The frame ends at the fixture's last slot, read when Hold places its channels, because some "
      "units miss "
      "RDM requests while a long frame is on the line.");
}

QString source_tooltip(const std::string& layout_source,
                       const std::optional<std::string>& starts_source) {
  QString tip = dmx_text_of(layout_source);
  if (starts_source)
    tip += QStringLiteral("\n\n") +
           dmx_rules_tr("Starting levels: %1").arg(dmx_text_of(*starts_source));
  return tip;
}

QString dmx_explanation(bool held) {
  if (held)
    return dmx_rules_tr(
        "Live: every change goes straight to the fixture. Done closes this and leaves the levels "
        "up while you "
        "scan, monitor or walk round it; Release ends output and leaves the line as it was "
        "before.");
  return dmx_rules_tr(
      "The levels stay up while you scan, monitor or walk round the fixture — they are put back on "
      "the wire "
      "after every RDM exchange. Release ends output and leaves the line as it was before.");
}

// Compares optionals, so two empty ones are equal, and a level of 0 on a row without a default
// counts as different.
bool differs_from_default(const DmxRow& row) {
  return row.level != row.default_value;
}

int rows_off_default(const DmxState& sheet) {
  return static_cast<int>(
      std::count_if(sheet.rows.begin(), sheet.rows.end(), differs_from_default));
}

// With one level for everything, or with no rows, the single level is what gets sent, so there is
// always something to hold. Otherwise at least one row needs a level, and 0 counts as one.
bool hold_allowed(const DmxState& sheet) {
  if (sheet.everything || sheet.rows.empty()) return true;
  return std::any_of(sheet.rows.begin(), sheet.rows.end(),
                     [](const DmxRow& row) { return row.level.has_value(); });
}

// Rows without a default go back to not sent. The single level and the chosen channel are left
// alone.
void reset_all(DmxState& sheet) {
  for (DmxRow& row : sheet.rows) row.level = row.default_value;
}

// Allows one row more than the slots plus 8 pixels, up to 380. At 26 pixels a row, 13 rows take 14
// * 26 + 8 = 372, while 14 rows would take 398 and are cut to 380, so the table scrolls.
int slot_scroll_height(int rows, int row) {
  return std::min(380, (rows + 1) * row + 8);
}

// An unknown channel and a channel that is not sent both return none.
std::optional<int> level_of(const DmxState& sheet, int channel) {
  for (const DmxRow& row : sheet.rows)
    if (row.channel == channel) return row.level;
  return std::nullopt;
}

// An empty level turns the channel back to not sent. False means that no row has this channel and
// nothing was changed.
bool set_level(DmxState& sheet, std::optional<int> level, int channel) {
  for (DmxRow& row : sheet.rows)
    if (row.channel == channel) {
      row.level = level;
      return true;
    }
  return false;
}

std::optional<QString> landing_channel(const DmxState& sheet) {
  const std::optional<int> start = dmx_sheet_start(sheet);
  if (!start) return std::nullopt;
  // Both numbers count from 1, so channel 1 lands on the start address itself: start 101 and
  // channel 5 give 105.
  return dmx_rules_tr("DMX %1").arg(*start + sheet.channel - 1);
}

// The wording follows where this row's label came from, not the sheet's row source.
QString reset_help(const DmxRow& row) {
  const bool profile = row.label_source == DmxRow::LabelSource::Profile;
  if (!row.default_value)
    return profile ? dmx_rules_tr("Back to not sent — the model file gives no starting level")
                   : dmx_rules_tr("Back to not sent — the fixture reported no default");
  return profile
             ? dmx_rules_tr("Back to the model file's starting level, %1").arg(*row.default_value)
             : dmx_rules_tr("Back to the fixture's default, %1").arg(*row.default_value);
}

// Rounds to the nearest whole percent: 128 gives 50 and 255 gives 100, but level 1 gives 0.
int level_percent(int level) {
  return static_cast<int>(std::lround(level * 100.0 / 255.0));
}

// Rounds before clamping, so 127.5 becomes 128 and 300.2 becomes 255.
int rounded_level(double value) {
  return static_cast<int>(std::clamp<long>(std::lround(value), 0, 255));
}

QString bands_tooltip(const DmxRow& row) {
  QStringList lines;
  for (const auto& band : row.ranges)
    lines << QStringLiteral("%1–%2  %3")
                 .arg(static_cast<int>(band.from))
                 .arg(static_cast<int>(band.to))
                 .arg(dmx_text_of(band.meaning));
  return lines.join(QLatin1Char('\n'));
}

// Empty for names that need no mark; the slot delegate tests for that and then leaves no gap after
// the name.
QString label_mark(DmxRow::LabelSource source) {
  switch (source) {
    case DmxRow::LabelSource::Standard:
      return dmx_rules_tr("standard name");
    case DmxRow::LabelSource::Profile:
      return dmx_rules_tr("model file");
    case DmxRow::LabelSource::Fixture:
    case DmxRow::LabelSource::None:
      break;
  }
  return {};
}

QString label_mark_tooltip(DmxRow::LabelSource source) {
  switch (source) {
    case DmxRow::LabelSource::Standard:
      return dmx_rules_tr(
          "The fixture gave no description for this slot; this is the E1.20 name for its slot ID.");
    case DmxRow::LabelSource::Profile:
      return dmx_rules_tr(
          "The fixture reports no slot table; this name is from its model file, read from the "
          "manual.");
    case DmxRow::LabelSource::Fixture:
    case DmxRow::LabelSource::None:
      break;
  }
  return {};
}

// An unreported footprint opens the whole range of 512. The result is at least 1 even for a
// footprint of 0, which clamp_channel relies on.
int last_channel(const std::optional<std::uint16_t>& footprint) {
  return footprint ? std::clamp(static_cast<int>(*footprint), 1, 512) : 512;
}

// Clamps in the wide type before narrowing, so a very large typed number becomes last instead of
// wrapping. The caller must pass a last of at least 1, since std::clamp needs ordered bounds.
int clamp_channel(long long typed, int last) {
  return static_cast<int>(std::clamp<long long>(typed, 1, last));
}

QString slot_table_note(const std::optional<std::uint16_t>& footprint) {
  if (!footprint) return dmx_rules_tr("No slot table reported");
  const int channels = last_channel(footprint);
  if (channels == 1) return dmx_rules_tr("No slot table reported · 1 channel");
  return dmx_rules_tr("No slot table reported · %1 channels").arg(channels);
}

// Lists the channels not named in resting and merely counts the others. The split goes by channel
// number alone; the held value is not compared with any default.
QString held_levels_text(const std::vector<tasks::output::HeldChannel>& channels,
                         const std::set<std::uint16_t>& resting) {
  QStringList raised;
  int at_rest = 0;
  for (const auto& held : channels) {
    // Uses the fixture's own numbering where it is known, otherwise the channel on the line. The
    // numbers in resting must follow the same choice.
    const std::uint16_t unit_channel = held.fixture_channel.value_or(held.channel);
    if (resting.contains(unit_channel))
      ++at_rest;
    else
      raised << QStringLiteral("%1 → %2")
                    .arg(static_cast<int>(unit_channel))
                    .arg(static_cast<int>(held.value));
  }
  const QString spaces = QStringLiteral("   ");
  // Six entries at most are spelled out; with eight raised, the text ends in "+2".
  QString text = raised.mid(0, 6).join(spaces);
  if (raised.size() > 6) text += spaces + QStringLiteral("+%1").arg(raised.size() - 6);
  if (at_rest == 0) return text;
  const QString defaults = dmx_rules_tr("%1 at defaults").arg(at_rest);
  return text.isEmpty() ? defaults : text + QStringLiteral("  ·  ") + defaults;
}

}  // namespace veltrix::ui
