#pragma once
// The failure hook's record when memory has run out: the panic record and
// its log line written from what `prepare` made at install (the paths, the
// program's name and version, one buffer), with plain system calls, so the
// writing allocates nothing. The record reads as any other (last_panic).

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace veltrix::state::applog::detail {

void prepare_panic_in_place(const std::filesystem::path& folder, std::string_view program,
                            std::string_view version);

// `location` may be null. Only one thread at a time (the hook's).
void write_panic_in_place(std::uint64_t now_unix_ms, const char* thread, const char* message,
                          const char* location) noexcept;

// The failing thread's name as the record says it ("main", "unnamed"), into `name`.
void thread_name_in_place(char (&name)[32]) noexcept;

}  // namespace veltrix::state::applog::detail
