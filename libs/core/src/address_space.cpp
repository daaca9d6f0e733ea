/*
 * Caps the number of malloc arenas and lowers the default stack size that later threads start
 * with.
 */
#include "veltrix/core/address_space.hpp"

#include <malloc.h>
#include <pthread.h>

#include <algorithm>

namespace veltrix::core {

// 12 workers give 3 arenas; below 12 gives 2, from 16 up 4.
void fit_address_space(int workers) {
  ::mallopt(M_ARENA_MAX, std::clamp(workers / 4, 2, 4));
  pthread_attr_t defaults;
  if (::pthread_getattr_default_np(&defaults) != 0) return;
  std::size_t stack = 0;
  if (::pthread_attr_getstacksize(&defaults, &stack) == 0 && stack > kThreadStack &&
      ::pthread_attr_setstacksize(&defaults, kThreadStack) == 0)
    (void)::pthread_setattr_default_np(&defaults);
  ::pthread_attr_destroy(&defaults);
}

}  // namespace veltrix::core
