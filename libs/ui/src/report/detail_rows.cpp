// The device details' rows, links and preset texts.

#include "veltrix/ui/report/detail_rows.hpp"

#include <QtCore/QCoreApplication>
#include <QtCore/QStringList>

#include "report_text.hpp"
#include "veltrix/client/records/comms_status.hpp"
#include "veltrix/client/records/device_extras.hpp"
#include "veltrix/client/records/fixture_link.hpp"
#include "veltrix/client/records/mute_reply.hpp"
#include "veltrix/client/records/preset_entry.hpp"
#include "veltrix/client/records/time_range.hpp"
#include "veltrix/ui/report/field_value.hpp"
#include "veltrix/ui/toolbox/locale_lists.hpp"

namespace veltrix::ui {
namespace {

using report_text::qs;
using report_text::tr;

using text::Sentence;

// The other two overloads turn their value into a QString and end here, so a missing value is
// handled in one place, by field_value(). These cells carry no note of their own.
DetailCell cell(const QString& label, const std::optional<QString>& value) {
  return {label, field_value(value), std::nullopt};
}
// Keeps a missing sentence missing instead of turning it into an empty text.
DetailCell cell(const QString& label, const std::optional<Sentence>& value) {
  return cell(label, value ? std::optional<QString>(qs(value->text())) : std::nullopt);
}
DetailCell cell(const QString& label, const std::optional<std::string>& value) {
  return cell(label, value ? std::optional<QString>(qs(*value)) : std::nullopt);
}

QStringList texts(const std::vector<std::string>& items) {
  QStringList out;
  for (const auto& item : items) out << qs(item);
  return out;
}

// Joined with ", "; an empty list is missing.
std::optional<QString> detail_joined(const std::vector<std::string>& items) {
  if (items.empty()) return std::nullopt;
  return texts(items).join(QStringLiteral(", "));
}

// Calls write only when there is a value. Presence is what counts, so a reported 0 or false is
// still written, which the "never", "idle" and "not yet" texts below rely on.
template <typename T>
std::optional<QString> mapped(const std::optional<T>& value, auto write) {
  return value ? std::optional<QString>(write(*value)) : std::nullopt;
}

}  // namespace

// Shared by the rows and the preset texts, so that they all join their items in the same narrow
// form.
QString narrow_list(const QStringList& items) {
  return locale_list(items, ListStyle::NarrowAnd);
}

// Builds the rows in the order of the pushes below. The first two are there for every device, with
// missing values in their cells; each later row appears only if the device reported something for
// it.
std::vector<DetailRow> detail_rows(const findings::snapshot::DeviceExtras& e) {
  std::vector<DetailRow> rows;
  auto full = [&rows](DetailCell only) {
    rows.push_back({DetailSpan::FullWidth, {std::move(only)}});
  };

  const auto serial_text = client::serial_text(e);
  const auto serial_source = client::serial_source(e);
  // Unlike the other cells this one always has a text, and its note tells either where the serial
  // came from or why there is none.
  DetailCell serial{tr("Serial"), field_value(serial_text ? qs(*serial_text) : tr("not reported")),
                    serial_source ? qs(*serial_source)
                                  : tr("The unit answered no serial number PID the bench knows")};
  rows.push_back(
      {DetailSpan::Columns,
       {serial,
        cell(tr("Unit number"),
             mapped(e.unit_number, [](std::uint32_t n) { return QString::number(n); })),
        cell(tr("Shipping lock"), e.shipping_lock), cell(tr("Power state"), e.power_state)}});
  rows.push_back(
      {DetailSpan::Columns,
       {cell(tr("Lamp on mode"), e.lamp_on_mode), cell(tr("Preset playback"), e.preset_playback),
        cell(tr("Tags"), detail_joined(e.tags)),
        cell(tr("Details"), detail_joined(e.product_details))}});
  // The explicit optional picks the std::string overload of cell().
  if (e.comms) full(cell(tr("DMX input"), std::optional<std::string>(client::text(*e.comms))));
  if (const auto stream = client::dmx_stream(e)) full(cell(tr("DMX stream"), stream));
  // One reported value brings out the whole row: with only power_off_ready set, the other three
  // cells are there but missing.
  if (e.identify_timeout_s || e.power_off_ready || e.controller_flags || e.queued_sensors) {
    // An empty list that was reported reads "none", which differs from a list that was not
    // reported at all and is passed on as missing.
    auto none_or = [](const QStringList& items) {
      return items.isEmpty() ? tr("none") : items.join(QStringLiteral(", "));
    };
    rows.push_back(
        {DetailSpan::Columns,
         {cell(tr("Identify timeout"),
               mapped(e.identify_timeout_s,
                      [](std::uint16_t s) { return s == 0 ? tr("never") : tr("%1 s").arg(s); })),
          cell(tr("Power-off"),
               mapped(e.power_off_ready,
                      [](bool ready) { return ready ? tr("ready") : tr("not yet"); })),
          cell(tr("Controller flags"), mapped(e.controller_flags,
                                              [&](const std::vector<std::string>& flags) {
                                                return none_or(texts(flags));
                                              })),
          cell(tr("Queued sensors"),
               mapped(e.queued_sensors, [&](const std::vector<std::uint8_t>& n) {
                 QStringList numbers;
                 // The small integer is promoted to int here, so sensor 3 is written as "3" and
                 // not as a character.
                 for (std::uint8_t number : n) numbers << QString::number(number);
                 return none_or(numbers);
               }))}});
  }
  // Two conditions: discovery must have been read, and client::flags() must return something for
  // it.
  if (e.discovery)
    if (const auto flags = client::flags(*e.discovery))
      full(cell(tr("Discovery"), std::optional<QString>(narrow_list(texts(*flags)))));
  // A reported but empty list still gets a row that says "none"; without a report there is no row.
  if (e.proxied_devices) {
    QStringList uids;
    for (const auto& uid : *e.proxied_devices) uids << qs(uid.to_string());
    full(cell(tr("Proxied devices"),
              std::optional<QString>(uids.isEmpty() ? tr("none") : narrow_list(uids))));
  }
  if (const auto orientation = client::orientation(e)) full(cell(tr("Orientation"), orientation));
  // Seven values share this test and fill two rows, so a single one brings out both, the rest of
  // their cells missing. A field added to either row has to be added here too, or it stays unseen
  // when it is the only one reported.
  if (e.lock_state || e.dmx_fail_mode || e.dmx_startup_mode || e.burn_in_hours || e.identify_mode ||
      e.power_on_self_test || e.preset_merge_mode) {
    rows.push_back({DetailSpan::Columns,
                    {cell(tr("Lock"), e.lock_state), cell(tr("On DMX loss"), e.dmx_fail_mode),
                     cell(tr("At start-up"), e.dmx_startup_mode),
                     cell(tr("Preset merge"), e.preset_merge_mode)}});
    rows.push_back({DetailSpan::Columns,
                    {cell(tr("Burn-in"), mapped(e.burn_in_hours,
                                                [](std::uint8_t h) {
                                                  // Zero hours left reads "idle"; 12 reads "12 h
                                                  // remaining".
                                                  return h == 0 ? tr("idle")
                                                                : tr("%1 h remaining").arg(int{h});
                                                })),
                     cell(tr("Identify mode"), e.identify_mode),
                     cell(tr("Power-on test"), mapped(e.power_on_self_test, [](bool on) {
                            return on ? tr("enabled") : tr("disabled");
                          }))}});
  }
  if (e.preset_info)
    full(cell(tr("Presets"), std::optional<QString>(preset_info_text(*e.preset_info))));
  // One row for each preset, in the order reported: what is programmed, followed by its timing if
  // client::timing() gives one, and beside it what uses the preset.
  for (const auto& preset : e.presets) {
    QStringList programmed{qs(preset.programmed.text())};
    if (const auto timing = client::timing(preset)) programmed << qs(*timing);
    QStringList uses;
    for (const auto& key : preset.referenced_by) uses << preset_use_name(key);
    // A preset that nothing refers to gets a missing "Used by" value instead of an empty list.
    rows.push_back(
        {DetailSpan::Halves,
         {cell(tr("Scene %1").arg(preset.scene), std::optional<QString>(narrow_list(programmed))),
          cell(tr("Used by"),
               uses.isEmpty() ? std::nullopt : std::optional<QString>(narrow_list(uses)))}});
  }
  if (e.dmx_block_address) full(cell(tr("Block address"), e.dmx_block_address));
  // The dimmer's values come as one record, so its two rows appear together, and values absent
  // from the record are missing cells.
  if (e.dimmer) {
    const auto& d = *e.dimmer;
    rows.push_back({DetailSpan::Columns,
                    {cell(tr("Minimum level"), d.minimum_level),
                     cell(tr("Maximum level"), d.maximum_level), cell(tr("Curve"), d.curve),
                     cell(tr("Levels"), mapped(d.level_resolution_bits, [](std::uint8_t bits) {
                            return tr("%1-bit").arg(int{bits});
                          }))}});
    rows.push_back({DetailSpan::Columns,
                    {cell(tr("Response time"), d.response_time),
                     cell(tr("Modulation"), d.modulation_frequency)}});
  }
  return rows;
}

// Lists the web addresses that the device reported, in a fixed order, and skips those it did not.
std::vector<LinkRow> link_rows(const findings::snapshot::DeviceExtras& e) {
  std::vector<LinkRow> rows;
  // Pointers to the optionals in e avoid copying the strings. They are used only inside this
  // function, while e is alive.
  const std::pair<QString, const std::optional<std::string>*> reported[] = {
      {tr("Manufacturer"), &e.manufacturer_url},
      {tr("Product"), &e.product_url},
      {tr("Firmware"), &e.firmware_url},
      {tr("Metadata"), &e.metadata_url}};
  for (const auto& [label, text] : reported) {
    // One star reaches the optional, two reach the string, so this skips an address that was not
    // reported.
    if (!*text) continue;
    // fixture_link() may refuse the text. The row is still made and shows what the device sent,
    // only without a link target.
    const auto link = client::fixture_link(**text);
    rows.push_back({label, qs(**text), link ? std::optional<QString>(qs(*link)) : std::nullopt});
  }
  return rows;
}

// Starts with the number of scenes and adds only what the device supports: 20 scenes with
// sequences and nothing else gives the two parts "20 scenes" and "sequences".
QString preset_info_text(const rdm::pid::e1_37_1::PresetInfo& info) {
  QStringList parts{tr("%1 scenes").arg(info.max_scene)};
  if (info.fade) parts << tr("fade %1").arg(qs(client::text(*info.fade)));
  if (info.wait) parts << tr("wait %1").arg(qs(client::text(*info.wait)));
  if (info.split_times) parts << tr("split up/down");
  if (info.sequence) parts << tr("sequences");
  return narrow_list(parts);
}

// A key that is not known here is shown as it came, so a new use still appears in the list. The
// length is passed because a string_view need not end in a zero byte.
QString preset_use_name(std::string_view key) {
  if (key == "playback") return tr("preset playback");
  if (key == "fail") return tr("DMX fail mode");
  if (key == "startup") return tr("start-up mode");
  return QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size()));
}

}  // namespace veltrix::ui
