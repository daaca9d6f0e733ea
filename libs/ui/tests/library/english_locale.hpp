#pragma once
// US English as the application's locale for one test, put back after it.

#include <QtCore/QLocale>

namespace veltrix::ui {

struct EnglishLocale {
  QLocale saved;
  EnglishLocale() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
  ~EnglishLocale() { QLocale::setDefault(saved); }
};

}  // namespace veltrix::ui
