// The GDTF Share sheet's texts, rows, folder cells and columns.

#include "veltrix/ui/library/share_texts.hpp"

#include <QtCore/QCoreApplication>
#include <QtCore/QLocale>

#include "veltrix/ui/toolbox/sheet_formats.hpp"

namespace veltrix::ui {
namespace {

// Turns catalogue, shortlist and search data into the strings, rows, cells and column widths a
// view can show directly. Shortlist candidates and search hits are both reduced to ShareRow, so
// share_folder_cell can judge either kind the same way. Wording goes through this helper under the
// "ShareSheet" translation context at each call, so a translator has to be installed before the
// text is built. The functions keep no state between calls and can be used in any order.
QString share_texts_tr(const char* text) {
  return QCoreApplication::translate("ShareSheet", text);
}

QString share_text_of(const std::string& text) {
  return QString::fromStdString(text);
}

constexpr const char* kShareRoot = "https://gdtf-share.com/";

}  // namespace

QString share_age(std::uint64_t days) {
  // Zero and one have their own wording, so the counted form starts at 2, as in "fetched 2 days
  // ago".
  if (days == 0) return share_texts_tr("fetched today");
  if (days == 1) return share_texts_tr("fetched yesterday");
  return share_texts_tr("fetched %1 days ago").arg(days);
}

QString share_catalogue_counts(std::uint64_t revisions, std::uint64_t fixtures) {
  const QLocale locale;
  // Both numbers are formatted by the default locale and passed to one arg call, which fills the
  // two markers in a single pass.
  return share_texts_tr("%1 revisions of %2 fixtures")
      .arg(locale.toString(static_cast<qulonglong>(revisions)),
           locale.toString(static_cast<qulonglong>(fixtures)));
}

QString share_brand(const knowledge::share::Target& target) {
  // Only the first brand is shown; with none listed, the manufacturer id in hex stands in.
  if (!target.brands.empty()) return share_text_of(target.brands.front());
  return hex4(target.manufacturer_id);
}

QString share_model_name(const knowledge::share::Target& target) {
  if (target.model) return share_text_of(*target.model);
  return QStringLiteral("model ") + hex4(target.model_id);
}

QString share_headline(const std::optional<std::string>& title, const knowledge::share::Target& target) {
  // A title that is present wins even if it is empty; the model name is used only when there is no
  // title at all.
  return share_texts_tr("For %1").arg(title ? share_text_of(*title) : share_model_name(target));
}

QString share_target_line(const knowledge::share::Target& target) {
  return share_texts_tr("%1 · %2 ch").arg(share_brand(target)).arg(target.footprint);
}

std::vector<ShareRow> shortlist_rows(const knowledge::share::Shortlist& shortlist) {
  std::vector<ShareRow> rows;
  for (const auto& candidate : shortlist.candidates)
    rows.push_back({candidate.entry, candidate.held, candidate.recommended, candidate.footprint_agrees});
  return rows;
}

std::vector<ShareRow> search_rows(const std::vector<session::ShareSearchHit>& hits) {
  std::vector<ShareRow> rows;
  // A search has no target to compare with, so nothing is recommended and the footprint agreement
  // stays unset, which is distinct from false.
  for (const auto& hit : hits) rows.push_back({hit.entry, hit.held, false, std::nullopt});
  return rows;
}

FolderCell share_folder_cell(const ShareRow& row, const std::optional<knowledge::share::Fetched>& fetched) {
  using namespace knowledge::share;
  // This test comes before the held states, so a discarded download shows as such even when the
  // row also counts as held. The rid must match, because the last fetch may belong to another row.
  if (fetched && fetched->rid == row.entry.rid && !fetched->path) {
    // Only the first finding becomes the help text; the general sentence covers an empty list.
    const QString help = fetched->findings.empty()
                             ? share_texts_tr("Downloaded, and it does not describe this unit.")
                             : share_text_of(fetched->findings.front().text);
    return {QStringLiteral("trash.circle.fill"),
            SeverityColour::CautionMark,
            share_texts_tr("discarded"),
            help,
            {}};
  }
  if (const auto* here = std::get_if<ThisRevision>(&row.held))
    return {QStringLiteral("checkmark.circle.fill"),
            SeverityColour::PassMark,
            share_texts_tr("this revision"),
            share_texts_tr("Already here as %1.").arg(share_text_of(here->file)),
            {}};
  if (const auto* other = std::get_if<OtherRevision>(&row.held))
    return {QStringLiteral("clock.arrow.circlepath"),
            std::nullopt,
            share_texts_tr("another"),
            share_texts_tr("This bench has %1, at revision %2. Fetching leaves both in the folder.")
                .arg(share_text_of(other->file), share_text_of(other->revision)),
            {}};
  // Reached only when neither revision state matches. The dash says little by itself, so the last
  // field carries the meaning in words.
  return {{}, std::nullopt, QStringLiteral("—"), {}, share_texts_tr("Not in the folder")};
}

QString share_fetch_title(const knowledge::share::Held& held) {
  // Holding any revision, this one or another, gives "Re-fetch".
  return std::holds_alternative<knowledge::share::NotHeld>(held) ? share_texts_tr("Fetch")
                                                                 : share_texts_tr("Re-fetch");
}

QString share_widths(const knowledge::share::ShareEntry& entry) {
  QStringList widths;
  // Modes without a footprint are skipped, while order and repeats are kept: 16, none, 24, 16
  // gives "16/24/16". The dash appears only when no mode states one.
  for (const auto& mode : entry.modes)
    if (mode.dmxfootprint) widths << QString::number(*mode.dmxfootprint);
  return widths.isEmpty() ? QStringLiteral("—") : widths.join(QLatin1Char('/'));
}

QString share_uploader(const knowledge::share::Uploader& uploader) {
  using Kind = knowledge::share::Uploader::Kind;
  // For these two kinds the uploader's own text is ignored; it is read only for the remaining
  // kinds.
  if (uploader.kind == Kind::Manufacturer) return share_texts_tr("uploaded by the manufacturer");
  if (uploader.kind == Kind::User) return share_texts_tr("uploaded by another Share user");
  if (uploader.text.empty()) return share_texts_tr("uploader not stated");
  return share_text_of(uploader.text);
}

QUrl share_site_url(const std::string& site) {
  const QUrl url(share_text_of(site), QUrl::StrictMode);
  // Validity alone is not enough: "gdtf-share.com" without a scheme parses as a relative path with
  // an empty host, so it falls back to kShareRoot.
  if (url.isValid() && !url.scheme().isEmpty() && !url.host().isEmpty()) return url;
  return QUrl(QString::fromLatin1(kShareRoot));
}

QString share_account_link(const QUrl& site) {
  return share_texts_tr("Make a free one at %1").arg(site.host());
}

std::vector<ColumnWidth> share_columns(double scale, bool show_manufacturer) {
  // Widths are written for scale 1, and their order here is the order returned. The manufacturer
  // column, when shown, goes second, making eight columns instead of seven and shifting every
  // later index by one.
  std::vector<ColumnWidth> columns{ColumnWidth::between(130, 180)};
  if (show_manufacturer) columns.push_back(ColumnWidth::fixed_at(110));
  for (const ColumnWidth& column : {ColumnWidth::between(110, 200), ColumnWidth::fixed_at(85),
                                    ColumnWidth::between(60, 80), ColumnWidth::between(90, 110),
                                    ColumnWidth::between(100, 130), ColumnWidth::fixed_at(100)})
    columns.push_back(column);
  // Scaling runs last so that it reaches the optional column too.
  for (auto& column : columns) column = column.scaled(scale);
  return columns;
}

}  // namespace veltrix::ui
