#pragma once
// Settings: the five settings a line works with (manufacturer parameter
// tables, locale, captures store, GDTF folder, model-file folder). A session
// on its own has its own; a rig hands one Settings to all its lines, so a
// locale or folder set on one line is set on all.
//
// Each slot is copy-out: a reader takes a shared pointer to the value under a
// short lock and lets the lock go at once; a writer swaps in a new value. No
// slot lock is ever held while another lock is taken, so lines of one rig
// running in parallel cannot deadlock over them in whatever order they read.
//
//   auto locale = settings->locale.get();      // shared_ptr<const Locale>
//   settings->locale.set(*Locale::parse("de"));

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>

#include "veltrix/stores/captures/captures.hpp"
#include "veltrix/findings/manufacturer_pids/manufacturer_pids.hpp"
#include "veltrix/text/locale.hpp"

namespace veltrix::session {

template <class T>
class Slot {
 public:
  explicit Slot(T value = T{}) : value_(std::make_shared<const T>(std::move(value))) {}
  Slot(const Slot&) = delete;
  Slot& operator=(const Slot&) = delete;

  std::shared_ptr<const T> get() const {
    std::lock_guard held(lock_);
    return value_;
  }
  void set(T value) { put(std::make_shared<const T>(std::move(value))); }
  void put(std::shared_ptr<const T> value) {
    std::lock_guard held(lock_);
    value_.swap(value);
  }  // the old value goes after the lock

 private:
  mutable std::mutex lock_;
  std::shared_ptr<const T> value_;
};

struct Settings {
  Slot<findings::manufacturer_pids::ManufacturerPids> manufacturer_pids;
  Slot<text::Locale> locale;
  Slot<std::optional<stores::captures::Captures>> captures;
  Slot<std::optional<std::filesystem::path>> gdtf_dir;
  Slot<std::optional<std::filesystem::path>> profiles_dir;
  // Held by whoever loads tables, from the copy it starts from until the
  // new set is in place, so two loads never lose each other's tables.
  std::mutex manufacturer_pids_loading;

  // A new line's settings: the user's captures store (its "simulator"
  // folder for a simulated line; none without a data folder), no tables,
  // "en", default GDTF and model-file folders.
  static std::shared_ptr<Settings> fresh(bool simulated);
};

}  // namespace veltrix::session
