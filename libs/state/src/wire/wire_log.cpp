/*
 * Writes and reads wire logs: JSON Lines with a header first and one exchange on each later line.
 * `WireWriter` puts the header out before it is handed over, then adds a line per exchange. Both
 * readers load the text and pass it to `parse_wire_log`, which needs a sound header but forgives a
 * last line cut short. The codec for either kind of line sits between them and the JSON library.
 */
#include "veltrix/state/wire/wire_log.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>

#include "veltrix/core/utf8.hpp"
#include "veltrix/state/files/file_error.hpp"
#include "veltrix/state/files/plain_file.hpp"
#include "veltrix/json/json.hpp"
#include "veltrix/json/record.hpp"
#include "veltrix/json/schema.hpp"
#include "veltrix/json/text_reader.hpp"
#include "veltrix/json/value_reader.hpp"
#include "veltrix/state/files/text_lines.hpp"

namespace veltrix::state::wire {

using state::files::invalid_data;
using state::files::kUnexpectedEof;
using state::files::kInvalidData;
using state::files::open_plain;
using state::files::read_up_to;
using state::files::TextLine;
using state::files::non_blank_lines;
using state::files::kNotUtf8;


namespace fs = std::filesystem;
using rdm::wire::Exchange;

namespace {

constexpr std::size_t kWriteBuffer = 8192;
constexpr std::uint64_t kMiB = 1024 * 1024;
// Also a marker: `parse_failure` compares an error's sentence with this text, so the codec and
// that check must share the constant.
constexpr const char* kNotALine = "data did not match any variant of untagged enum WireLine";

// Untagged: the value is taken whole, then read as a header line, else as an
// exchange.
class WireLineCodec final : public json::Codec {
 public:
  std::string expected() const override { return "untagged enum WireLine"; }

  void write(json::Sink& out, const void* value) const override {
    const WireLine& line = *static_cast<const WireLine*>(value);
    if (const auto* header = std::get_if<WireHeaderLine>(&line)) {
      json::codec_of<WireHeaderLine>().write(out, header);
    } else {
      json::codec_of<Exchange>().write(out, &std::get<Exchange>(line));
    }
  }

  bool read_text(json::TextReader& in, void* value) const override {
    if (in.peek() < 0) return in.syntax_peek("EOF while parsing a value");
    const std::size_t start = in.offset();
    // Malformed JSON fails here and keeps its own syntax error, which lets `parse_failure`
    // recognise text that was cut off.
    if (!in.skip_value()) return false;
    // The value's exact text is kept because it may have to be read twice, once for each kind.
    const std::string_view whole = in.text().substr(start, in.offset() - start);
    return take(whole, *static_cast<WireLine*>(value)) || in.fail_unplaced(json::Error::Kind::Custom, kNotALine);
  }

  bool read_value(json::ValueReader& in, const nlohmann::json& from, void* value) const override {
    WireLine& line = *static_cast<WireLine*>(value);
    // The header is tried first and its failure is dropped; only when both kinds fail is one
    // common error reported.
    if (auto header = json::from_value<WireHeaderLine>(from)) {
      line = std::move(*header);
      return true;
    }
    if (auto exchange = json::from_value<Exchange>(from)) {
      line = std::move(*exchange);
      return true;
    }
    return in.fail(json::Error::Kind::Custom, kNotALine);
  }

  nlohmann::json schema(json::SchemaBuilder& builder) const override { return builder.reference(*this); }
  std::string_view definition_name() const override { return "WireLine"; }
  nlohmann::json definition_body(json::SchemaBuilder& builder) const override {
    const nlohmann::json header_line = {
        {"type", "object"},
        {"properties", {{"header", builder.schema_of(json::codec_of<WireHeader>())}}},
        {"required", {"header"}}};
    // `anyOf` mirrors the untagged form: nothing in a line names its kind.
    return {{"anyOf", nlohmann::json::array({header_line, builder.schema_of(json::codec_of<Exchange>())})},
            {"description",
             "One line of a wire log (JSON Lines): `{ header }` first, then one\n"
             "exchange per line in the order they happened."}};
  }

 private:
  static bool take(std::string_view text, WireLine& line) {
    if (auto header = json::read<WireHeaderLine>(text)) {
      line = std::move(*header);
      return true;
    }
    if (auto exchange = json::read<Exchange>(text)) {
      line = std::move(*exchange);
      return true;
    }
    return false;
  }
};

IoError parse_failure(const json::Error& error, std::size_t line) {
  // A line that is neither kind has no one place where it went wrong: the
  // line is named instead, in the words of the log rather than of a type.
  if (error.sentence() == kNotALine)
    return invalid_data("line " + std::to_string(line) + ": neither a wire log's header nor an exchange");
  // Text that ends inside a value is reported as an unexpected end of file, other faults as
  // invalid data.
  const bool cut_off =
      error.kind() == json::Error::Kind::Syntax && error.sentence().starts_with("EOF while parsing");
  return IoError::with_message(cut_off ? kUnexpectedEof : kInvalidData, error.message());
}

// Rounds up, so a file one byte over a 64 MiB cap is reported as 65 MiB and not as 64 being more
// than 64.
std::string mib_up(std::uint64_t bytes) { return std::to_string(bytes / kMiB + (bytes % kMiB != 0 ? 1 : 0)); }

IoError over_cap(std::uint64_t bytes, std::uint64_t cap) {
  return invalid_data(mib_up(bytes) + " MiB is more than the " + std::to_string(cap / kMiB) +
                      " MiB a wire log is opened at here; `veltrix-cli wire` reads it");
}

}  // namespace

const json::Codec& json_codec(const WireHeaderLine*) {
  static const auto record = json::Record<WireHeaderLine>("WireHeaderLine", "The first line of a wire log.")
                                 .field("header", &WireHeaderLine::header);
  return record;
}

const json::Codec& json_codec(const WireLine*) {
  static const WireLineCodec codec;
  return codec;
}

Result<WireWriter, IoError> WireWriter::create(const fs::path& path, const WireHeader& header) {
  // An existing log at this path is emptied at once, before the header is written. The process
  // umask narrows the mode.
  state::atomic::File file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  if (!file.is_open()) return IoError::last();
  return start(std::move(file), header);
}

Result<WireWriter, IoError> WireWriter::start(state::atomic::File file, const WireHeader& header) {
  WireWriter writer(std::move(file));
  // If the header cannot be written, the caller gets the error and no writer, so exchanges cannot
  // end up in a log without one.
  if (auto s = writer.line(json::write(WireHeaderLine{header})); !s) return std::move(s).error();
  return writer;
}

Status<IoError> WireWriter::exchange(const Exchange& exchange) { return line(json::write(exchange)); }

Status<IoError> WireWriter::line(std::string text) {
  text += '\n';
  // Through a buffer of 8 KiB: a longer line goes out in several writes, and
  // nothing of a line stays behind when this returns.
  for (std::size_t at = 0; at < text.size(); at += kWriteBuffer) {
    // A text of 20000 bytes goes out as 8192, 8192 and 3616. A failure part way leaves a torn
    // line, which the parser accepts only at the end of the text.
    const std::string_view piece = std::string_view(text).substr(at, kWriteBuffer);
    if (auto w = file_.write_all(piece); !w) return w;
  }
  return Unit{};
}

Status<IoError> write_wire_log(const fs::path& path, const WireHeader& header,
                               const std::vector<Exchange>& exchanges) {
  auto writer = WireWriter::create(path, header);
  if (!writer) return std::move(writer).error();
  for (const Exchange& e : exchanges) {
    // Stops at the first failure; the lines written so far stay in the file.
    if (auto s = writer->exchange(e); !s) return s;
  }
  return Unit{};
}

Result<WireLog, IoError> read_wire_log(const fs::path& path) {
  auto text = state::files::read_outside(path, state::files::kWireLogCap);
  if (!text) return std::move(text).error();
  return parse_wire_log(*text);
}

Result<WireLog, IoError> read_wire_log_within(const fs::path& path, std::uint64_t cap) {
  auto file = open_plain(path);
  if (!file) return std::move(file).error();
  struct stat st {};
  if (::fstat(file->fd(), &st) != 0) return IoError::last();
  // Refuses by the reported size before anything is read into memory.
  if (static_cast<std::uint64_t>(st.st_size) > cap) return over_cap(static_cast<std::uint64_t>(st.st_size), cap);
  // The file may grow after the size was taken. Asking for one byte past the cap shows that it
  // did, without reading the rest.
  auto text = read_up_to(*file, cap + 1);
  if (!text) return std::move(text).error();
  if (text->size() > cap) return over_cap(text->size(), cap);
  return parse_wire_log(*text);
}

Result<WireLog, IoError> parse_wire_log(std::string_view text) {
  // Each line is checked to be UTF-8 on its own, so that a last line cut off
  // inside a character is dropped like any other torn line.
  const std::vector<TextLine> lines = non_blank_lines(text);
  if (lines.empty()) return invalid_data("empty wire log");
  if (!core::utf8::is_valid(lines.front().text)) return invalid_data(kNotUtf8);
  auto first = json::read<WireLine>(lines.front().text);
  // The header gets no leniency: a log torn inside its first line is an error, even when that is
  // the only line.
  if (!first) return parse_failure(first.error(), lines.front().number);
  const auto* header = std::get_if<WireHeaderLine>(&*first);
  if (header == nullptr) return invalid_data("not a wire log: the first line is not a header");
  WireLog log{header->header, {}};
  log.exchanges.reserve(lines.size() - 1);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    std::string fault = kNotUtf8;
    if (core::utf8::is_valid(lines[i].text)) {
      // Read as an exchange alone, so a header further down is not looked for.
      auto exchange = json::read<Exchange>(lines[i].text);
      if (exchange) {
        log.exchanges.push_back(std::move(*exchange));
        continue;
      }
      fault = exchange.error().message();
    }
    // Only reached when the line could not be read. A whole last exchange that merely lacks its
    // line feed has already been kept above, and a bad last line that does end in one is an error.
    const bool torn = i + 1 == lines.size() && !text.ends_with('\n');
    if (torn) break;  // cut off by an interrupted write
    return invalid_data("line " + std::to_string(lines[i].number) + ": " + fault);
  }
  return log;
}

}  // namespace veltrix::state::wire
