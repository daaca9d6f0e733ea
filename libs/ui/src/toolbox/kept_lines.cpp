#include "veltrix/ui/toolbox/kept_lines.hpp"

#include <QtCore/QCoreApplication>

namespace veltrix::ui {
namespace {

// A laid-out line holds on to its font engine: the store is emptied while the
// application still stands (its post routines run first as it goes) and is
// itself never destroyed, so nothing is let go after the fonts are.
KeptLines* shared_lines = nullptr;
bool emptied_on_exit = false;

void empty_shared_lines() {
  if (shared_lines) shared_lines->clear();
  emptied_on_exit = false;
}

}  // namespace

KeptLines& KeptLines::shared() {
  if (!shared_lines) shared_lines = new KeptLines;
  if (!emptied_on_exit && QCoreApplication::instance()) {
    qAddPostRoutine(empty_shared_lines);
    emptied_on_exit = true;
  }
  return *shared_lines;
}

const KeptLines::Line* KeptLines::line(const QString& key) const {
  const auto found = lines_.constFind(key);
  return found == lines_.constEnd() ? nullptr : &*found;
}

const KeptLines::Line& KeptLines::keep_line(const QString& key, Line line) {
  if (lines_.size() >= kKept) lines_.clear();
  return *lines_.insert(key, std::move(line));
}

const QSize* KeptLines::size(const QString& key) const {
  const auto found = sizes_.constFind(key);
  return found == sizes_.constEnd() ? nullptr : &*found;
}

void KeptLines::keep_size(const QString& key, QSize size) {
  if (sizes_.size() >= kKept) sizes_.clear();
  sizes_.insert(key, size);
}

void KeptLines::clear() {
  lines_.clear();
  sizes_.clear();
}

}  // namespace veltrix::ui
