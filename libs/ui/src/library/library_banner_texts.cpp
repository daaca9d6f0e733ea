// The parameter library banners' choice and the update banner's texts.

#include "veltrix/ui/library/library_banner_texts.hpp"

#include <QtCore/QCoreApplication>

namespace veltrix::ui {
namespace {

// Decides which library banner may show and words the offer of an update. Both parts work on plain
// values, so the caller fetches the model's state first and applies the result to its widgets
// afterwards.
QString library_banner_texts_tr(const char* text) {
  return QCoreApplication::translate("PidLibraryBanner", text);
}

}  // namespace

// An offered update wins over a stale notice, and hiding the notice has no effect on the offer:
// offered with a hidden stale text is still Update, while the same text without an offer gives
// None.
LibraryBanner library_banner(bool offered, const std::optional<std::string>& stale_text, bool stale_hidden) {
  if (offered) return LibraryBanner::Update;
  if (stale_text && !stale_hidden) return LibraryBanner::Stale;
  return LibraryBanner::None;
}

QString update_headline(const client::PidLibrary::Update& update) {
  const QString available = QString::fromStdString(update.available.version.to_string());
  // Without an installed version there is nothing to compare with, so the bracket is dropped.
  if (!update.installed) return library_banner_texts_tr("PID library %1 available.").arg(available);
  return library_banner_texts_tr("PID library %1 available (you have %2).")
      .arg(available, QString::fromStdString(update.installed->to_string()));
}

QString update_detail(const client::PidLibrary::Update& update) {
  const auto tables = static_cast<long long>(update.fetch.size());
  const auto models = static_cast<long long>(update.fetch_profiles.size());
  // An update of one kind only gets a sentence that leaves the other kind out: 3 tables and no
  // model files reads "3 tables to download", not "3 tables and 0 model files".
  if (models == 0)
    return library_banner_texts_tr(
               "%1 tables to download from the Veltrix repository. Names for manufacturer "
               "parameters that fixtures "
               "don't describe themselves.")
        .arg(tables);
  if (tables == 0)
    return library_banner_texts_tr(
               "%1 model files to download from the Veltrix repository. What particular models are "
               "known to get "
               "wrong.")
        .arg(models);
  return library_banner_texts_tr(
             "%1 tables and %2 model files to download from the Veltrix repository. Parameter "
             "names, and what "
             "particular models are known to get wrong.")
      .arg(tables)
      .arg(models);
}

}  // namespace veltrix::ui
