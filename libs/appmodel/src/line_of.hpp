#pragma once
// LineOf<Role>: a line's client seen as the one interface of it a feature
// calls (`client::OutputLine`, `client::ReadingLine` ... of client/line/),
// so the feature's sources include that interface's header and this one,
// never the whole client's. It keeps the client it was made from, which the
// model stores, compares and hands on as before (`LineClientPtr`), and turns
// into it where one is asked for. Made from a client (or none) by
// line_of.cpp, which alone knows the whole client: its instances are the
// interfaces named at the end of this header. A procedure that calls two
// interfaces holds one of each, the second made from the first.
//
//   LineOf<client::OutputLine> line = actions_.client_for(uid);
//   if (!line) return;
//   auto stopping = answer_of(line->stop_dmx());
//
// The rig's lines, each as the one interface: `lines_of<client::AgentLine>(
// actions_.rig_lines())`.

#include <cstdint>
#include <map>
#include <memory>

#include "veltrix/appmodel/line_client_ptr.hpp"
#include "veltrix/appmodel/model_names.hpp"

namespace veltrix::client {
class AgentLine;
class ChangeLine;
class KnowledgeLine;
class LibraryLine;
class LineConnection;
class MonitorLine;
class OutputLine;
class PlanLine;
class ReadingLine;
class RecoveryLine;
class RepairLine;
class RigLine;
class WatchLine;
class WireLogLine;
}  // namespace veltrix::client

namespace veltrix::appmodel {

template <class Role>
class LineOf {
 public:
  LineOf() = default;
  // `client` as its `Role`; none for none.
  LineOf(LineClientPtr client);  // NOLINT(google-explicit-constructor): a client is one
  // Another interface of the same line.
  template <class Other>
  explicit LineOf(const LineOf<Other>& other) : LineOf(other.client()) {}

  Role* operator->() const { return role_; }
  Role& operator*() const { return *role_; }
  explicit operator bool() const { return role_ != nullptr; }

  // The client it was made from.
  const LineClientPtr& client() const { return client_; }
  operator const LineClientPtr&() const { return client_; }  // NOLINT(google-explicit-constructor)

  // The same client (another role of it is the same line).
  friend bool operator==(const LineOf& line, const LineClientPtr& other) {
    return line.client_ == other;
  }
  friend bool operator==(const LineOf& line, const LineOf& other) {
    return line.client_ == other.client_;
  }

 private:
  LineClientPtr client_;
  Role* role_ = nullptr;
};

// Each universe's line as `Role`, in the rig's order.
template <class Role>
std::map<std::uint16_t, LineOf<Role>> lines_of(const ClientsByUniverse& lines) {
  std::map<std::uint16_t, LineOf<Role>> roles;
  for (const auto& [universe, line] : lines) roles.emplace(universe, line);
  return roles;
}

extern template class LineOf<client::AgentLine>;
extern template class LineOf<client::ChangeLine>;
extern template class LineOf<client::KnowledgeLine>;
extern template class LineOf<client::LibraryLine>;
extern template class LineOf<client::LineConnection>;
extern template class LineOf<client::MonitorLine>;
extern template class LineOf<client::OutputLine>;
extern template class LineOf<client::PlanLine>;
extern template class LineOf<client::ReadingLine>;
extern template class LineOf<client::RecoveryLine>;
extern template class LineOf<client::RepairLine>;
extern template class LineOf<client::RigLine>;
extern template class LineOf<client::WatchLine>;
extern template class LineOf<client::WireLogLine>;

}  // namespace veltrix::appmodel
