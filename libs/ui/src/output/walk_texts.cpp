// The channel walk sheet's texts.

#include "veltrix/ui/output/walk_texts.hpp"

#include <QtCore/QCoreApplication>
#include <QtCore/QStringList>
#include <algorithm>

#include "veltrix/ui/toolbox/locale_lists.hpp"

namespace veltrix::ui {
namespace {

using tasks::walk::Verdict;

// Turns the state of a channel walk into the lines its sheet shows: where a channel lands, how it
// rests, what is held beside it, how a verdict looks and what a finished walk adds up to. The
// functions work on walk and sweep values alone and touch no widget, so they can be called in any
// order. Fixed wording goes through one translation context, while names, notes and meanings from
// the walk are put in as they stand. Larger lines are built from smaller ones: walk_summary_note
// uses held_with, which uses channel_name.
QString walk_texts_tr(const char* text) {
  return QCoreApplication::translate("ChannelWalkSheet", text);
}

QString walk_texts_text(const std::string& text) {
  return QString::fromStdString(text);
}

}  // namespace

QString channel_name(const std::optional<std::string>& name, int channel) {
  if (name) return walk_texts_text(*name);
  return walk_texts_tr("Channel %1").arg(channel);
}

// Channels count from 1, so channel 1 sits on the start address itself: start 101 and channel 5
// give DMX 101 + 5 - 1 = 105. Without a start address only the fixture channel is named.
QString landing_line(const tasks::walk::WalkView& view) {
  const int channel = view.channel.channel;
  if (!view.hold.start_address) return walk_texts_tr("Fixture channel %1").arg(channel);
  return walk_texts_tr("Fixture channel %1 · DMX %2")
      .arg(channel)
      .arg(int{*view.hold.start_address} + channel - 1);
}

QString rest_line(const tasks::walk::WalkChannel& channel) {
  if (!channel.rest)
    return walk_texts_tr(
        "Every other channel at its starting level; this one has none, so it is not sent when you "
        "move on.");
  return walk_texts_tr(
             "Every other channel at its starting level; this one goes back to %1 when you move "
             "on.")
      .arg(int{*channel.rest});
}

QString held_with(const std::vector<tasks::walk::HeldWith>& held) {
  QStringList items;
  // Both values go into one arg call, which fills the two places in a single pass; a channel name
  // that itself contains "%2" is left as written.
  for (const auto& with : held)
    items << walk_texts_tr("%1 at %2")
                 .arg(channel_name(with.name, with.channel), QString::number(with.value));
  return locale_list(items, ListStyle::And);
}

QString level_meaning(const tasks::walk::WalkLevel& level) {
  if (!level.meaning) return {};
  // The number goes in first and the free text last, so a percent sign in the meaning is not taken
  // for a place still to be filled.
  return walk_texts_tr("%1 · %2").arg(int{level.value}).arg(walk_texts_text(*level.meaning));
}

VerdictLook verdict_look(const std::optional<Verdict>& verdict, const QPalette& palette) {
  // An open ring in the secondary text: fainter still, it read under 3:1 on
  // either look; the ring beside Skipped's bar tells the two apart.
  if (!verdict) return {QStringLiteral("circle"), secondary_text(palette), walk_texts_tr("Not checked")};
  switch (*verdict) {
    case Verdict::Pass:
      return {QStringLiteral("checkmark.circle.fill"),
              severity_colour(SeverityColour::PassMark, palette), walk_texts_tr("Passed")};
    case Verdict::Fail:
      return {QStringLiteral("xmark.circle.fill"),
              severity_colour(SeverityColour::FaultMark, palette), walk_texts_tr("Failed")};
    case Verdict::Skip:
      return {QStringLiteral("minus.circle"), secondary_text(palette), walk_texts_tr("Skipped")};
  }
  // Reached only by a value outside the named verdicts. With no default in the switch, a compiler
  // can point out a verdict added later and not handled here.
  return {};
}

QString sweep_line(const appmodel::SweepState& sweep) {
  if (!sweep.entered) return {};
  return walk_texts_tr("Mode sweep: personality %1, %2 of %3")
      .arg(walk_texts_text(sweep.describe(sweep.entered->personality)),
           QString::number(sweep.walked_so_far), QString::number(sweep.picked.size()));
}

QString walk_footer_text(bool in_sweep, bool all_marked) {
  if (in_sweep)
    return walk_texts_tr(
        "Next Mode ends output and keeps what you marked as this mode's column. After the last "
        "mode the unit "
        "goes back to its own mode and address.");
  if (all_marked)
    return walk_texts_tr(
        "Every channel is checked. Finish ends output and files the walk under this unit.");
  return walk_texts_tr(
      "Each level stays up until you move on. Finish ends output and files what you have marked; a "
      "channel you "
      "never marked is filed as not checked.");
}

QString sweep_advance_title(const appmodel::SweepState& sweep) {
  // A negative count is raised to 0 before the cast, since as an unsigned number it would be huge
  // and read as past the end. With 3 modes picked, 2 walked gives Next Mode and 3 walked gives
  // Finish Sweep.
  return static_cast<std::size_t>(std::max(sweep.walked_so_far, 0)) < sweep.picked.size()
             ? walk_texts_tr("Next Mode")
             : walk_texts_tr("Finish Sweep");
}

QString walk_summary_line(const tasks::walk::WalkRecord& record) {
  const auto counted = [&](Verdict verdict) {
    return static_cast<qlonglong>(std::count_if(record.channels.begin(), record.channels.end(),
                                                [verdict](const auto& c) { return c.verdict == verdict; }));
  };
  const qlonglong passed = counted(Verdict::Pass);
  const qlonglong failed = counted(Verdict::Fail);
  const qlonglong skipped = counted(Verdict::Skip);
  // Whatever carries none of the three verdicts is the remainder: of 12 channels with 7 passed, 2
  // failed and 1 skipped, 2 are not checked.
  const qlonglong unmarked = static_cast<qlonglong>(record.channels.size()) - passed - failed - skipped;
  return walk_texts_tr("%1 passed, %2 failed, %3 skipped, %4 not checked")
      .arg(passed)
      .arg(failed)
      .arg(skipped)
      .arg(unmarked);
}

// A note "flickers" on a judged channel held with Dimmer at 255, its level 128 unseen, gives
// "flickers (with Dimmer at 255; 128 never shown)". Without a note the parts stand alone,
// unbracketed; with nothing to say the result is empty. What was held counts only once there is a
// verdict.
QString walk_summary_note(const tasks::walk::WalkedChannel& channel) {
  QStringList parts;
  if (channel.verdict && !channel.with.empty())
    parts << walk_texts_tr("with %1").arg(held_with(channel.with));
  if (!channel.unseen.empty()) {
    QStringList values;
    for (const auto& level : channel.unseen) values << QString::number(level.value);
    parts << walk_texts_tr("%1 never shown").arg(locale_list(values, ListStyle::And));
  }
  const QString joined = parts.join(QStringLiteral("; "));
  if (!channel.note) return joined;
  // Plain concatenation: the note first, the parts after it in parentheses.
  QString out = walk_texts_text(*channel.note);
  if (!joined.isEmpty()) out += QStringLiteral(" (") + joined + QStringLiteral(")");
  return out;
}

}  // namespace veltrix::ui
