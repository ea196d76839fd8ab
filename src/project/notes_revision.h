#pragma once

#include <string>

#include "project/release.h"

namespace translation {

// The revision key of a release's notes: `revision` over its notes with the key "release:"
// and its tag.
std::string notes_revision(const Release& release);

}  // namespace translation
