#pragma once
// The `schema` subcommand: the folder of schema files, one "<name>.json" per
// schema entry, written whole (`write_schemas`) or compared byte for byte
// with what this program renders (`check_schemas`). Both print to `out`.

#include <filesystem>
#include <iosfwd>

#include "veltrix/core/result.hpp"
#include "veltrix/mcp/standalone/program_error.hpp"

namespace veltrix::mcp::standalone {

// Makes the folder and writes every file, "wrote {path}" after each; stops
// at the first failure ("creating {dir}" / "writing {path}" over the
// system's error), keeping the files written before it.
Status<ProgramError> write_schemas(const std::filesystem::path& dir, std::ostream& out);

// "{dir}: {n} schemas current" when every file is as rendered; else an error
// listing "{path} is missing" / "{path} is out of date" in table order and
// the hint to regenerate them. Writes nothing.
Status<ProgramError> check_schemas(const std::filesystem::path& dir, std::ostream& out);

}  // namespace veltrix::mcp::standalone
