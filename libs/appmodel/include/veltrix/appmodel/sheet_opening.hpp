#pragma once
// A sheet's opening: a number no other opening of any sheet in the process
// has, given to a sheet's state when it opens. An answer the sheet asked for
// carries the number of the opening that asked, and is dropped when the
// sheet open now is another opening, even of the same sheet for the same
// unit (closed and opened again while the first answer was on its way).
//
//   edit.opening = next_sheet_opening();
//   ... once answered: if (open && open->opening == asked_by) ...

#include <atomic>
#include <cstdint>

namespace veltrix::appmodel {

// Never 0, which a state made without opening keeps. From any thread.
inline std::uint64_t next_sheet_opening() {
  static std::atomic<std::uint64_t> last{0};
  return ++last;
}

}  // namespace veltrix::appmodel
