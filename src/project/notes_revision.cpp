/*
 * Derives the revision from the notes and a key such as "release:v1.2".
 */
#include "project/notes_revision.h"

#include "store/translation_keys.h"

namespace translation {

std::string notes_revision(const Release& release) {
  return revision(release.notes, "release:" + release.tag);
}

}  // namespace translation
