// Counts every allocation of the test program (the global operator new is replaced).
#pragma once

namespace input_test {
long AllocationCount();
}  // namespace input_test
