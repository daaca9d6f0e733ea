/*
 * Parses the description.xml of a GDTF into a GdtfProfile: names, RDM IDs with their firmware
 * versions and personalities, and the DMX modes with their footprints. parse_description loads the
 * XML with pugixml and walks it in document order, calling Reader::start and Reader::end; Reader
 * keeps the open mode, version and geometry stack between those calls. Footprints wait for
 * Reader::finish, because they need both a mode's channel offsets and the references collected in
 * GeometryTree, whichever came first in the file. Many missing or malformed values are skipped,
 * while broken XML, a second FixtureType and exceeded caps end the parse with an error.
 */
#include "veltrix/knowledge/gdtf/description.hpp"

#include <pugixml.hpp>

#include <algorithm>
#include <limits>
#include <unordered_map>
#include <vector>

#include "gdtf/ascii_case.hpp"
#include "veltrix/core/utf8.hpp"
#include "veltrix/rdm/pid/text/read_back.hpp"

namespace veltrix::knowledge::gdtf {
namespace {

constexpr std::size_t kMaxModes = 1024;
// Channels, versions, personalities and references are counted over the whole description, not per
// parent; going past a cap fails the parse.
constexpr std::uint64_t kMaxChannels = 65536;
constexpr std::uint64_t kMaxVersions = 1024;
constexpr std::uint64_t kMaxPersonalities = 16384;
constexpr std::uint64_t kMaxReferences = 10000;
constexpr std::size_t kMaxDepth = 64;
constexpr std::size_t kAttributeCap = 256;

std::string_view trim(std::string_view s) { return core::utf8::trim_white_space(s); }

std::optional<std::uint32_t> digits(std::string_view text, unsigned base) {
  if (text.starts_with('+')) text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : text) {
    unsigned d;
    if (c >= '0' && c <= '9')
      d = static_cast<unsigned>(c - '0');
    else if (base == 16 && c >= 'a' && c <= 'f')
      d = static_cast<unsigned>(c - 'a' + 10);
    else if (base == 16 && c >= 'A' && c <= 'F')
      d = static_cast<unsigned>(c - 'A' + 10);
    else
      return std::nullopt;
    if (d >= base) return std::nullopt;
    value = value * base + d;
    if (value > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
  }
  return static_cast<std::uint32_t>(value);
}

// The value of the first attribute whose local name is `name`, trimmed,
// cleaned of layout controls, cut to 256 bytes and trimmed again.
std::optional<std::string> attr(const pugi::xml_node& element, std::string_view name) {
  for (const pugi::xml_attribute& a : element.attributes()) {
    if (local_name(a.name()) != name) continue;
    // Trimmed first so that leading blanks do not use up the 256 bytes, and again below because
    // the cut can leave a blank at the end.
    const std::string cleaned = rdm::pid::text::read_back_prose(trim(a.value()), kAttributeCap);
    return std::string(trim(cleaned));
  }
  return std::nullopt;
}

// attr gives an empty string for a present but blank attribute and none for a missing one; this
// folds the two together.
std::optional<std::string> non_empty(std::optional<std::string> s) {
  if (s && s->empty()) return std::nullopt;
  return s;
}

// Which geometries repeat which, as far as a footprint needs it.
struct GeometryTree {
  std::unordered_map<std::string, std::uint32_t> ids;
  std::vector<std::uint32_t> stack;  // open geometry elements
  std::uint64_t references = 0;
  struct Reading {
    std::uint32_t geometry;
    std::uint32_t largest_offset;
  };
  std::optional<Reading> reading;
  // enclosing geometry -> referenced geometry -> largest DMXOffset
  std::unordered_map<std::uint32_t, std::unordered_map<std::uint32_t, std::uint32_t>> refs;
  int geometries_depth = 0;

  std::uint32_t id(const std::string& name) {
    // The number is the map's size before the insertion, so names get 0, 1, 2 in order of first
    // use, and a known name keeps its number.
    return ids.try_emplace(name, static_cast<std::uint32_t>(ids.size())).first->second;
  }
  std::optional<std::uint32_t> find(const std::string& name) const {
    const auto it = ids.find(name);
    if (it == ids.end()) return std::nullopt;
    return it->second;
  }
  // Files the reference under each open geometry, since a mode may start at any of them. For a
  // reference to Pixel at offset 37 inside Head inside Body, both refs[Body][Pixel] and
  // refs[Head][Pixel] become 37; a repeat keeps the larger offset.
  void end_reference() {
    if (!reading) return;
    for (std::uint32_t enclosing : stack) {
      std::uint32_t& recorded = refs[enclosing].try_emplace(reading->geometry, 0).first->second;
      recorded = std::max(recorded, reading->largest_offset);
    }
    reading.reset();
  }
  void reset_stack() {
    stack.clear();
    reading.reset();
  }
};

struct ModeAccumulator {
  std::string name;
  std::vector<std::pair<std::string, std::uint32_t>> channels;  // geometry, largest offset
  std::optional<std::string> geometry;
  bool other_break = false;

  void channel(const std::optional<std::string>& offset, const std::optional<std::string>& dmx_break,
               const std::optional<std::string>& channel_geometry) {
    // Looked at before the offset, so a channel without an address still marks the mode, and
    // finish then leaves its footprint unset.
    if (dmx_break) {
      const std::string_view b = trim(*dmx_break);
      if (!b.empty() && b != "1" && b != "Overwrite") other_break = true;
    }
    if (!offset) return;
    const std::string_view o = trim(*offset);
    if (o.empty() || equal_ignoring_ascii_case(o, "none")) return;
    std::optional<std::uint32_t> largest;
    std::size_t start = 0;
    while (start <= o.size()) {
      const std::size_t comma = o.find(',', start);
      const std::string_view part =
          trim(o.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
      // Parts that are not numbers are passed over: "5,x,9" gives 9. If none is a number, the
      // channel is not recorded.
      if (const auto v = digits(part, 10)) largest = std::max(largest.value_or(0), *v);
      if (comma == std::string_view::npos) break;
      start = comma + 1;
    }
    if (largest) channels.emplace_back(channel_geometry.value_or(""), *largest);
  }

  GdtfMode finish(const GeometryTree& tree) const {
    std::optional<std::uint32_t> mode_id;
    if (geometry) mode_id = tree.find(*geometry);
    const std::unordered_map<std::uint32_t, std::uint32_t>* under = nullptr;
    if (mode_id) {
      const auto it = tree.refs.find(*mode_id);
      if (it != tree.refs.end()) under = &it->second;
    }
    std::uint64_t width = 0;
    for (const auto& [channel_geometry, offset] : channels) {
      std::uint64_t reach = offset;
      if (under != nullptr) {
        if (const auto id = tree.find(channel_geometry)) {
          // The recorded offset is the largest start address among the repeats, counted from 1, so
          // it adds one less than its value: a channel at 12 on a geometry repeated up to offset
          // 37 reaches 12 + 36 = 48. Recorded offsets are at least 1, so the subtraction cannot
          // wrap.
          const auto it = under->find(*id);
          if (it != under->end())
            reach = std::min<std::uint64_t>(reach + (it->second - 1),
                                            std::numeric_limits<std::uint32_t>::max());
        }
      }
      width = std::max(width, reach);
    }
    GdtfMode mode{name, std::nullopt};
    // No addressed channel, a width over 512 or a channel on another DMX break leaves the
    // footprint empty.
    if (width >= 1 && width <= 512 && !other_break) mode.footprint = static_cast<std::uint16_t>(width);
    return mode;
  }
};

// Fed by parse_description: start for each element, end for those with content, and finish once
// after the last, since it moves the profile out. The file name is kept as a view and must outlive
// the reader's use of it.
class Reader {
 public:
  explicit Reader(std::string_view file) : file_(file) {}

  // One element's start; `empty` when it has no content.
  std::optional<GdtfError> start(const pugi::xml_node& e, bool empty) {
    const std::string_view name = local_name(e.name());
    // Elements ahead of the first FixtureType are ignored; begin_profile sets profile_ and so
    // switches on the rest.
    if (!profile_) {
      if (name == "FixtureType") begin_profile(e);
      return std::nullopt;
    }
    if (name == "FixtureType") return GdtfError::second_fixture_type();
    if (name == "FTRDM" || name == "RDM") {
      const auto m = number(attr(e, "ManufacturerID").value_or(""));
      const auto d = number(attr(e, "DeviceModelID").value_or(""));
      if (m && d && *m < 65536 && *d < 65536) {
        profile_->rdm = GdtfRdm{static_cast<std::uint16_t>(*m), static_cast<std::uint16_t>(*d), {}, false};
        // An empty element gets no end call, so in_rdm_ would otherwise stay set and later
        // versions outside it would be taken in.
        in_rdm_ = !empty;
      }
      return std::nullopt;
    }
    if (name == "SoftwareVersionID" && in_rdm_) {
      const auto v = number(attr(e, "Value").value_or(""));
      if (!v) return std::nullopt;
      if (++versions_ > kMaxVersions) return GdtfError::too_many(kMaxVersions, "firmware versions");
      GdtfSoftwareVersion version{*v, {}};
      if (!empty)
        open_version_ = std::move(version);
      else if (profile_->rdm)
        profile_->rdm->versions.push_back(std::move(version));
      return std::nullopt;
    }
    if (name == "DMXPersonality" && in_rdm_) {
      const auto v = number(attr(e, "Value").value_or(""));
      if (!v || *v > 255 || !open_version_) return std::nullopt;
      if (++personalities_ > kMaxPersonalities)
        return GdtfError::too_many(kMaxPersonalities, "personalities");
      open_version_->personalities.push_back(
          GdtfPersonality{static_cast<std::uint8_t>(*v), attr(e, "DMXMode").value_or("")});
      return std::nullopt;
    }
    if (name == "DMXMode") {
      auto mode_name = attr(e, "Name");
      // A mode without a name is skipped; open_mode_ is not set for it, so its channels are
      // neither recorded nor counted.
      if (!mode_name) return std::nullopt;
      if (finished_.size() + (open_mode_ ? 1 : 0) >= kMaxModes)
        return GdtfError::too_many(kMaxModes, "DMX modes");
      ModeAccumulator mode{std::move(*mode_name), {}, attr(e, "Geometry"), false};
      if (empty)
        finished_.push_back(std::move(mode));
      else
        open_mode_ = std::move(mode);
      return std::nullopt;
    }
    if (name == "DMXChannel") {
      if (!open_mode_) return std::nullopt;
      if (++channels_ > kMaxChannels) return GdtfError::too_many(kMaxChannels, "DMX channels");
      open_mode_->channel(attr(e, "Offset"), attr(e, "DMXBreak"), attr(e, "Geometry"));
      return std::nullopt;
    }
    if (name == "Revision") {
      if (auto text = non_empty(attr(e, "Text"))) last_revision_ = std::move(text);
      return std::nullopt;
    }
    if (name == "Geometries") {
      ++tree_.geometries_depth;
      tree_.reset_stack();
      return std::nullopt;
    }
    const bool in_geometries = tree_.geometries_depth > 0;
    if (name == "GeometryReference" && in_geometries) {
      const auto geometry = attr(e, "Geometry");
      if (!geometry) return std::nullopt;
      if (++tree_.references > kMaxReferences) return GdtfError::too_many_references(kMaxReferences);
      // Starts at 1, the offset of a reference that has no Break and so adds nothing to a
      // channel's reach.
      tree_.reading = GeometryTree::Reading{tree_.id(*geometry), 1};
      if (empty) tree_.end_reference();
      return std::nullopt;
    }
    if (name == "Break" && in_geometries) {
      if (tree_.reading) {
        const std::uint32_t offset = number(attr(e, "DMXOffset").value_or("")).value_or(1);
        tree_.reading->largest_offset = std::max(tree_.reading->largest_offset, offset);
      }
      return std::nullopt;
    }
    if (!empty && in_geometries) {
      if (tree_.stack.size() >= kMaxDepth) return GdtfError::too_deep(kMaxDepth);
      // An unnamed geometry is pushed under the empty name, so that its end call pops this entry
      // and not its parent's. Elements without content are not pushed, having no end call.
      tree_.stack.push_back(tree_.id(attr(e, "Name").value_or("")));
    }
    return std::nullopt;
  }

  // Closes what start opened. Break has an empty branch because start does not push it; falling
  // through to the last branch would pop an enclosing geometry.
  void end(const pugi::xml_node& e) {
    if (!profile_) return;
    const std::string_view name = local_name(e.name());
    const bool in_geometries = tree_.geometries_depth > 0;
    if (name == "FTRDM" || name == "RDM") {
      in_rdm_ = false;
    } else if (name == "SoftwareVersionID" && !in_geometries) {
      if (open_version_ && profile_->rdm) profile_->rdm->versions.push_back(std::move(*open_version_));
      open_version_.reset();
    } else if (name == "DMXMode") {
      if (open_mode_) finished_.push_back(std::move(*open_mode_));
      open_mode_.reset();
    } else if (name == "Geometries") {
      tree_.geometries_depth = std::max(0, tree_.geometries_depth - 1);
      tree_.reset_stack();
    } else if (name == "GeometryReference" && in_geometries) {
      tree_.end_reference();
    } else if (name == "Break") {
    } else if (in_geometries && !tree_.stack.empty()) {
      tree_.stack.pop_back();
    }
  }

  Result<GdtfProfile, GdtfError> finish() {
    if (!profile_) return GdtfError::no_fixture_type();
    GdtfProfile profile = std::move(*profile_);
    if (!profile.revision) profile.revision = last_revision_;
    for (const ModeAccumulator& mode : finished_) profile.modes.push_back(mode.finish(tree_));
    if (profile.rdm) {
      auto& versions = profile.rdm->versions;
      std::stable_sort(versions.begin(), versions.end(), [](const auto& a, const auto& b) {
        return a.software_version_id < b.software_version_id;
      });
      for (auto& v : versions) {
        auto& p = v.personalities;
        std::stable_sort(p.begin(), p.end(), [](const auto& a, const auto& b) { return a.value < b.value; });
        // The stable sort keeps document order among equal values, so the first of several
        // personalities with the same value survives.
        p.erase(std::unique(p.begin(), p.end(), [](const auto& a, const auto& b) { return a.value == b.value; }),
                p.end());
      }
      // A lone version with ID 0 or 1 is marked as a placeholder; with a second version beside it
      // the flag is false.
      profile.rdm->placeholder_firmware =
          versions.size() == 1 && versions[0].software_version_id <= 1;
    }
    return profile;
  }

 private:
  void begin_profile(const pugi::xml_node& e) {
    GdtfProfile p;
    p.file = std::string(file_);
    p.name = attr(e, "Name").value_or("");
    if (auto long_name = non_empty(attr(e, "LongName")); long_name && *long_name != p.name)
      p.long_name = std::move(long_name);
    p.manufacturer = attr(e, "Manufacturer").value_or("");
    p.fixture_type_id = non_empty(attr(e, "FixtureTypeID"));
    p.revision = non_empty(attr(e, "RevisionText"));
    profile_ = std::move(p);
  }

  std::string_view file_;
  std::optional<GdtfProfile> profile_;
  std::optional<ModeAccumulator> open_mode_;
  std::vector<ModeAccumulator> finished_;
  std::optional<GdtfSoftwareVersion> open_version_;
  bool in_rdm_ = false;
  std::optional<std::string> last_revision_;
  GeometryTree tree_;
  std::uint64_t channels_ = 0;
  std::uint64_t versions_ = 0;
  std::uint64_t personalities_ = 0;
};

}  // namespace

std::string_view local_name(std::string_view name) {
  const std::size_t colon = name.rfind(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

std::optional<std::uint32_t> number(std::string_view text) {
  text = trim(text);
  // The prefix picks the base: "0x1F" gives 31, while "1F" is read as decimal and gives none.
  if (text.starts_with("0x") || text.starts_with("0X")) return digits(text.substr(2), 16);
  return digits(text, 10);
}

Result<GdtfProfile, GdtfError> parse_description(std::string_view text, std::string_view file) {
  // Minimal parsing: no entity decoding, no whitespace-only text, no
  // comments, declarations or processing instructions kept.
  pugi::xml_document doc;
  const pugi::xml_parse_result parsed =
      doc.load_buffer(text.data(), text.size(), pugi::parse_minimal, pugi::encoding_utf8);
  if (parsed.status == pugi::status_no_document_element) return GdtfError::no_fixture_type();
  if (!parsed)
    return GdtfError::xml(std::string(parsed.description()) + " at byte " +
                          std::to_string(parsed.offset));

  // Document order without recursion: a start per element, an end per
  // element that has content.
  Reader reader(file);
  pugi::xml_node node = doc.first_child();
  while (node) {
    if (node.type() == pugi::node_element) {
      // An element holding just blanks or comments counts as empty too, because parse_minimal
      // drops both.
      const bool empty = !node.first_child();
      if (auto error = reader.start(node, empty)) return *error;
      if (!empty) {
        node = node.first_child();
        continue;
      }
    }
    // Climbs out of finished elements, closing each one, until a next sibling turns up or the
    // document node ends the walk. With A holding B and B holding an empty C, the calls are start
    // A, start B, start C, end B, end A.
    while (node && !node.next_sibling()) {
      node = node.parent();
      if (node.type() != pugi::node_element) {
        node = pugi::xml_node();
        break;
      }
      reader.end(node);
    }
    if (node) node = node.next_sibling();
  }
  return reader.finish();
}

}  // namespace veltrix::knowledge::gdtf
