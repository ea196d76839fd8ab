#pragma once

#include <gtk/gtk.h>

#include "platform/folder_picker.h"

namespace host {

// The core's folder picker: the system's native folder chooser, modal to `parent`, shown on
// the GTK main thread while the calling task waits for the user's answer: the chosen folder, or
// nothing when the user cancelled or the window is gone. Build it on the main thread; call the
// picker from any thread but the main thread, while the main loop runs.
platform::FolderPicker folder_picker(GtkWindow* parent);

}  // namespace host
