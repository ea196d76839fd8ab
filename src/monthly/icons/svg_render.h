#pragma once

#include <optional>
#include <string_view>

#include "monthly/icons/image.h"

namespace monthly::icons {

// Draws a filtered drawing (`filter_svg`) centred into a transparent 96 x 96 picture: no base
// file, 96 dots per inch, its size from its intrinsic size in pixels or else its viewBox,
// scaled by 96 over its larger side. Refuses a drawing that does not load, whose width or
// height is not positive and finite, or whose larger side is more than 1.5 times the smaller.
// Safe from any thread.
std::optional<Image> render_svg(std::string_view filtered);

}  // namespace monthly::icons
