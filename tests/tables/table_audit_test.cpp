#include <gtest/gtest.h>

#include "tests/support/elf_symbols.h"

TEST(TableAudit, ExportsOnlyTheSixTables) {
  const auto& exported = pikta::test::LibrarySymbols::get().exported();
  EXPECT_EQ(exported.size(), 6u);
}
