// Under LeakSanitizer: the system libraries behind a real window keep caches for the life of
// the process (font configuration, the script engine); they are not ours.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n"
         "leak:libjavascriptcoregtk-4.1.so\n";
}
