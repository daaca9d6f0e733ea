#pragma once
// The process's resident memory by what holds it (Linux): /proc/self/smaps
// summed into the main heap, the other threads' arenas, thread stacks, the
// other anonymous mappings (large blocks), each mapped file (a shared
// library's code, a font, a cache) and the kernel's own mappings. Two
// readings' difference says where a step's growth went.
//
//   const auto before = veltrix::bench::ResidentByMapping::now();
//   step();
//   veltrix::bench::ResidentByMapping::now().print_growth_over(before, "step");

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace veltrix::bench {

struct ResidentByMapping {
  // KiB resident by name: "[heap]" (the main arena), "[arenas]" (the other
  // threads' arenas), "[thread stacks]" (unnamed mappings of 8 MiB or less
  // just above a guard page), "[anon]" (every other unnamed mapping: large
  // blocks, images), the mapped file's path, or the kernel's name of
  // another mapping.
  std::map<std::string, long> kib;

  static ResidentByMapping now() {
    ResidentByMapping taken;
    std::ifstream in("/proc/self/smaps");
    std::string line;
    std::string name;
    unsigned long start = 0, end = 0, previous_end = 0;
    bool previous_guard = false, guarded = false;
    while (std::getline(in, line)) {
      if (line.empty()) continue;
      const bool header = line.find('-') < line.find(' ') && line.find(':') > line.find(' ');
      if (header) {
        std::istringstream fields(line);
        std::string range, perms, offset, device, inode;
        fields >> range >> perms >> offset >> device >> inode;
        std::getline(fields >> std::ws, name);
        start = std::stoul(range.substr(0, range.find('-')), nullptr, 16);
        end = std::stoul(range.substr(range.find('-') + 1), nullptr, 16);
        guarded = previous_guard && previous_end == start;
        previous_guard = name.empty() && perms == "---p";
        previous_end = end;
        // The allocator's arenas other than the main one sit on 64 MiB
        // boundaries (a large block starting on one is counted with them).
        if (name.empty())
          name = start % (64ul << 20) == 0                        ? "[arenas]"
                 : guarded && end - start <= (8ul << 20) + 4096 ? "[thread stacks]"
                                                                 : "[anon]";
      } else if (line.starts_with("Rss:")) {
        const long rss = std::stol(line.substr(4));
        taken.kib[name] += rss;
      }
    }
    return taken;
  }

  long total_kib() const {
    long sum = 0;
    for (const auto& [name, each] : kib) sum += each;
    return sum;
  }

  // Prints to stderr each mapping whose residence grew or shrank by at
  // least `least_kib` since `before`, the largest first, and the total.
  void print_growth_over(const ResidentByMapping& before, const char* step, long least_kib = 256) const {
    std::vector<std::pair<long, std::string>> grown;
    std::map<std::string, long> all = kib;
    for (const auto& [name, each] : before.kib) all.try_emplace(name, 0);
    for (const auto& [name, each] : all) {
      const auto was = before.kib.find(name);
      const long delta = each - (was == before.kib.end() ? 0 : was->second);
      if (delta >= least_kib || delta <= -least_kib) grown.emplace_back(delta, name);
    }
    std::sort(grown.begin(), grown.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::fprintf(stderr, "resident %s: %+ld KiB in all (%ld KiB now)\n", step, total_kib() - before.total_kib(),
                 total_kib());
    for (const auto& [delta, name] : grown) std::fprintf(stderr, "  %+8ld KiB %s\n", delta, name.c_str());
  }
};

}  // namespace veltrix::bench
