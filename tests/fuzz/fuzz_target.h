#pragma once
// Every fuzz target defines this entry point. Built with clang's libFuzzer
// (-DHW_FUZZ=ON) it is driven by the fuzzer; otherwise fuzz_driver.cpp runs it
// over the seed corpus and a fixed number of deterministic mutations of each
// seed, so every test run exercises the same code.
//
// A target must never crash, hang or trip a sanitizer, whatever the bytes; a
// broken invariant is reported with FuzzCheck, which aborts.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace hw::fuzz {

inline void FuzzCheck(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "fuzz invariant broken: %s\n", what);
  std::abort();
}

}  // namespace hw::fuzz
