// Finding veltrix-mcp and Veltrix.mcpb for the assistant registration.

#include "veltrix/appmodel/assistant/assistant_server_location.hpp"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>

namespace veltrix::appmodel {
namespace {

// Both tests are needed, since a folder can carry the execute permission too.
bool executable_file(const QString& path) {
  const QFileInfo info(path);
  return info.isFile() && info.isExecutable();
}

// The absolute folders of the environment's PATH, in order: a relative one
// would find a server in whatever folder the program was started from.
QStringList search_path(const QProcessEnvironment& environment) {
  // For "/usr/bin::tools:/opt/bin" this gives /usr/bin and /opt/bin: the empty part is skipped and
  // the relative one dropped.
  QStringList folders;
  for (const QString& folder : environment.value(QStringLiteral("PATH")).split(QLatin1Char(':'), Qt::SkipEmptyParts))
    if (QDir::isAbsolutePath(folder)) folders << folder;
  return folders;
}

// Looks beside the program first, then at VELTRIX_MCP_BIN, then along PATH, and takes the first
// hit.
std::optional<QString> server_binary(const QString& program_dir, const QProcessEnvironment& environment) {
  if (!program_dir.isEmpty()) {
    const QString beside = QDir(program_dir).filePath(QStringLiteral("veltrix-mcp"));
    if (executable_file(beside)) return beside;
  }
  if (const QString named = environment.value(QStringLiteral("VELTRIX_MCP_BIN")); !named.isEmpty()) {
    // A named file that cannot be run ends the search. Falling back to PATH would silently start a
    // different server from the one asked for.
    if (!executable_file(named)) return std::nullopt;
    return named;
  }
  const QStringList folders = search_path(environment);
  // Needed because findExecutable, given an empty list, searches the system PATH itself and would
  // bring back the relative folders left out above.
  if (folders.isEmpty()) return std::nullopt;
  const QString found = QStandardPaths::findExecutable(QStringLiteral("veltrix-mcp"), folders);
  if (found.isEmpty()) return std::nullopt;
  return found;
}

// Tries the program's folder, the share folder next to it and then VELTRIX_MCPB. Unlike the
// binary, only existence is tested.
std::optional<QString> server_bundle(const QString& program_dir, const QProcessEnvironment& environment) {
  QStringList candidates;
  if (!program_dir.isEmpty()) {
    const QDir dir(program_dir);
    candidates << dir.filePath(QStringLiteral("Veltrix.mcpb"))
               << dir.filePath(QStringLiteral("../share/veltrix/Veltrix.mcpb"));
  }
  if (const QString named = environment.value(QStringLiteral("VELTRIX_MCPB")); !named.isEmpty()) candidates << named;
  for (const QString& candidate : candidates)
    if (QFileInfo::exists(candidate)) return candidate;
  return std::nullopt;
}

}  // namespace

// The binary is required and the bundle is optional: without a bundle the server is still
// returned, with that field empty.
std::optional<client::AssistantServer> locate_assistant_server(const QString& program_dir,
                                                               const QProcessEnvironment& environment) {
  const std::optional<QString> binary = server_binary(program_dir, environment);
  if (!binary) return std::nullopt;
  client::AssistantServer server{QFileInfo(*binary).absoluteFilePath().toStdString(), std::nullopt};
  // The share candidate contains "..", which absoluteFilePath leaves in. Cleaning turns
  // /opt/v/bin/../share/veltrix/Veltrix.mcpb into /opt/v/share/veltrix/Veltrix.mcpb.
  if (const std::optional<QString> bundle = server_bundle(program_dir, environment))
    server.bundle = QDir::cleanPath(QFileInfo(*bundle).absoluteFilePath()).toStdString();
  return server;
}

}  // namespace veltrix::appmodel
