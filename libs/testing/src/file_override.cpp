#include "veltrix/testing/file_override.hpp"

#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>

namespace veltrix::testing {

namespace {

constexpr int kOverrides[] = {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH};

// The two capabilities' bits (both in the sets' first word).
constexpr std::uint32_t kBits = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

struct Sets {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
};

// The calling thread's sets (the raw calls: libcap is not needed).
bool get(Sets& sets) { return ::syscall(SYS_capget, &sets.header, sets.data) == 0; }
bool set(Sets& sets) { return ::syscall(SYS_capset, &sets.header, sets.data) == 0; }

}  // namespace

bool give_up_file_override() {
  Sets held;
  if (!get(held)) return false;
  // An ordinary user who holds neither gains them from no plain program it
  // executes: nothing to give up (nor could it change the bounding set).
  bool ambient = false;
  for (int cap : kOverrides) ambient = ambient || ::prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_IS_SET, cap, 0, 0) == 1;
  if (::getuid() != 0 && ::geteuid() != 0 && !ambient &&
      ((held.data[0].effective | held.data[0].permitted | held.data[0].inheritable) & kBits) == 0)
    return true;
  for (int cap : kOverrides)
    if (::prctl(PR_CAPBSET_READ, cap, 0, 0, 0) == 1 && ::prctl(PR_CAPBSET_DROP, cap, 0, 0, 0) != 0) return false;
  for (int cap : kOverrides)
    if (::prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_IS_SET, cap, 0, 0) == 1 &&
        ::prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_LOWER, cap, 0, 0) != 0)
      return false;
  Sets sets;
  if (!get(sets)) return false;
  if (((sets.data[0].effective | sets.data[0].permitted | sets.data[0].inheritable) & kBits) == 0) return true;
  sets.data[0].effective &= ~kBits;
  sets.data[0].permitted &= ~kBits;
  sets.data[0].inheritable &= ~kBits;
  return set(sets);
}

WithoutFileOverride::WithoutFileOverride() {
  Sets sets;
  if (!get(sets)) return;
  if ((sets.data[0].effective & kBits) == 0) {
    works_ = true;
    return;
  }
  sets.data[0].effective &= ~kBits;
  works_ = lowered_ = set(sets);
}

WithoutFileOverride::~WithoutFileOverride() {
  if (!lowered_) return;
  Sets sets;
  if (!get(sets)) return;
  sets.data[0].effective |= sets.data[0].permitted & kBits;
  (void)set(sets);
}

}  // namespace veltrix::testing
