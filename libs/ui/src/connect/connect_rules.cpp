// Connect rules: kinds, typed universes, the Connect button and the rig's universes.

#include "veltrix/ui/connect/connect_rules.hpp"

#include <charconv>

#include <QtCore/QCoreApplication>

namespace veltrix::ui {

// Turns what is typed, ticked or stored for the Connect dialog into values that a connection
// takes. Typed universes are split and parsed first, and the result then goes both to the check
// behind the Connect button and to the merge that gives the rig's list. Nothing is kept between
// calls, so the functions can run again at each keystroke. Text that can't be read is skipped or
// given back as nullopt, without an error.
std::string_view raw_value(ConnectKind kind) { return kind == ConnectKind::Widget ? "widget" : "artnet"; }

std::optional<ConnectKind> connect_kind(std::string_view raw) {
  for (ConnectKind kind : kConnectKinds)
    if (raw_value(kind) == raw) return kind;
  return std::nullopt;
}

QString picker_label(ConnectKind kind) {
  return kind == ConnectKind::Widget ? QCoreApplication::translate("ConnectView", "USB Widget")
                                     : QCoreApplication::translate("ConnectView", "Art-Net Rig");
}

namespace {

// Takes one optional sign and then ASCII digits only: "+7" gives 7, while "-", "1.5" and a number
// beyond 64 bits give nullopt.
std::optional<std::int64_t> whole_number(std::string_view piece) {
  bool negative = false;
  if (!piece.empty() && (piece.front() == '+' || piece.front() == '-')) {
    negative = piece.front() == '-';
    piece.remove_prefix(1);
  }
  if (piece.empty()) return std::nullopt;
  for (char c : piece)
    if (c < '0' || c > '9') return std::nullopt;
  // Read with the sign so that the most negative 64-bit number still fits.
  std::string text = (negative ? "-" : "") + std::string(piece);
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::vector<std::int64_t> other_universes(std::string_view typed) {
  std::vector<std::int64_t> numbers;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= typed.size(); ++i) {
    // The extra pass at i == size() works as a closing separator, so the last number is taken too:
    // "5, x,6" gives 5 and 6.
    if (i < typed.size() && typed[i] != ',' && typed[i] != ' ') continue;
    if (i > start)
      if (auto number = whole_number(typed.substr(start, i - start))) numbers.push_back(*number);
    start = i + 1;
  }
  return numbers;
}

bool can_connect(ConnectKind kind, const std::set<std::int64_t>& chosen, const std::vector<std::int64_t>& others,
                 bool port_selected) {
  if (kind == ConnectKind::Artnet) return !chosen.empty() || !others.empty();
  return port_selected;
}

std::vector<std::int64_t> rig_universes(const std::set<std::int64_t>& chosen, const std::set<std::int64_t>& offered,
                                        const std::vector<std::int64_t>& others) {
  // With 1 and 2 offered, both ticked and none typed, no universe is named. Ticking only 1 and
  // typing "5, 1" gives {1, 5}, sorted and without repeats.
  if (chosen == offered && others.empty()) return {};
  std::set<std::int64_t> all = chosen;
  all.insert(others.begin(), others.end());
  return {all.begin(), all.end()};
}

std::optional<std::string> node_address(std::string_view typed) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!typed.empty() && blank(typed.front())) typed.remove_prefix(1);
  while (!typed.empty() && blank(typed.back())) typed.remove_suffix(1);
  if (typed.empty()) return std::nullopt;
  return std::string(typed);
}

}  // namespace veltrix::ui
