/*
 * Builds the list of variants to test once per process, so the notes about skipped variants are
 * printed once, and supplies the variant names that GoogleTest appends to parameterized tests.
 */
#include "tests/support/variants.h"

#include <cstdio>

namespace pikta::test {

const std::vector<host::Variant>& variants() {
  static const std::vector<host::Variant> supported = [] {
    std::vector<host::Variant> result = host::supported_variants();
    for (host::Variant v : host::kAllVariants) {
      if (!host::cpu_supports(v))
        std::fprintf(stderr, "note: this processor lacks %s; its tests are skipped\n",
                     std::string(host::variant_name(v)).c_str());
    }
    return result;
  }();
  return supported;
}

std::string variant_name(const ::testing::TestParamInfo<host::Variant>& info) {
  return std::string(host::variant_name(info.param));
}

}  // namespace pikta::test
