// Which of the current world's colours a component asks for.
#pragma once

namespace tidewell {

enum class ColorType { Highlight = 0, Bright = 1, Back = 2 };

}  // namespace tidewell
