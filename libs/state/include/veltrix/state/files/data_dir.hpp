#pragma once
// The bench's data folder, parent of everything it keeps (captures, logs,
// running-task markers, credentials...): $XDG_DATA_HOME/Veltrix when that
// variable holds an absolute path, else $HOME/.local/share/Veltrix; none when
// neither gives one (an empty variable counts as unset). Not created here.

#include <filesystem>
#include <optional>

namespace veltrix::state::files {

std::optional<std::filesystem::path> data_dir();

// Where the assistant server keeps its running-server file: the data folder.
inline std::optional<std::filesystem::path> state_dir() { return data_dir(); }

}  // namespace veltrix::state::files
