// The four- and eight-pixel reads at the level of registers, as a caller
// written in assembly sees them rather than as the compiler of the test
// assumes them:
//   - a four-pixel read (2D and 3D, every sampler, both layouts) returns its
//     sixteen floats in xmm0-xmm3 (SSE builds) or in ymm0-ymm1, upper halves
//     included (AVX builds: no vzeroupper after the result is formed);
//   - an eight-pixel read returns the hidden result pointer in rax / eax and,
//     on 32-bit x86, removes it from the stack (ret 4).
// The expected values are those of an ordinary C++ call of the same slot.
#include <gtest/gtest.h>
#include <pikta/pikta.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "host/calls.h"
#include "host/image.h"
#include "host/variant.h"
#include "tests/support/group_slots.h"
#include "tests/support/lanes.h"
#include "tests/support/variants.h"

// read4 callers: void stub(slot, desc, const void* regs_in, void* regs_out).
// They load the four vector registers from regs_in (16 bytes each in the SSE
// stub, 32 in the AVX stub), so that x, y and z arrive where the convention
// puts them and everything else holds a poison pattern that the result must
// overwrite, call the slot with desc as its only integer argument and store
// the same registers to regs_out right after the call.
//
// The read8 trampoline has the slot's own signature and is called through
// the host's ordinary C++ thunk, so the compiler places every argument.  It
// takes its return address off the stack (the slot then sees exactly the
// caller's stack), records the hidden result pointer and the stack pointer,
// calls the slot named in the capture block, records the returned pointer
// and the stack pointer again, then returns to its caller as a correct slot
// would whatever the slot did (stack restored, the pointer in rax / eax), so
// that a fault shows as a failed expectation, not a crash.
#if defined(__x86_64__)
asm(R"(
  .text

  .globl pikta_test_read4_sse
  .hidden pikta_test_read4_sse
  .type pikta_test_read4_sse, @function
pikta_test_read4_sse:                # slot rdi, desc rsi, regs_in rdx, regs_out rcx
  pushq %rbx                         # callee-saved: keeps regs_out; aligns rsp to 16
  movq %rcx, %rbx
  movq %rdi, %rax
  movq %rsi, %rdi                    # desc, the slot's first argument
  movups 0(%rdx), %xmm0              # x
  movups 16(%rdx), %xmm1             # y
  movups 32(%rdx), %xmm2             # z, or poison for a 2D read
  movups 48(%rdx), %xmm3             # poison
  callq *%rax
  movups %xmm0, 0(%rbx)
  movups %xmm1, 16(%rbx)
  movups %xmm2, 32(%rbx)
  movups %xmm3, 48(%rbx)
  popq %rbx
  retq
  .size pikta_test_read4_sse, .-pikta_test_read4_sse

  .globl pikta_test_read4_avx
  .hidden pikta_test_read4_avx
  .type pikta_test_read4_avx, @function
pikta_test_read4_avx:                # as above, with 32-byte registers
  pushq %rbx
  movq %rcx, %rbx
  movq %rdi, %rax
  movq %rsi, %rdi
  vmovups 0(%rdx), %ymm0             # x in the low half, poison above
  vmovups 32(%rdx), %ymm1            # y, poison above
  vmovups 64(%rdx), %ymm2            # z or poison, poison above
  vmovups 96(%rdx), %ymm3            # poison
  callq *%rax
  vmovups %ymm0, 0(%rbx)
  vmovups %ymm1, 32(%rbx)
  vmovups %ymm2, 64(%rbx)
  vmovups %ymm3, 96(%rbx)
  popq %rbx
  vzeroupper
  retq
  .size pikta_test_read4_avx, .-pikta_test_read4_avx

  .globl pikta_test_read8_trampoline
  .hidden pikta_test_read8_trampoline
  .type pikta_test_read8_trampoline, @function
pikta_test_read8_trampoline:
  popq %r11                                      # the caller's return address
  movq %r11, pikta_test_read8_capture+8(%rip)
  movq %rdi, pikta_test_read8_capture+16(%rip)   # the hidden result pointer
  movq %rsp, pikta_test_read8_capture+24(%rip)
  callq *pikta_test_read8_capture(%rip)          # the slot
  movq %rax, pikta_test_read8_capture+32(%rip)
  movq %rsp, pikta_test_read8_capture+40(%rip)
  movq pikta_test_read8_capture+24(%rip), %rsp
  movq pikta_test_read8_capture+16(%rip), %rax
  pushq pikta_test_read8_capture+8(%rip)
  retq
  .size pikta_test_read8_trampoline, .-pikta_test_read8_trampoline

  .bss
  .balign 8
  .globl pikta_test_read8_capture
  .hidden pikta_test_read8_capture
  .type pikta_test_read8_capture, @object
pikta_test_read8_capture:
  .zero 56
  .size pikta_test_read8_capture, 56
  .text
)");
#elif defined(__i386__)
// cdecl: every argument on the stack; the slot is called with esp a multiple
// of 16, as at any call.  The trampoline reaches its capture block through
// the GOT (position-independent code) and keeps the GOT in ebx, whose
// caller's value it saves in the block.
asm(R"(
  .text

  .globl pikta_test_read4_sse
  .hidden pikta_test_read4_sse
  .type pikta_test_read4_sse, @function
pikta_test_read4_sse:                # slot 4(%esp), desc 8, regs_in 12, regs_out 16
  pushl %ebx                         # callee-saved: keeps regs_out
  subl $8, %esp                      # entry esp is 12 mod 16: now 0 mod 16
  movl 28(%esp), %ebx
  movl 24(%esp), %edx
  movl 20(%esp), %ecx
  movl 16(%esp), %eax
  movl %ecx, (%esp)                  # desc, the slot's only stack argument
  movups 0(%edx), %xmm0              # x
  movups 16(%edx), %xmm1             # y
  movups 32(%edx), %xmm2             # z, or poison for a 2D read
  movups 48(%edx), %xmm3             # poison
  calll *%eax
  movups %xmm0, 0(%ebx)
  movups %xmm1, 16(%ebx)
  movups %xmm2, 32(%ebx)
  movups %xmm3, 48(%ebx)
  addl $8, %esp
  popl %ebx
  retl
  .size pikta_test_read4_sse, .-pikta_test_read4_sse

  .globl pikta_test_read4_avx
  .hidden pikta_test_read4_avx
  .type pikta_test_read4_avx, @function
pikta_test_read4_avx:                # as above, with 32-byte registers
  pushl %ebx
  subl $8, %esp
  movl 28(%esp), %ebx
  movl 24(%esp), %edx
  movl 20(%esp), %ecx
  movl 16(%esp), %eax
  movl %ecx, (%esp)
  vmovups 0(%edx), %ymm0             # x in the low half, poison above
  vmovups 32(%edx), %ymm1            # y, poison above
  vmovups 64(%edx), %ymm2            # z or poison, poison above
  vmovups 96(%edx), %ymm3            # poison
  calll *%eax
  vmovups %ymm0, 0(%ebx)
  vmovups %ymm1, 32(%ebx)
  vmovups %ymm2, 64(%ebx)
  vmovups %ymm3, 96(%ebx)
  addl $8, %esp
  popl %ebx
  vzeroupper
  retl
  .size pikta_test_read4_avx, .-pikta_test_read4_avx

  .globl pikta_test_read8_trampoline
  .hidden pikta_test_read8_trampoline
  .type pikta_test_read8_trampoline, @function
pikta_test_read8_trampoline:
  calll 1f
1:
  popl %ecx
  addl $_GLOBAL_OFFSET_TABLE_+(.-1b), %ecx
  popl %edx                                            # the caller's return address
  movl %edx, pikta_test_read8_capture@GOTOFF+4(%ecx)
  movl %ebx, pikta_test_read8_capture@GOTOFF+24(%ecx)
  movl %ecx, %ebx
  movl (%esp), %edx                                    # the hidden result pointer
  movl %edx, pikta_test_read8_capture@GOTOFF+8(%ebx)
  movl %esp, pikta_test_read8_capture@GOTOFF+12(%ebx)
  calll *pikta_test_read8_capture@GOTOFF(%ebx)         # the slot
  movl %eax, pikta_test_read8_capture@GOTOFF+16(%ebx)
  movl %esp, pikta_test_read8_capture@GOTOFF+20(%ebx)
  movl pikta_test_read8_capture@GOTOFF+12(%ebx), %esp
  addl $4, %esp                                        # the pointer, popped as the caller expects
  movl pikta_test_read8_capture@GOTOFF+8(%ebx), %eax
  pushl pikta_test_read8_capture@GOTOFF+4(%ebx)
  movl pikta_test_read8_capture@GOTOFF+24(%ebx), %ebx
  retl
  .size pikta_test_read8_trampoline, .-pikta_test_read8_trampoline

  .bss
  .balign 4
  .globl pikta_test_read8_capture
  .hidden pikta_test_read8_capture
  .type pikta_test_read8_capture, @object
pikta_test_read8_capture:
  .zero 28
  .size pikta_test_read8_capture, 28
  .text
)");
#else
#error "x86-64 and 32-bit x86 only"
#endif

extern "C" {
void pikta_test_read4_sse(const void* slot, const ImageDescriptor* desc, const void* regs_in,
                          void* regs_out);
void pikta_test_read4_avx(const void* slot, const ImageDescriptor* desc, const void* regs_in,
                          void* regs_out);
void pikta_test_read8_trampoline();

// What the trampoline records; one pointer-sized word each, in this order.
struct Read8Capture {
  std::uintptr_t slot;
  std::uintptr_t return_address;
  std::uintptr_t result_pointer;  // the hidden pointer the caller passed
  std::uintptr_t stack_before;    // the stack pointer at the call of the slot
  std::uintptr_t returned;        // rax / eax after it
  std::uintptr_t stack_after;     // the stack pointer after it
  std::uintptr_t saved_register;  // ebx of the caller (32-bit x86)
};
extern Read8Capture pikta_test_read8_capture;
}

namespace {

using pikta::host::Image;
using pikta::host::ImageKind;
using pikta::host::ImageSpec;
using pikta::host::Layout;
using pikta::host::Variant;

static_assert(sizeof(Read8Capture) == 7 * sizeof(void*));

using pikta::test::kFloatSamplers;
using pikta::test::kLayouts;
using pikta::test::layout_name;

// A signalling NaN that no read returns: every register word not written by
// the result keeps it.
constexpr std::uint32_t kPoison = 0x7FA5A5A5u;

// The bytes the eight-pixel read pops on this architecture.
#if defined(__i386__)
constexpr std::uintptr_t kPoppedBytes = 4;
#else
constexpr std::uintptr_t kPoppedBytes = 0;
#endif

// Coordinates well inside both test images (9 x 5 and 5 x 4 x 3 texels),
// on no fast path in particular, scaled for normalized samplers.
struct Coords {
  float x[8], y[8], z[4];
};

Coords coords(unsigned mode, const Image& image) {
  Coords c = {{1.3f, 2.6f, 4.1f, 3.7f, 0.8f, 2.2f, 3.9f, 1.6f},
              {0.6f, 1.9f, 3.2f, 2.4f, 1.1f, 2.8f, 0.9f, 3.6f},
              {0.7f, 2.3f, 1.4f, 1.9f}};
  if (mode & PIKTA_NORMALIZED_COORDS) {
    for (float& v : c.x) v /= static_cast<float>(image.width());
    for (float& v : c.y) v /= static_cast<float>(image.height());
    for (float& v : c.z) v /= static_cast<float>(image.depth());
  }
  return c;
}

void fill(Image& image) {
  image.fill(
      [](int x, int y, int z, int c) { return (x * 37 + y * 101 + z * 53 + c * 59) % 255 - 127; });
}

class ReturnRegisters : public ::testing::TestWithParam<Variant> {
 protected:
  bool avx() const { return GetParam() == Variant::avx10; }

  // Calls `fn` through the assembly caller with the coordinate vectors
  // (nullptr z for a 2D read) and checks the result registers against the
  // sixteen floats of an ordinary call.
  void check_read4(const void* fn, const ImageDescriptor* desc, const float* x, const float* y,
                   const float* z, const float (&expected)[16], const std::string& what) const {
    // The four registers back to back as 32-bit words, 4 per register (SSE)
    // or 8 (AVX); float f of the result is then word f of the registers.
    const int words = avx() ? 8 : 4;
    std::uint32_t in[32], out[32];
    for (std::uint32_t& w : in) w = kPoison;
    std::memcpy(in, x, 16);
    std::memcpy(in + words, y, 16);
    if (z) std::memcpy(in + 2 * words, z, 16);
    (avx() ? pikta_test_read4_avx : pikta_test_read4_sse)(fn, desc, in, out);
    for (int f = 0; f < 16; ++f) {
      EXPECT_EQ(out[f], pikta::test::bits(expected[f]))
          << what << ": float " << f << " in " << (avx() ? "ymm" : "xmm") << f / words;
    }
  }
};

TEST_P(ReturnRegisters, Read4Of2DImagesReturnsInVectorRegisters) {
  Image image(ImageSpec{.kind = ImageKind::image2d, .width = 9, .height = 5});
  fill(image);
  const auto& calls = pikta::host::variant_calls(GetParam());
  for (unsigned mode : kFloatSamplers) {
    for (Layout layout : kLayouts) {
      auto* fn = pikta::test::read4_2d_slot(GetParam(), layout, mode);
      const Coords c = coords(mode, image);
      float expected[16];
      calls.read4_2d(fn, image.desc(), c.x, c.y, expected);
      check_read4(reinterpret_cast<const void*>(fn), image.desc(), c.x, c.y, nullptr, expected,
                  std::string("read4 2D ") + layout_name(layout) + " mode " + std::to_string(mode));
    }
  }
}

TEST_P(ReturnRegisters, Read4Of3DImagesReturnsInVectorRegisters) {
  Image image(ImageSpec{.kind = ImageKind::image3d, .width = 5, .height = 4, .depth = 3});
  fill(image);
  const auto& calls = pikta::host::variant_calls(GetParam());
  for (unsigned mode : kFloatSamplers) {
    for (Layout layout : kLayouts) {
      auto* fn = pikta::test::read4_3d_slot(GetParam(), layout, mode);
      const Coords c = coords(mode, image);
      float expected[16];
      calls.read4_3d(fn, image.desc(), c.x, c.y, c.z, expected);
      check_read4(reinterpret_cast<const void*>(fn), image.desc(), c.x, c.y, c.z, expected,
                  std::string("read4 3D ") + layout_name(layout) + " mode " + std::to_string(mode));
    }
  }
}

TEST_P(ReturnRegisters, Read8ReturnsTheResultPointerAndPopsItOn32BitX86) {
  Image image(ImageSpec{.kind = ImageKind::image2d, .width = 9, .height = 5});
  fill(image);
  const auto& calls = pikta::host::variant_calls(GetParam());
  auto* trampoline = reinterpret_cast<pikta_read8_2d_fn*>(&pikta_test_read8_trampoline);
  for (unsigned mode : kFloatSamplers) {
    for (Layout layout : kLayouts) {
      auto* fn = pikta::test::read8_2d_slot(GetParam(), layout, mode);
      const std::string what =
          std::string("read8 ") + layout_name(layout) + " mode " + std::to_string(mode);
      const Coords c = coords(mode, image);
      float expected[32], through_trampoline[32];
      calls.read8_2d(fn, image.desc(), c.x, c.y, expected);
      pikta_test_read8_capture = {};
      pikta_test_read8_capture.slot = reinterpret_cast<std::uintptr_t>(fn);
      calls.read8_2d(trampoline, image.desc(), c.x, c.y, through_trampoline);
      const Read8Capture& r = pikta_test_read8_capture;
      EXPECT_NE(r.result_pointer, 0u) << what;
      EXPECT_EQ(r.returned, r.result_pointer) << what << ": the result pointer in rax / eax";
      EXPECT_EQ(r.stack_after, r.stack_before + kPoppedBytes)
          << what << ": stack pointer after the call";
      for (int f = 0; f < 32; ++f)
        EXPECT_EQ(pikta::test::bits(through_trampoline[f]), pikta::test::bits(expected[f]))
            << what << ": float " << f;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Variants, ReturnRegisters, ::testing::ValuesIn(pikta::test::variants()),
                         pikta::test::variant_name);

}  // namespace
