#pragma once
// The entry point every fuzz target defines: libFuzzer calls it with each
// input, replay_main.cpp with each file of the seed corpus.

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
