// Counts every allocation of the test program (the global operator new is replaced).
#pragma once

namespace ui_test {
long AllocationCount();
}  // namespace ui_test
