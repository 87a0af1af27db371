// The library's own symbol table, read from the shared object on disk, so that
// tests can name the function in any slot and reach functions that are in no
// table.  Handles ELF32 and ELF64 (the test is built for the same architecture
// as the library).
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace pikta::test {

struct LibrarySymbol {
  std::string name;
  std::uintptr_t address;  // at run time, in this process
  std::size_t size;
  std::string section;
  bool local;
  bool function;
};

struct LibrarySection {
  std::string name;
  std::uintptr_t address;  // at run time, in this process (0 if not loaded)
  std::size_t size;
};

class LibrarySymbols {
 public:
  // Reads the symbol table of the loaded libpikta.so.
  static const LibrarySymbols& get();

  // The function whose code starts at `address`, or nullptr.
  const LibrarySymbol* function_at(std::uintptr_t address) const;
  // Every symbol named `name` (local symbols can repeat).
  std::vector<const LibrarySymbol*> named(const std::string& name) const;
  const std::vector<LibrarySymbol>& all() const { return symbols_; }
  // The exported (dynamic) symbols that the library defines.
  const std::vector<LibrarySymbol>& exported() const { return exported_; }
  // The library's sections.
  const std::vector<LibrarySection>& sections() const { return sections_; }

 private:
  std::vector<LibrarySymbol> symbols_;
  std::vector<LibrarySymbol> exported_;
  std::vector<LibrarySection> sections_;
  std::unordered_map<std::uintptr_t, std::size_t> function_index_;  // address -> symbols_ index
};

}  // namespace pikta::test
