// Calls a function of the DLL the way a 32-bit Windows client does, with the stack pointer and the
// callee-saved registers watched, so that a wrong calling convention fails loudly instead of quietly.
#ifndef QL_TESTS_DLL_CHECKED_CALL_H
#define QL_TESTS_DLL_CHECKED_CALL_H

#include <cstdint>

struct CheckedCall {
  uint32_t result;      // EAX after the call
  int32_t stackDelta;   // ESP after the call minus ESP before the arguments: 0 when the callee pops them
  bool registersKept;   // EBX, ESI, EDI and EBP came back as they went in
  bool floatStateKept;  // the x87 control word and MXCSR came back as they went in
};

// Pushes count 32-bit arguments (args[0] is the first, pushed last) with ESP at the call instruction
// equal to misalign modulo 16: Windows callers promise only 4-byte stack alignment, so the DLL must
// work with each of 0, 4, 8 and 12.
CheckedCall CallStdcall(const void* function, const uint32_t* args, int count, int misalign);

#endif
