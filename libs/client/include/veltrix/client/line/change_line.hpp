#pragma once
// ChangeLine: the settings of one unit: its label, its DMX address, its
// personality and its counters. One face of LineClient, which says how its
// calls run and fail.

#include <QtCore/QFuture>
#include <cstdint>
#include <string>

#include "veltrix/tasks/edit/edit_report.hpp"
#include "veltrix/tasks/edit/personalities.hpp"

namespace veltrix::client {

class ChangeLine {
 public:
  // --- queued
  virtual QFuture<void> set_device_label(const std::string& uid, const std::string& label) = 0;
  virtual QFuture<tasks::edit::Personalities> personalities(const std::string& uid) = 0;
  virtual QFuture<tasks::edit::EditReport> set_address(const std::string& uid,
                                                       std::int64_t address) = 0;
  virtual QFuture<tasks::edit::EditReport> set_personality(const std::string& uid,
                                                           std::int64_t number) = 0;
  // "device-hours", "lamp-hours", "lamp-strikes" or "power-cycles".
  virtual QFuture<void> set_counter(const std::string& uid, const std::string& counter,
                                    std::int64_t value) = 0;

 protected:
  ChangeLine() = default;
  ~ChangeLine() = default;
};

}  // namespace veltrix::client
