/*
 * Parses the library's shared object from disk once and turns its symbols and sections into
 * run-time addresses, so that a pointer found in a table can be traced back to a name.
 * LibrarySymbols::get() loads the file, checks it, and asks the dynamic loader for the base to add
 * to the file's addresses. The symbol list has to be complete before the address index is built,
 * because the index stores positions in that list. A failed check ends the process instead of
 * returning a partial result.
 */
#include "tests/support/elf_symbols.h"

#include <dlfcn.h>
#include <elf.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include <pikta/pikta.h>

namespace pikta::test {

namespace {

#if defined(__x86_64__)
using Ehdr = Elf64_Ehdr;
using Shdr = Elf64_Shdr;
using Sym = Elf64_Sym;
inline unsigned sym_type(const Sym& s) { return ELF64_ST_TYPE(s.st_info); }
inline unsigned sym_bind(const Sym& s) { return ELF64_ST_BIND(s.st_info); }
#else
using Ehdr = Elf32_Ehdr;
using Shdr = Elf32_Shdr;
using Sym = Elf32_Sym;
inline unsigned sym_type(const Sym& s) { return ELF32_ST_TYPE(s.st_info); }
inline unsigned sym_bind(const Sym& s) { return ELF32_ST_BIND(s.st_info); }
#endif

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "reading %s: %s\n", PIKTA_LIBRARY_PATH, what);
  std::abort();
}

std::vector<char> read_file(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) fail("cannot open");
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The reference points into `file`, so it is valid only while that vector lives unchanged.
template <class T>
const T& at(const std::vector<char>& file, std::size_t offset) {
  if (offset + sizeof(T) > file.size()) fail("truncated");
  return *reinterpret_cast<const T*>(file.data() + offset);
}

// dladdr finds the loaded object that contains the table; a symbol's st_value is an offset from
// that object's base.
std::uintptr_t load_base() {
  Dl_info info{};
  if (!dladdr(static_cast<const void*>(__FunctionTable_SSE3), &info)) fail("dladdr");
  return reinterpret_cast<std::uintptr_t>(info.dli_fbase);
}

void read_symbols(const std::vector<char>& file, const Shdr* sections, const Ehdr& eh,
                  unsigned type, std::uintptr_t base, bool defined_only,
                  std::vector<LibrarySymbol>* out) {
  const Shdr& names = sections[eh.e_shstrndx];
  for (unsigned i = 0; i < eh.e_shnum; ++i) {
    const Shdr& sh = sections[i];
    if (sh.sh_type != type) continue;
    const Shdr& strtab = sections[sh.sh_link];
    // Entry 0 of an ELF symbol table is the reserved null symbol.
    for (std::size_t k = 1; k < sh.sh_size / sizeof(Sym); ++k) {
      const Sym& s = at<Sym>(file, sh.sh_offset + k * sizeof(Sym));
      // Reserved indexes such as SHN_ABS lie above the real section numbers, so they are dropped
      // along with undefined symbols.
      if (defined_only && (s.st_shndx == SHN_UNDEF || s.st_shndx >= eh.e_shnum)) continue;
      LibrarySymbol sym;
      sym.name = file.data() + strtab.sh_offset + s.st_name;
      sym.address = base + s.st_value;
      sym.size = s.st_size;
      sym.section = s.st_shndx < eh.e_shnum
                        ? std::string(file.data() + names.sh_offset + sections[s.st_shndx].sh_name)
                        : std::string();
      sym.local = sym_bind(s) == STB_LOCAL;
      sym.function = sym_type(s) == STT_FUNC;
      out->push_back(std::move(sym));
    }
  }
}

}  // namespace

const LibrarySymbols& LibrarySymbols::get() {
  // Names are copied into strings, because the file's bytes are freed when this initializer
  // returns.
  static const LibrarySymbols symbols = [] {
    LibrarySymbols result;
    const std::vector<char> file = read_file(PIKTA_LIBRARY_PATH);
    const Ehdr& eh = at<Ehdr>(file, 0);
    if (std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0) fail("not an ELF file");
    const auto* sections = &at<Shdr>(file, eh.e_shoff);
    const std::uintptr_t base = load_base();
    read_symbols(file, sections, eh, SHT_SYMTAB, base, false, &result.symbols_);
    read_symbols(file, sections, eh, SHT_DYNSYM, base, true, &result.exported_);
    // emplace keeps the first entry, so when several function symbols share an address,
    // function_at() reports the one that comes first in the symbol table.
    for (std::size_t i = 0; i < result.symbols_.size(); ++i)
      if (result.symbols_[i].function) result.function_index_.emplace(result.symbols_[i].address, i);
    const Shdr& names = sections[eh.e_shstrndx];
    for (unsigned i = 0; i < eh.e_shnum; ++i) {
      const Shdr& sh = sections[i];
      result.sections_.push_back({file.data() + names.sh_offset + sh.sh_name,
                                  sh.sh_flags & SHF_ALLOC ? base + sh.sh_addr : 0, sh.sh_size});
    }
    return result;
  }();
  return symbols;
}

const LibrarySymbol* LibrarySymbols::function_at(std::uintptr_t address) const {
  const auto found = function_index_.find(address);
  return found == function_index_.end() ? nullptr : &symbols_[found->second];
}

// Scans the whole list; an unknown name gives an empty vector.
std::vector<const LibrarySymbol*> LibrarySymbols::named(const std::string& name) const {
  std::vector<const LibrarySymbol*> result;
  for (const LibrarySymbol& s : symbols_)
    if (s.name == name) result.push_back(&s);
  return result;
}

}  // namespace pikta::test
