// Counts every allocation a test program makes (the global allocation functions are replaced).
#pragma once

namespace tidewell::testing {

/// Allocations (every form of operator new and new[]) since the program started.
long AllocationCount();

}  // namespace tidewell::testing
