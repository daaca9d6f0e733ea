// Preloaded into the program under test: a finished part file
// (".veltrix-{pid}-{n}.part") in the folder that VELTRIX_TEST_HOLD_PARTS_IN
// names is never put in place: the thread that would rename or link it
// over its target waits there for good, so a test can kill the program with
// the part in place at a moment of its own choosing.

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "veltrix/testing/next_symbol.hpp"

namespace {

using veltrix::testing::next_symbol;

// Waits for good when `from` is a part in the folder named.
void hold_if_a_part(const char* from) {
  const char* folder = std::getenv("VELTRIX_TEST_HOLD_PARTS_IN");
  if (folder == nullptr || *folder == '\0' || from == nullptr) return;
  const std::string_view path(from);
  const std::string_view in(folder);
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos || path.substr(0, slash) != in.substr(0, in.find_last_not_of('/') + 1)) return;
  const std::string_view name = path.substr(slash + 1);
  if (!name.starts_with(".veltrix-") || !name.ends_with(".part")) return;
  for (;;) ::pause();
}

}  // namespace

extern "C" int rename(const char* from, const char* to) {
  static const auto next = next_symbol<int (*)(const char*, const char*)>("rename");
  hold_if_a_part(from);
  return next(from, to);
}

extern "C" int link(const char* from, const char* to) {
  static const auto next = next_symbol<int (*)(const char*, const char*)>("link");
  hold_if_a_part(from);
  return next(from, to);
}

extern "C" int renameat2(int from_dir, const char* from, int to_dir, const char* to, unsigned int flags) {
  static const auto next = next_symbol<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
  hold_if_a_part(from);
  return next(from_dir, from, to_dir, to, flags);
}
