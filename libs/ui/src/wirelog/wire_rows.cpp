// How one recorded exchange reads in the wire-log window.

#include "veltrix/ui/wirelog/wire_rows.hpp"

#include <QtCore/QCoreApplication>
#include <QtCore/QLocale>
#include <QtCore/QStringList>
#include <algorithm>

#include "veltrix/client/tasks/wire_view.hpp"
#include "veltrix/ui/toolbox/locale_lists.hpp"

namespace veltrix::ui {
namespace {

using state::wire::WireRow;
using rdm::wire::Kind;
using rdm::wire::Outcome;

// Turns one recorded exchange into the short texts a log row shows, from its times and target to
// its answer, answer colour and further facts. What was sent is chosen by the row's kind; what
// came back is chosen by the outcome first and by the kind only once something was answered. The
// two longest cases, a held DMX frame and a decoded reply, have helpers of their own. Nothing is
// stored between calls, so the functions can be called in any order, and a part the row lacks
// leads to a shorter or more general text.
constexpr std::size_t kShownLevels = 8;
const QString kJoin = QStringLiteral(" · ");

// The source text is itself the lookup key within the WireLog context, and Qt hands it back
// unchanged when no translation is found.
QString wire_rows_tr(const char* text) {
  return QCoreApplication::translate("WireLog", text);
}

QString raw(const std::string& text) { return QString::fromStdString(text); }

// At least `digits` upper-case hexadecimal digits.
QString hex_digits(unsigned value, int digits) {
  // Padding never cuts: 0x60 at four digits gives 0060, while 0x1234 at two digits stays 1234.
  return QString::number(value, 16).toUpper().rightJustified(digits, QLatin1Char('0'));
}

// The prefix joins after the upper-casing, so its x stays small.
QString hex(unsigned value, int digits) { return QStringLiteral("0x") + hex_digits(value, digits); }

QString pid_label(const state::wire::WireRequest& request) { return raw(client::pid_label(request)); }

QString held_frame(const WireRow& row) {
  const auto& levels = row.dmx;
  // A missing list and an empty one read alike, and the list is dereferenced only when this is
  // false.
  const bool none = !levels || levels->empty();
  QStringList shown;
  long long rest = 0;
  if (!none) {
    const std::size_t count = std::min(levels->size(), kShownLevels);
    for (std::size_t i = 0; i < count; ++i)
      shown << QStringLiteral("%1=%2").arg(int{(*levels)[i].channel}).arg(int{(*levels)[i].level});
    // The count of active channels, where recorded, may exceed the levels listed. With 10 levels
    // and 40 active, 8 are shown and 32 are left over; with no active count, the list's own size
    // leaves 2.
    const long long active = row.dmx_active ? static_cast<long long>(*row.dmx_active)
                                            : static_cast<long long>(levels->size());
    // Signed on purpose: an active count below the number shown gives a negative rest, which the
    // tests below treat as nothing more, where an unsigned one would wrap to a huge number.
    rest = active - static_cast<long long>(count);
  }
  const QString list = shown.join(QLatin1Char(' '));
  if (!row.slots) {
    if (none) return wire_rows_tr("DMX: every channel at zero");
    if (rest <= 0) return wire_rows_tr("DMX: %1").arg(list);
    return wire_rows_tr("DMX: %1 and %2 more").arg(list, QString::number(rest));
  }
  const QString slots = QString::number(*row.slots);
  if (none) return wire_rows_tr("DMX, %1 slots: every channel at zero").arg(slots);
  if (rest <= 0) return wire_rows_tr("DMX, %1 slots: %2").arg(slots, list);
  return wire_rows_tr("DMX, %1 slots: %2 and %3 more").arg(slots, list, QString::number(rest));
}

QString answered_request(const WireRow& row) {
  QStringList parts;
  if (row.outcome == Outcome::Late) parts << wire_rows_tr("Late");
  // Without a decoded packet only the size can be told, so this returns before anything below
  // reads the packet. An absent reply counts as 0 bytes.
  if (!row.reply_packet) {
    const long long bytes = row.reply ? static_cast<long long>(row.reply->size()) : 0;
    parts << inflected(bytes, wire_rows_tr("Unreadable reply (%1 byte)"),
                       wire_rows_tr("Unreadable reply (%1 bytes)"))
                 .arg(QString::number(bytes));
    return parts.join(kJoin);
  }
  const auto& reply = *row.reply_packet;
  // A response type with no name is shown as its raw byte, so 7 reads 0x07.
  if (!reply.response) {
    parts << hex(reply.response_type_byte, 2);
  } else if (*reply.response == "NACK") {
    // A named reason wins over its code; code 5 without a name reads NACK 0x0005.
    QString nack = QStringLiteral("NACK ");
    if (reply.nack_reason)
      nack += raw(*reply.nack_reason);
    else if (reply.nack_reason_code)
      nack += hex(*reply.nack_reason_code, 4);
    parts << nack;
  } else if (*reply.response == "ACK" || *reply.response == "ACK_OVERFLOW") {
    const auto length = static_cast<long long>(reply.param_len);
    parts << inflected(length, wire_rows_tr("%1 · %2 byte"), wire_rows_tr("%1 · %2 bytes"))
                 .arg(raw(*reply.response), QString::number(length));
  } else {
    parts << raw(*reply.response);
  }
  // From here on, remarks are added behind the response rather than replacing it, so one reply can
  // carry several.
  if (!reply.checksum_ok) parts << wire_rows_tr("Bad checksum");
  if (!reply.transaction_matches) {
    const unsigned sent = row.request_packet ? row.request_packet->transaction_number : 0;
    parts << wire_rows_tr("Transaction number %1, sent %2").arg(reply.transaction_number).arg(sent);
  }
  if (reply.other_pid)
    parts << wire_rows_tr("For %1").arg(reply.other_pid_name ? raw(*reply.other_pid_name)
                                                             : hex(*reply.other_pid, 4));
  if (reply.message_count > 0)
    parts << wire_rows_tr("%1 queued").arg(unsigned{reply.message_count});
  return parts.join(kJoin);
}

}  // namespace

QString wire_seconds(std::uint64_t micros) {
  // Rounded to three decimals with the default locale's separators: 1234567 reads 1.235 s in
  // English.
  return QLocale().toString(static_cast<double>(micros) / 1e6, 'f', 3) + QStringLiteral(" s");
}

QString wire_millis(std::uint64_t micros) {
  return QLocale().toString(static_cast<double>(micros) / 1e3, 'f', 1) + QStringLiteral(" ms");
}

QString wire_sent(const WireRow& row) {
  switch (row.kind) {
    case Kind::Request:
    case Kind::Patient:
      if (!row.request_packet)
        return wire_rows_tr("Unreadable request (%1 bytes)")
            .arg(QString::number(static_cast<long long>(row.request.size())));
      if (row.request_packet->checksum_ok)
        return raw(row.request_packet->command_class) + QLatin1Char(' ') + pid_label(*row.request_packet);
      return wire_rows_tr("%1 %2, bad checksum")
          .arg(raw(row.request_packet->command_class), pid_label(*row.request_packet));
    case Kind::Discovery:
      return QStringLiteral("DISC_UNIQUE_BRANCH");
    case Kind::DmxHold:
      return held_frame(row);
    case Kind::DmxStop:
      return wire_rows_tr("DMX released");
    case Kind::Listed:
      return row.listed && row.listed->fresh ? wire_rows_tr("Device list, rebuilt")
                                             : wire_rows_tr("Device list");
  }
  // Reached only if the kind holds none of the values above, since each case returns.
  return {};
}

QString wire_target(const WireRow& row) {
  if (const auto& request = row.request_packet) {
    const QString destination = raw(request->destination.to_string());
    if (request->sub_device == 0xFFFF) return wire_rows_tr("%1 · all sub-devices").arg(destination);
    // Sub-device 0 adds nothing to the destination, while 3 would append its number after the
    // join.
    if (request->sub_device == 0) return destination;
    return destination + kJoin + QString::number(request->sub_device);
  }
  // A range needs both ends; with one missing the target stays blank.
  if (row.discovery && row.discovery->lower && row.discovery->upper)
    return raw(row.discovery->lower->to_string()) + QChar(0x2013) + raw(row.discovery->upper->to_string());
  return {};
}

QString wire_answer(const WireRow& row) {
  const bool dmx = row.kind == Kind::DmxHold || row.kind == Kind::DmxStop;
  switch (row.outcome) {
    case Outcome::None:
      // The order decides the text: silence in discovery comes before the broadcast test, and a
      // broadcast with a bad checksum reads as a broadcast.
      if (row.kind == Kind::Discovery) return wire_rows_tr("Silence");
      if (row.broadcast) return wire_rows_tr("Broadcast");
      if (row.request_packet && !row.request_packet->checksum_ok)
        return wire_rows_tr("Ignored, as it should be");
      if (dmx) return {};
      return wire_rows_tr("No reply");
    case Outcome::Error:
      return wire_rows_tr("Interface error: %1").arg(row.error ? raw(*row.error) : QString());
    // Both go on to the kind below. Only answered_request writes the word Late, so a late
    // discovery or list answer reads like one on time.
    case Outcome::OnTime:
    case Outcome::Late:
      break;
  }
  if (dmx) return {};
  if (row.kind == Kind::Discovery) {
    if (row.discovery && row.discovery->found) return raw(row.discovery->found->to_string());
    return wire_rows_tr("Several answered");
  }
  if (row.kind == Kind::Listed) {
    if (!row.listed || row.listed->uids.empty()) return wire_rows_tr("Empty");
    QStringList uids;
    for (const auto& uid : row.listed->uids) uids << raw(uid.to_string());
    return uids.join(QLatin1Char(' '));
  }
  // Of the kinds named in wire_sent, only Request and Patient get this far.
  return answered_request(row);
}

std::optional<SeverityColour> wire_answer_colour(const WireRow& row) {
  // The notable flag decides whether there is a colour at all, so a late row without it stays
  // plain. Any notable outcome other than late takes the fault colour.
  if (!row.notable) return std::nullopt;
  return row.outcome == Outcome::Late ? SeverityColour::Caution : SeverityColour::Fault;
}

QString wire_facts(const WireRow& row) {
  QStringList parts;
  parts << wire_rows_tr("Exchange %1").arg(QString::number(row.number));
  if (const auto& request = row.request_packet) {
    // The second placeholder is empty for the bench's own source; the remark brings its own
    // leading space.
    parts << wire_rows_tr("From %1%2")
                 .arg(raw(request->source.to_string()),
                      request->foreign_source ? wire_rows_tr(" (not this bench)") : QString());
    // The translated text already holds the 0x, hence hex_digits and not hex.
    parts << wire_rows_tr("PID 0x%1").arg(hex_digits(request->pid, 4));
    parts << wire_rows_tr("Transaction %1").arg(unsigned{request->transaction_number});
    const auto length = static_cast<long long>(request->param_len);
    parts << inflected(length, wire_rows_tr("%1 byte of parameter data"),
                       wire_rows_tr("%1 bytes of parameter data"))
                 .arg(QString::number(length));
  }
  if (row.patience_ms)
    parts << wire_rows_tr("Waited up to %1 ms").arg(QString::number(*row.patience_ms));
  // Never empty, because the exchange number goes in whatever else the row lacks.
  return parts.join(kJoin);
}

}  // namespace veltrix::ui
