// The sampled signature number of a file: bits 16 to 31 of its modification time and a few hundred
// single bytes taken at even steps between 11.8 % and 61.8 % of its length, hashed with HashText.
#pragma once
#include <cstddef>
#include <cstdint>

inline constexpr size_t kSampleBufferSize = 256;     // two time bytes, the samples and a NUL
inline constexpr int32_t kMaxSamples = 253;          // kSampleBufferSize less the time bytes and the NUL
inline constexpr uint32_t kSamplesPerRange = 157;    // the step divides the range into this many parts
inline constexpr unsigned char kZeroTimeByte = 157;  // stands for a time byte that is 0

// Which offsets are sampled in a file of size bytes: first, first + step, ... count of them.
struct SamplePlan {
  int32_t first;
  int32_t step;
  int32_t count;
};

// The sampling plan for a file of size bytes (st_size as a signed 32-bit number). The range runs from
// size * 0.118 to size * 0.618, products in binary64 and cut toward zero, both ends inclusive, in steps
// of a 157th of its length. Where that step is 0 (sizes up to 310 bytes) it is taken as 1; offsets lie
// within the file (none for size 0 or less); and the plan ends at kMaxSamples offsets (sizes of 505 to
// 624 bytes would have up to 313).
SamplePlan PlanSamples(int32_t size) noexcept;

// The signature of the file at path; 0 for a null path, a file that cannot be opened (a directory
// cannot) and a file whose size and time cannot be read. A read that delivers no byte (the file shrank
// after it was opened) ends the sampling there: the time bytes and the samples read before it count.
uint32_t ComputeFileSignature(const char* path) noexcept;
