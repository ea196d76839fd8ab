#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace monthly::icons {

// Makes a drawing safe for the renderer, which would otherwise load pictures from `data:`
// addresses and draw text in the system's fonts. Parses the text as XML without network
// access, DTD loading, entity substitution or XInclude, then removes, by case-exact local name
// under any prefix, the DOCTYPE, processing instructions, XInclude (`include`), `image` and
// `text` elements and every `href` that does not start with "#". Refuses the drawing when it
// does not parse, or when an attribute without a namespace or the text of a `style` element
// holds a backslash, "@import" or a "url(" (any case) not aimed at "#": CSS escapes and
// outside references are routes to a picture. Answers the cleaned XML text. Safe from any
// thread.
std::optional<std::string> filter_svg(std::string_view text);

}  // namespace monthly::icons
