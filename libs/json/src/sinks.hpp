/*
 * Declares two final sinks that receive the same events: one appends JSON text to a string it does
 * not own, the other builds a tree that take hands over. Their state is a stack of the containers
 * still open, pushed by the begin calls and popped by the end calls.
 */
#pragma once
// The two sinks: JSON text and an in-memory nlohmann::json.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "veltrix/json/sink.hpp"

namespace veltrix::json::detail {

class TextSink final : public Sink {
 public:
  TextSink(std::string& out, Layout layout) : out_(out), pretty_(layout == Layout::Pretty) {}
  void begin_object() override { open('{'); }
  void key(std::string_view name) override;
  void end_object() override { close('}'); }
  void begin_array() override { open('['); }
  void end_array() override { close(']'); }
  void null() override;
  void boolean(bool b) override;
  void integer(std::int64_t n) override;
  void unsigned_integer(std::uint64_t n) override;
  void integer128(__int128 n) override;
  void number(double x) override;
  void number(float x) override;
  void string(std::string_view text) override;

 private:
  struct Level {
    bool array;
    // Values or members written so far at this level; above zero, the next one needs a comma.
    std::size_t count;
  };
  void before_value();
  void newline_indent();
  void open(char c);
  void close(char c);

  // Held by reference and only appended to, so the string must outlive the sink and keeps what it
  // held before.
  std::string& out_;
  bool pretty_;
  // Set by key and cleared by the value that follows it.
  bool after_key_ = false;
  std::vector<Level> levels_;
};

class ValueSink final : public Sink {
 public:
  void begin_object() override { open(nlohmann::json::object()); }
  void key(std::string_view name) override;
  void end_object() override { stack_.pop_back(); }
  void begin_array() override { open(nlohmann::json::array()); }
  void end_array() override { stack_.pop_back(); }
  void null() override { put(nullptr); }
  void boolean(bool b) override { put(b); }
  void integer(std::int64_t n) override { put(n); }
  void unsigned_integer(std::uint64_t n) override { put(n); }
  void integer128(__int128 n) override;
  void number(double x) override;
  void number(float x) override;
  void string(std::string_view text) override;
  // For use once the outermost container is closed, since the stack points into root_, which this
  // moves from.
  nlohmann::json take() { return std::move(root_); }
  // A value that has no faithful JSON form; to_value_checked fails with
  // the first message.
  void refuse(std::string_view message) {
    // An empty string stands for no refusal, so later messages leave the first one in place.
    if (refusal_.empty()) refusal_ = message;
  }
  // The first refusal, "number out of range" for a 128-bit integer beyond
  // the 64-bit ranges; empty when none.
  const std::string& refusal() const { return refusal_; }

 private:
  nlohmann::json* put(nlohmann::json v);
  // The container is attached to its parent first and then filled through its address, which
  // leaves the end calls nothing to do but pop.
  void open(nlohmann::json v) { stack_.push_back(put(std::move(v))); }

  nlohmann::json root_;
  std::vector<nlohmann::json*> stack_;
  // One key serves all depths: a nested container's slot is settled when it opens, so inner keys
  // may overwrite this.
  std::string key_;
  std::string refusal_;
};

std::string int128_text(__int128 n);

}  // namespace veltrix::json::detail
