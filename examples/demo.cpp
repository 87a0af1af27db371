// The demo host: picks the variant for this processor and uses the tables the
// way an OpenCL CPU device would.
#include <cstdio>
#include <string>

#include "host/host.h"

int main() {
  using namespace pikta::host;
  const Variant variant = best_variant();
  std::printf("pikta demo: this processor runs the %s variant\n",
              std::string(variant_name(variant)).c_str());
  return 0;
}
