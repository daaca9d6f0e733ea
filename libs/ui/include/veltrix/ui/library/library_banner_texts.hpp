#pragma once
// Which parameter library banner the detail column shows, and what the
// update banner says: the offered version against the installed one, and
// how many table and model files the update downloads. Pure.

#include <optional>
#include <string>

#include <QtCore/QString>

#include "veltrix/appmodel/states/pid_library_offer.hpp"

namespace veltrix::ui {

// An offer first (it hides the stale notice), then the stale notice unless
// it was put away with Later.
enum class LibraryBanner { None, Update, Stale };
LibraryBanner library_banner(bool offered, const std::optional<std::string>& stale_text, bool stale_hidden);

// "PID library {available} available." with "(you have {installed})" when
// something is installed.
QString update_headline(const client::PidLibrary::Update& update);
// The tables and model files to download, in one of three wordings.
QString update_detail(const client::PidLibrary::Update& update);

}  // namespace veltrix::ui
