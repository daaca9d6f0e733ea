/*
 * Opens a rig, a set of Art-Net universes with a Session for each, and runs work across its lines
 * in parallel. A call settles a RigTarget (network, destination, wait), polls it, lets
 * artnet::select choose among the ports that answered, then opens a transport and a Session for
 * each chosen port. The two networks sit in weak slots shared by the process, while the simulated
 * node is held strongly until stop_simulated_node. Parallel work goes through each_line, which
 * starts threads in batches. The rig and its lines share one Settings object, so a new locale or
 * captures folder reaches them all.
 */
#include "veltrix/session/rig.hpp"

#include <arpa/inet.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "veltrix/artnet/sim/own_loopback.hpp"
#include "veltrix/artnet/sim/sim_node.hpp"
#include "veltrix/artnet/sim/sim_rig.hpp"
#include "veltrix/artnet/transport.hpp"
#include "veltrix/core/log.hpp"
#include "veltrix/findings/line/line_finding.hpp"
#include "veltrix/tasks/roster/roster.hpp"
#include "veltrix/text/sentence.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/json/record.hpp"
#include "veltrix/mcp/line/rig_line.hpp"
#include "veltrix/rdm/sim/sim_responder.hpp"
#include "veltrix/session/app_line.hpp"
#include "veltrix/session/background_work.hpp"
#include "veltrix/session/error.hpp"

namespace veltrix::session {

namespace {

namespace text = veltrix::text;

constexpr std::uint16_t kArtNetPort = 6454;
// The most lines each_line works on at once, and so the most threads it has running at a time.
constexpr std::size_t kBatch = 64;
constexpr std::uint32_t kControllerDevice = 1;
constexpr std::uint16_t kControllerManufacturer = 0x7FF0;

std::mutex network_lock;
// Weak, so the slot itself keeps no network alive: callers at the same time share one, and once
// the last holder lets go the next caller binds again.
std::weak_ptr<artnet::Network> network_slot;
std::mutex sim_network_lock;
std::weak_ptr<artnet::Network> sim_network_slot;
std::mutex sim_node_lock;
// Strong, unlike the network slots: the node keeps running between calls with no one else holding
// it, until stop_simulated_node empties the slot.
std::shared_ptr<artnet::sim::SimNode> sim_node_slot;

// The range from tab to carriage return is codes 9 to 13, so it takes in newline, vertical tab and
// form feed. Unlike std::isspace, the answer does not depend on the C locale.
bool is_space(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string trim(const std::string& text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && is_space(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && is_space(static_cast<unsigned char>(text[end - 1]))) --end;
  return text.substr(begin, end - begin);
}

// Takes numeric addresses only, IPv4 first and then IPv6. inet_pton looks up no names, so a host
// name gives nullopt, as does an address with a port after it.
std::optional<rdm::NodeAddress> parse_ip(const std::string& text, std::uint16_t port) {
  std::array<std::uint8_t, 4> v4{};
  if (inet_pton(AF_INET, text.c_str(), v4.data()) == 1) return rdm::NodeAddress::v4(v4, port);
  std::array<std::uint8_t, 16> v6{};
  if (inet_pton(AF_INET6, text.c_str(), v6.data()) == 1) return rdm::NodeAddress::v6(v6, port);
  return std::nullopt;
}

// The lock is held through the bind, so two callers arriving together get one network rather than
// binding the same address twice. A failed bind throws with the slot unchanged, and the next call
// tries again.
std::shared_ptr<artnet::Network> sim_network() {
  std::lock_guard held(sim_network_lock);
  if (auto live = sim_network_slot.lock()) return live;
  // The simulated node and the socket that speaks to it share the process's
  // own loopback address: no other program's node or controller is on it.
  auto bound = artnet::Network::bind(artnet::sim::own_loopback());
  if (!bound) throw Error::failed("opening the network to the simulated node: " + bound.error().message());
  sim_network_slot = *bound;
  return *bound;
}

// For end-to-end tests of a moment inside the simulated node's start: when
// VELTRIX_TEST_HOLD_SIM_DISCOVERY names a file, the node's discovery of its
// ports, once begun, says so on standard error and holds until that file
// exists or the program's background work ends. Otherwise the start stops
// when background work ends.
std::function<bool()> sim_discovery_stop() {
  const char* gate = std::getenv("VELTRIX_TEST_HOLD_SIM_DISCOVERY");
  // An empty value counts as unset. The plain check is then the stop condition, with no holding.
  if (gate == nullptr || *gate == '\0') return background_work_ended;
  // The flag is behind a shared_ptr because std::function may be copied: all copies see the same
  // flag, so the hold happens once however often the condition is asked.
  return [gate = std::string(gate), held = std::make_shared<bool>(false)] {
    if (!*held) {
      *held = true;
      std::fprintf(stderr, "veltrix: the simulated node's discovery is held, as asked\n");
      // Looks for the file every 20 milliseconds. The second condition lets a program that is
      // ending get out even if the file never appears.
      while (::access(gate.c_str(), F_OK) != 0 && !background_work_ended())
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return background_work_ended();
  };
}

// Starts the node on the first call and afterwards only returns its address, so the environment is
// read again only once the node has been stopped. The lock is held through the whole start, which
// makes a second caller wait for the same node. Any failure throws before the slot is filled,
// leaving the next call free to try again.
rdm::NodeAddress sim_node_address() {
  std::lock_guard held(sim_node_lock);
  if (!sim_node_slot) {
    auto bench = rdm::sim::bench_from_env();
    if (!bench) throw Error::failed("starting the simulated node: " + bench.error().message());
    auto ports = artnet::sim::rig_from_env(std::move(*bench));
    if (!ports) throw Error::failed("starting the simulated node: " + ports.error());
    auto wait = artnet::sim::rig_wait_from_env();
    if (!wait) throw Error::failed("starting the simulated node: " + wait.error());
    // A program ending while the node discovers its ports stops the start.
    artnet::sim::SimNodeOptions options;
    // The start asks this condition whether to give up. The condition must not take sim_node_lock,
    // which this thread holds until the start returns.
    options.stop = sim_discovery_stop();
    options.rdm_delay = *wait;
    auto node = artnet::sim::SimNode::start(artnet::sim::own_loopback(), std::move(*ports), std::move(options));
    if (!node) throw Error::failed("starting the simulated node: " + node.error().message());
    sim_node_slot = std::make_shared<artnet::sim::SimNode>(std::move(*node));
  }
  return sim_node_slot->addr();
}

}  // namespace

void stop_simulated_node() {
  std::shared_ptr<artnet::sim::SimNode> node;
  {
    std::lock_guard held(sim_node_lock);
    // Moving the pointer out empties the slot under the lock, so a second stop finds nothing to do
    // and the joining below holds up nobody who needs the lock.
    node = std::move(sim_node_slot);
  }
  node.reset();  // joins its threads, outside the lock
}

namespace {

// The universes asked for; the first above 32767 fails the call.
std::vector<rdm::PortAddress> universes_of(const std::vector<std::uint16_t>& universes) {
  std::vector<rdm::PortAddress> wanted;
  wanted.reserve(universes.size());
  for (std::uint16_t universe : universes) {
    // The parameter type reaches 65535 but a Port-Address has 15 bits: 32767 passes, 32768 throws.
    // An empty list gives an empty result, which Rig::open reads as every universe that can be
    // had.
    auto port_address = rdm::PortAddress::from_value(universe);
    if (!port_address) {
      throw Error::failed(std::to_string(universe) + " is not a universe: Art-Net's run 0 to 32767");
    }
    wanted.push_back(*port_address);
  }
  return wanted;
}

// Gives both spellings of a universe. For 291, which is 1 * 256 + 2 * 16 + 3, the text is "291
// (1:2:3)".
std::string net_text(rdm::PortAddress universe) {
  return std::to_string(universe.value()) + " (" + universe.to_string() + ")";
}

}  // namespace

// The pointer argument is never read; its type alone picks the overload. The record is built on
// the first call and kept for the life of the program, so the returned reference stays valid. The
// entry's roster and unresolved members are not fields here, so they do not reach the JSON.
const json::Codec& json_codec(const UniverseDiscovery*) {
  using T = UniverseDiscovery;
  static const auto record =
      json::Record<T>("UniverseDiscovery", "One line of a rig discovery.")
          .field("universe", &T::universe, "The line's Port-Address number.")
          .field("port_address", &T::port_address, "The Port-Address as net:sub-net:universe.")
          .field("node", &T::node, "The line's place.")
          .field("uids", &T::uids, "The units found, in discovery order; empty when the line failed.")
          .field("error", &T::error, "Why the line's discovery failed.")
          .omit_when_none();
  return record;
}

// Written in the same way as the codec above, with the findings across universes ahead of the
// entries for each line.
const json::Codec& json_codec(const RigDiscovery*) {
  using T = RigDiscovery;
  static const auto record = json::Record<T>("RigDiscovery", "Discovery on every line of a rig.")
                                 .field("across", &T::across, "Findings across the rig's universes.")
                                 .field("universes", &T::universes, "One entry per line, in line order.");
  return record;
}

const json::Codec& json_codec(const UniverseRow*) {
  using T = UniverseRow;
  static const auto record =
      json::Record<T>("UniverseRow", "One port an Art-Net poll found.")
          .field("universe", &T::universe, "The port's Port-Address number.")
          .field("port_address", &T::port_address, "The Port-Address as net:sub-net:universe.")
          .field("node", &T::node, "The node's socket address.")
          .field("name", &T::name, "The node's name as it reported it.")
          .field("port", &T::port, "The node's port number.")
          .field("rdm", &T::rdm, "RDM switched on, off, or not reported.")
          .field("place", &T::place, "Where the port is, in words.");
  return record;
}

// Hands the error back instead of throwing, for callers that want to deal with a busy port
// themselves; shared_network is the throwing form. The lock covers both the look at the slot and
// the bind, so the port is bound once.
Result<std::shared_ptr<artnet::Network>, artnet::ArtNetError> bind_shared_network() {
  std::lock_guard held(network_lock);
  if (auto live = network_slot.lock()) return live;
  auto bound = artnet::Network::bind_default();
  if (!bound) return std::move(bound).error();
  // Only a weak reference is stored, so the returned pointer is what keeps the port open.
  network_slot = *bound;
  return *bound;
}

std::shared_ptr<artnet::Network> shared_network() {
  auto bound = bind_shared_network();
  if (!bound) {
    throw Error::failed("could not open the Art-Net port 6454 (" + bound.error().message() +
                        "): is a console or visualizer on this Mac holding it?");
  }
  return std::move(*bound);
}

RigTarget RigTarget::make(const std::optional<std::string>& address, bool simulated) {
  RigTarget target;
  if (simulated) {
    target.destination = sim_node_address();  // the node lock is let go before the network's
    target.network = sim_network();
    target.wait = std::chrono::seconds(2);
    target.simulated = true;
    return target;
  }
  std::optional<rdm::NodeAddress> node;
  if (address) {
    const std::string trimmed = trim(*address);
    if (!trimmed.empty()) {
      // The typed text carries no port, so the Art-Net port is always the one used.
      node = parse_ip(trimmed, kArtNetPort);
      if (!node) {
        // Thrown before shared_network is called, so a mistyped address is reported as such even
        // when the port could not have been bound. Writing the text as JSON quotes it and escapes
        // odd characters.
        throw Error::failed(json::write(nlohmann::json(trimmed)) +
                            " is not a node's address: give one as 2.0.0.10, or a broadcast as 2.255.255.255");
      }
    }
  }
  target.network = shared_network();
  target.destination = node ? *node : rdm::NodeAddress::v4({255, 255, 255, 255}, kArtNetPort);
  target.node = node;
  return target;
}

// Blocks while the network collects answers. Only a failure of the poll itself throws here; a poll
// that nobody answers is judged later, by artnet::select.
std::vector<artnet::Found> RigTarget::poll() const {
  auto polled = simulated ? network->poll_node(destination, wait) : network->poll(destination, wait);
  if (!polled) throw Error::failed("polling " + destination.to_string() + ": " + polled.error().message());
  return artnet::found(*polled);
}

std::shared_ptr<Rig> Rig::artnet(const std::optional<std::string>& address,
                                 const std::vector<std::uint16_t>& universes) {
  // Called only for its exception. The converted list is dropped, and open converts the numbers
  // again.
  universes_of(universes);  // a bad universe fails before the port is bound
  return open(RigTarget::make(address, false), universes);
}

std::shared_ptr<Rig> Rig::simulated(const std::vector<std::uint16_t>& universes) {
  universes_of(universes);
  return open(RigTarget::make(std::nullopt, true), universes);
}

// The shared path of both kinds of rig: poll, select, word the notices, open the lines. Any
// failure throws, and the lines opened up to then are let go with the local vector, so a caller
// gets a whole rig or none.
std::shared_ptr<Rig> Rig::open(const RigTarget& target, const std::vector<std::uint16_t>& universes) {
  const std::vector<rdm::PortAddress> wanted = universes_of(universes);
  const std::vector<artnet::Found> found = target.poll();
  // With no universes named, the second argument is true and asks for all that answered. The node
  // is passed too, because a named universe that did not answer can still be asked for at a known
  // address.
  auto selection = artnet::select(found, wanted.empty(), wanted, target.node);
  if (!selection) {
    const artnet::SelectError& e = selection.error();
    switch (e.kind) {
      case artnet::SelectError::Kind::NoUniverse:
        throw Error::failed("no node answered the poll for universe " + net_text(e.universe) +
                            "; give the node's address to ask it directly");
      case artnet::SelectError::Kind::NothingAnswered:
        throw Error::failed(
            "no node answered with a universe to read: check the cable, and that this Mac has an address in "
            "the nodes' subnet");
      case artnet::SelectError::Kind::RdmOffEverywhere: {
        std::string places;
        // Joins the places with "; " between them and none at the front, as in "A; B".
        for (const artnet::Found& port : e.rdm_off) places += (places.empty() ? "" : "; ") + port.place();
        throw Error::failed("RDM is switched off on every port that answered (" + places +
                            "): switch it on in the node's own configuration");
      }
      case artnet::SelectError::Kind::TooManyNamed:
        throw Error::failed(std::to_string(e.count) + " universes named; a rig opens at most " +
                            std::to_string(artnet::kMaxRigLines));
    }
  }
  // What was left out or assumed is kept as messages, not finished text, so that notice_sentences
  // can word it in whatever locale is set later.
  std::vector<text::Message> notices;
  for (const artnet::Found& port : selection->rdm_off) {
    notices.push_back(text::Message("rig-rdm-off").arg("universe", port.universe.value()).arg("place", port.place()));
  }
  for (const artnet::Found& port : selection->doubled) {
    notices.push_back(
        text::Message("rig-duplicate").arg("universe", port.universe.value()).arg("from", port.address.to_string()));
  }
  if (!selection->beyond_cap.empty()) {
    // The list is not empty here, so min_element returns a real element. It finds the lowest
    // universe without relying on the order of the list.
    const auto lowest = std::min_element(selection->beyond_cap.begin(), selection->beyond_cap.end(),
                                         [](const auto& a, const auto& b) { return a.universe < b.universe; });
    notices.push_back(text::Message("rig-beyond-cap")
                          .arg("count", static_cast<std::uint64_t>(selection->beyond_cap.size()))
                          .arg("first", lowest->universe.value())
                          .arg("cap", static_cast<std::uint64_t>(artnet::kMaxRigLines)));
  }
  if (target.node) {
    for (rdm::PortAddress universe : selection->asked) {
      notices.push_back(
          text::Message("rig-asked-directly").arg("universe", universe.value()).arg("node", target.node->ip_string()));
    }
  }
  // One object for the whole rig: each Session gets the same pointer and so does the Rig, which is
  // how set_locale on one line changes the others.
  auto settings = Settings::fresh(target.simulated);
  std::vector<std::shared_ptr<Session>> lines;
  lines.reserve(selection->chosen.size());
  for (const artnet::Found& port : selection->chosen) {
    auto transport = target.network->open(port.address, port.universe);
    if (!transport) {
      throw Error::failed("opening universe " + std::to_string(port.universe.value()) + ": " +
                          transport.error().message());
    }
    // True for a universe that was asked for at the typed address without having answered the
    // poll. The address is compared as well, so the line's place is then the bare IP, and in other
    // cases the place the port describes.
    const bool asked = target.node && std::find(selection->asked.begin(), selection->asked.end(), port.universe) !=
                                          selection->asked.end() && port.address.same_ip(*target.node);
    std::string place = asked ? target.node->ip_string() : port.place();
    lines.push_back(Session::on_line(std::move(*transport), kControllerDevice, kControllerManufacturer,
                                     target.simulated, std::nullopt, std::move(place), settings));
  }
  return std::shared_ptr<Rig>(new Rig(std::move(lines), std::move(notices), std::move(settings)));
}

// Runs work once for each line and returns, by line index, whether it threw. Work runs on several
// threads at once, so it must touch only its own line or its own slot of a result. The call
// returns when every line is done.
std::vector<bool> Rig::each_line(const std::function<void(std::size_t, Session&)>& work) const {
  std::vector<bool> failed(lines_.size(), false);
  // Each batch is joined before the next begins. With 150 lines the batches are 0 to 63, 64 to 127
  // and 128 to 149.
  for (std::size_t start = 0; start < lines_.size(); start += kBatch) {
    const std::size_t end = std::min(lines_.size(), start + kBatch);
    // One char for each line rather than vector<bool>, whose elements share bytes: threads writing
    // neighbouring flags there would race. The bits of failed are set only after the joins, by
    // this thread.
    std::vector<char> broke(end - start, 0);
    const auto run = [&](std::size_t i) {
      try {
        work(i, *lines_[i]);
      } catch (...) {
        broke[i - start] = 1;
      }
    };
    // Reserved first, so that no thread is left unjoined by a failed growth.
    std::vector<std::thread> threads;
    threads.reserve(end - start);
    std::vector<std::size_t> unstarted;
    unstarted.reserve(end - start);
    for (std::size_t i = start; i < end; ++i) {
      try {
        std::function<void()> body = [&run, i] { run(i); };
        // A thread_start_, when set, takes the place of std::thread. The body refers to run and
        // broke on this stack frame, which holds because the joins below come before either goes
        // out of scope.
        threads.push_back(thread_start_ ? thread_start_(std::move(body)) : std::thread(std::move(body)));
      } catch (const std::exception& e) {
        // The space was reserved above, so this cannot throw and the line cannot be lost.
        unstarted.push_back(i);
        try {
          // A line without a universe is named by its position counted from 1.
          const std::string universe =
              lines_[i]->universe() ? std::to_string(lines_[i]->universe()->value()) : std::to_string(i + 1);
          core::log::warn("rig", "universe " + universe + ": no thread could be started for its work (" +
                                     e.what() + "); it runs after the others");
        } catch (...) {
          // With no memory left for the sentence the work still runs.
        }
      }
    }
    for (std::thread& thread : threads)
      if (thread.joinable()) thread.join();
    // These run one after another on the calling thread. Lines that got no thread are therefore
    // slower, not skipped.
    for (const std::size_t i : unstarted) run(i);
    for (std::size_t i = start; i < end; ++i) failed[i] = broke[i - start] != 0;
  }
  return failed;
}

std::vector<std::string> Rig::release_line() {
  std::vector<std::vector<std::string>> left(lines_.size());
  // Each line writes only its own element of a vector sized beforehand, so no lock is needed, and
  // the sentences come out in line order whichever line ends first.
  each_line([&](std::size_t i, Session& line) { left[i] = line.release_line(); });
  // The rig's own assistant server stops with its lines; a start after this
  // is refused by the first line, which is released.
  server_.stop();
  std::vector<std::string> all;
  for (auto& texts : left) all.insert(all.end(), texts.begin(), texts.end());
  return all;
}

// The locale is read once, so all the sentences of one call are in the same language.
std::vector<text::Sentence> Rig::notice_sentences() const {
  const auto locale = settings_->locale.get();
  std::vector<text::Sentence> sentences;
  sentences.reserve(notices_.size());
  for (const text::Message& notice : notices_) sentences.emplace_back(notice, *locale);
  return sentences;
}

std::string Rig::notices_json() const { return json::write(notice_sentences()); }

// Discovers on all lines in parallel, then builds the answer on the calling thread in line order.
// One line failing does not fail the call: its entry carries the error, and the findings across
// universes are drawn from the lines that succeeded.
RigDiscovery Rig::discover(bool fresh) {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  // A clock set before 1970 counts below zero, which as an unsigned number would be huge; it
  // becomes 0.
  const std::uint64_t at_unix_ms =
      now.count() < 0 ? 0 : static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
  // Empty means that discovery failed, while a present but empty list means that the line was
  // searched and no unit was found.
  std::vector<std::optional<std::vector<rdm::Uid>>> found(lines_.size());
  std::vector<std::string> errors(lines_.size());
  std::vector<std::vector<findings::assess::UnresolvedUid>> unresolved(lines_.size());
  const std::vector<bool> broke = each_line([&](std::size_t i, Session& line) {
    // Only Error is caught here, because its message can be shown. Anything else goes on to
    // each_line and comes back in broke.
    try {
      found[i] = line.discover_with(fresh);
    } catch (const Error& e) {
      errors[i] = e.message();
      return;
    }
    try {
      unresolved[i] = line.discovery_unresolved();
    } catch (const Error&) {
      // The units found stand; only the unsettled ones go unlisted.
    }
  });
  RigDiscovery result;
  std::vector<tasks::roster::UniverseRoll> rolls;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const rdm::PortAddress universe = lines_[i]->universe().value_or(rdm::PortAddress{});
    UniverseDiscovery entry{.universe = universe.value(), .port_address = universe.to_string(),
                            .node = lines_[i]->node(), .uids = {}, .error = std::nullopt,
                            .roster = std::nullopt, .unresolved = {}};
    // Asked first: a line that broke has no units and no message either, so the next branch would
    // give it an empty error.
    if (broke[i]) {
      entry.error = "discovery panicked";
    } else if (!found[i]) {
      entry.error = errors[i];
    } else {
      entry.uids = *found[i];
      entry.roster = lines_[i]->discovery_roster();
      entry.unresolved = std::move(unresolved[i]);
      // Failed lines are left out, so that their units are not taken as missing from the universe.
      rolls.push_back({.uids = *found[i], .universe = universe});
    }
    result.universes.push_back(std::move(entry));
  }
  // With no line discovered there is nothing to compare, and across stays empty.
  if (!rolls.empty()) {
    const auto store = settings_->captures.get();
    const auto locale = settings_->locale.get();
    // With no captures folder set the store is passed as null.
    result.across = tasks::roster::across_universes(store->has_value() ? &**store : nullptr, rolls,
                                                          at_unix_ms, *locale);
  }
  return result;
}

std::string Rig::discover_json(bool fresh) { return json::write(discover(fresh)); }

// One server stands for the whole rig: the first line starts it in the rig's server_, and the
// callback gives it a RigLine over the app lines of every Session. The callback holds a bare this,
// so the rig must outlive its use.
std::string Rig::mcp_start(const std::optional<std::string>& addr) {
  if (lines_.empty()) throw Error::failed("this rig has no universes open");
  return lines_.front()->serve(server_, addr, [this] {
    std::vector<mcp::line::SharedLine> apps;
    apps.reserve(lines_.size());
    for (const auto& line : lines_) apps.push_back(line->app_line());
    return std::make_shared<mcp::line::RigLine>(std::move(apps));
  });
}

void Rig::mcp_stop() {
  // Drives are cancelled on every line before the server is stopped, since the server works for
  // all the lines and not just the first.
  for (const auto& line : lines_) line->cancel_agent_drive();
  server_.stop();
}

std::string Rig::mcp_new_remote_password() {
  if (lines_.empty()) throw Error::failed("this rig has no universes open");
  return lines_.front()->new_remote_password(server_);
}

std::vector<UniverseRow> artnet_universes(const std::optional<std::string>& address, bool simulated) {
  std::vector<artnet::Found> found;
  {
    // The inner scope drops the target, and with it this call's share in the network, before the
    // rows are built. No Session is opened.
    const RigTarget target = RigTarget::make(address, simulated);
    found = target.poll();
  }
  std::vector<UniverseRow> rows;
  rows.reserve(found.size());
  for (const artnet::Found& port : found) {
    rows.push_back({.universe = port.universe.value(), .port_address = port.universe.to_string(),
                    .node = port.address.to_string(), .name = port.name, .port = port.port, .rdm = port.rdm,
                    .place = port.place()});
  }
  return rows;
}

std::string artnet_universes_json(const std::optional<std::string>& address, bool simulated) {
  return json::write(artnet_universes(address, simulated));
}

}  // namespace veltrix::session
