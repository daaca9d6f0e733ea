#pragma once
// The process-wide logging facade: records of a level, a target and a message
// go to the one registered logger. Nothing is written until a program
// registers one (the diagnostics component's application log does).
//
//   if (core::log::enabled(core::log::Level::Info)) core::log::info("veltrix::artnet", text);
//
// Records above the maximum level are dropped before anything is formed;
// callers that build an expensive message ask `enabled(level)` first.
// Threads: every function may be called from any thread.

#include <string_view>

namespace veltrix::core::log {

// Most severe first; a record is kept when its level is at or below the maximum.
enum class Level : unsigned char { Off = 0, Error = 1, Warn = 2, Info = 3, Debug = 4, Trace = 5 };

// "ERROR", "WARN", "INFO", "DEBUG", "TRACE" ("OFF" for Off).
std::string_view name(Level level);

class Logger {
 public:
  virtual ~Logger() = default;
  // Whether a record of this level and target would be written.
  virtual bool enabled(Level level, std::string_view target) const = 0;
  virtual void log(Level level, std::string_view target, std::string_view message) = 0;
  virtual void flush() = 0;
};

// Registers `logger` (which must live until the process ends) as the one
// logger; false, changing nothing, when one is registered already.
bool set_logger(Logger& logger);
// The registered logger, or null.
Logger* logger();

void set_max_level(Level level);
Level max_level();
// Whether a record of this level passes the maximum and a logger is registered.
bool enabled(Level level);

// Sends one record to the logger when the level passes the maximum and the
// logger takes records of this level and target.
void write(Level level, std::string_view target, std::string_view message);
inline void error(std::string_view target, std::string_view message) { write(Level::Error, target, message); }
inline void warn(std::string_view target, std::string_view message) { write(Level::Warn, target, message); }
inline void info(std::string_view target, std::string_view message) { write(Level::Info, target, message); }
inline void debug(std::string_view target, std::string_view message) { write(Level::Debug, target, message); }

}  // namespace veltrix::core::log
