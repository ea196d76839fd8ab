// A stand-in for macOS's sysctl on other systems. It knows one key, the one that tells Apple
// silicon apart: "-n hw.optional.arm64" prints "1" on 64-bit ARM and "0" elsewhere.
#include <cstdio>
#include <string_view>

int main(int argc, char** argv) {
  if (argc == 3 && std::string_view(argv[1]) == "-n" &&
      std::string_view(argv[2]) == "hw.optional.arm64") {
#if defined(__aarch64__)
    std::puts("1");
#else
    std::puts("0");
#endif
    return 0;
  }
  std::fputs("sysctl: unknown oid\n", stderr);
  return 1;
}
