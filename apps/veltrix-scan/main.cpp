// veltrix-scan: discovers the simulated line and prints what it finds.
#include <cstdio>

int main() {
  std::puts("Veltrix: the engine is being built; nothing to scan yet.");
  return 0;
}
