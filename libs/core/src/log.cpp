/*
 * Holds the one logger and the maximum level in two atomics, so no function here takes a lock. A
 * record passes the level check first, then the logger's own check.
 */
#include "veltrix/core/log.hpp"

#include <atomic>

namespace veltrix::core::log {
namespace {

std::atomic<Logger*> g_logger{nullptr};
std::atomic<Level> g_max{Level::Off};

}  // namespace

std::string_view name(Level level) {
  switch (level) {
    case Level::Error: return "ERROR";
    case Level::Warn: return "WARN";
    case Level::Info: return "INFO";
    case Level::Debug: return "DEBUG";
    case Level::Trace: return "TRACE";
    case Level::Off: break;
  }
  return "OFF";
}

bool set_logger(Logger& logger) {
  Logger* expected = nullptr;
  // The exchange succeeds only from null, so the first registration stays; release order publishes
  // the logger's contents to threads that load the pointer with acquire.
  return g_logger.compare_exchange_strong(expected, &logger, std::memory_order_acq_rel);
}

Logger* logger() { return g_logger.load(std::memory_order_acquire); }

void set_max_level(Level level) { g_max.store(level, std::memory_order_relaxed); }
Level max_level() { return g_max.load(std::memory_order_relaxed); }

bool enabled(Level level) {
  return level != Level::Off && level <= max_level() && logger() != nullptr;
}

void write(Level level, std::string_view target, std::string_view message) {
  // Off is 0 and would pass any maximum, so it is refused by name.
  if (level == Level::Off || level > max_level()) return;
  Logger* l = logger();
  if (l != nullptr && l->enabled(level, target)) l->log(level, target, message);
}

}  // namespace veltrix::core::log
