// Counts every allocation made through operator new in this test program.
#pragma once

namespace render_test {

/// Allocations since the program started.
long Allocations();

}  // namespace render_test
