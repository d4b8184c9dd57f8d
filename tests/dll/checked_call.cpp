// The call thunk of checked_call.h, in i386 assembly: only assembly can see the stack pointer and the
// registers on both sides of a call without the compiler repairing them in between.
#include "checked_call.h"

// Filled by the thunk: [0] its frame (EBP), [1] ESP at the call, [2] EAX after, [3] ESP after,
// [4..7] EBX, ESI, EDI, EBP after. One test thread, so one static record serves.
extern "C" uint32_t ql_trace[8];
uint32_t ql_trace[8];
extern "C" void ql_call_raw(const void* function, const uint32_t* args, int32_t count, int32_t misalign);

constexpr uint32_t kEbxMark = 0x5EB0B0B0;
constexpr uint32_t kEsiMark = 0x5E51E51E;
constexpr uint32_t kEdiMark = 0x5ED1ED1E;

asm(R"(
  .intel_syntax noprefix
  .text
  .globl _ql_call_raw
_ql_call_raw:
  push ebp
  mov ebp, esp
  push ebx
  push esi
  push edi
  mov dword ptr [_ql_trace], ebp
  /* ESP at the call = misalign (mod 16): after the pushes of count words, so start at (misalign + 4 * count) mod 16 */
  mov eax, [ebp+20]
  mov ecx, [ebp+16]
  lea eax, [eax+ecx*4]
  and eax, 15
  mov edx, esp
  and edx, -16
  sub edx, 64
  add edx, eax
  mov esp, edx
  mov edx, [ebp+12]
  test ecx, ecx
  jz 2f
1:
  push dword ptr [edx+ecx*4-4]
  dec ecx
  jnz 1b
2:
  mov dword ptr [_ql_trace+4], esp
  mov eax, [ebp+8]
  mov ebx, 0x5EB0B0B0
  mov esi, 0x5E51E51E
  mov edi, 0x5ED1ED1E
  call eax
  mov dword ptr [_ql_trace+8], eax
  mov dword ptr [_ql_trace+12], esp
  mov dword ptr [_ql_trace+16], ebx
  mov dword ptr [_ql_trace+20], esi
  mov dword ptr [_ql_trace+24], edi
  mov dword ptr [_ql_trace+28], ebp
  mov ebp, dword ptr [_ql_trace]
  lea esp, [ebp-12]
  pop edi
  pop esi
  pop ebx
  pop ebp
  ret
  .att_syntax prefix
)");

namespace {

struct FloatState {
  uint16_t x87;
  uint32_t mxcsr;
  bool operator==(const FloatState&) const = default;
};

FloatState ReadFloatState() {
  FloatState state{};
  asm volatile("fnstcw %0" : "=m"(state.x87) : : "memory");
  asm volatile("stmxcsr %0" : "=m"(state.mxcsr) : : "memory");
  return state;
}

}  // namespace

CheckedCall CallStdcall(const void* function, const uint32_t* args, int count, int misalign) {
  const FloatState before = ReadFloatState();
  ql_call_raw(function, args, count, misalign);
  const FloatState after = ReadFloatState();
  CheckedCall call{};
  call.result = ql_trace[2];
  // The arguments sit count words above ESP at the call; a callee that pops them leaves ESP there.
  call.stackDelta = static_cast<int32_t>(ql_trace[3] - (ql_trace[1] + 4u * static_cast<uint32_t>(count)));
  call.registersKept = ql_trace[4] == kEbxMark && ql_trace[5] == kEsiMark && ql_trace[6] == kEdiMark &&
                       ql_trace[7] == ql_trace[0];
  call.floatStateKept = before == after;
  return call;
}
