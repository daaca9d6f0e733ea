#include "veltrix/client/tasks/monitor_event.hpp"

#include <bit>
#include <functional>
#include <string_view>
#include <variant>

#include "veltrix/tasks/monitor/session_summary.hpp"

namespace veltrix::client {

namespace monitor = tasks::monitor;

namespace {

// FNV-1a over the fields, each fed with its length or kind in front so that
// neighbouring fields cannot run into each other.
class Hash {
 public:
  void bytes(std::string_view data) {
    number(data.size());
    for (const unsigned char c : data) {
      value_ ^= c;
      value_ *= 0x100000001B3ULL;
    }
  }
  void number(std::uint64_t n) {
    for (int i = 0; i < 8; ++i) {
      value_ ^= (n >> (8 * i)) & 0xFF;
      value_ *= 0x100000001B3ULL;
    }
  }
  // Equal arguments hash alike: a float by its bit pattern, as they compare.
  void args(const text::Args& args) {
    number(args.size());
    for (const auto& [name, arg] : args) {
      bytes(name);
      number(static_cast<std::uint64_t>(arg.kind()));
      if (arg.is_int()) number(static_cast<std::uint64_t>(arg.as_int()));
      else if (arg.is_float()) number(std::bit_cast<std::uint64_t>(arg.as_float()));
      else bytes(arg.as_text());
    }
  }
  void event(const veltrix::tasks::poll::Event& event) {
    number(event.at_ms);
    // The change by its kind and its facts as its message words them.
    number(event.delta.index());
    const auto said = event.delta.message();
    bytes(said.id());
    args(said.args());
    if (const auto* entry = status_entry(event)) bytes(entry->text);
    bytes(event.id);
    args(event.args);
    bytes(event.text);
  }
  std::uint64_t value() const { return value_; }

 private:
  std::uint64_t value_ = 0xCBF29CE484222325ULL;
};

}  // namespace

std::uint64_t id(const veltrix::tasks::poll::Event& event) {
  Hash hash;
  hash.event(event);
  return hash.value();
}

std::uint64_t id(const veltrix::tasks::poll::LineEvent& event) {
  Hash hash;
  hash.bytes(event.uid.to_string());
  hash.event(event.event);
  return hash.value();
}

findings::assess::Severity severity(const veltrix::tasks::poll::Event& event) { return monitor::severity_of(event.delta); }
findings::assess::Severity severity(const veltrix::tasks::poll::LineEvent& event) { return severity(event.event); }

text::Message message(const veltrix::tasks::poll::Event& event) {
  return text::Message(event.id, event.args);
}

const findings::snapshot::StatusEntry* status_entry(const veltrix::tasks::poll::Event& event) {
  const veltrix::tasks::poll::DeltaKinds& kinds = event.delta;
  if (const auto* appeared = std::get_if<veltrix::tasks::poll::StatusAppeared>(&kinds)) return &appeared->entry;
  if (const auto* cleared = std::get_if<veltrix::tasks::poll::StatusCleared>(&kinds)) return &cleared->entry;
  return nullptr;
}

}  // namespace veltrix::client
