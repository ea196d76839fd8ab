# Embeds a data file into a target as a generated C++ source under the build folder's
# src/generated/embedded: a header "embedded/<symbol>.h" declaring
#   namespace embedded { extern const std::string_view <symbol>; }
# and a source holding the file's bytes, regenerated whenever the file changes.
#
#   tavelo_embed(<target> <symbol> <file>)
#
# Run as a script (cmake -P) this file writes the source: -DINPUT=... -DOUTPUT=... -DSYMBOL=...

if(CMAKE_SCRIPT_MODE_FILE)
  file(READ "${INPUT}" bytes HEX)
  string(LENGTH "${bytes}" digits)
  math(EXPR size "${digits} / 2")
  # 32 bytes per line, each as 0xNN.
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${bytes}")
  string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){32})" "\\1\n  " bytes "${bytes}")
  file(WRITE "${OUTPUT}"
    "// Generated from ${INPUT}; do not edit.\n"
    "#include \"embedded/${SYMBOL}.h\"\n\n"
    "namespace {\n"
    "const unsigned char bytes[] = {\n  ${bytes}0x00};\n"
    "}  // namespace\n\n"
    "namespace embedded {\n"
    "const std::string_view ${SYMBOL}(reinterpret_cast<const char*>(bytes), ${size});\n"
    "}  // namespace embedded\n")
  return()
endif()

set(TAVELO_EMBED_SCRIPT "${CMAKE_CURRENT_LIST_FILE}")

function(tavelo_embed target symbol input)
  set(folder "${PROJECT_BINARY_DIR}/src/generated/embedded")
  set(source "${folder}/${symbol}.cpp")
  file(MAKE_DIRECTORY "${folder}")
  file(CONFIGURE OUTPUT "${folder}/${symbol}.h" CONTENT
"// Generated; do not edit.
#pragma once

#include <string_view>

namespace embedded {

// The bytes of ${input}.
extern const std::string_view ${symbol};

}  // namespace embedded
")
  add_custom_command(
    OUTPUT "${source}"
    COMMAND "${CMAKE_COMMAND}" "-DINPUT=${input}" "-DOUTPUT=${source}" "-DSYMBOL=${symbol}"
            -P "${TAVELO_EMBED_SCRIPT}"
    DEPENDS "${input}" "${TAVELO_EMBED_SCRIPT}"
    COMMENT "Embedding ${input}"
    VERBATIM)
  target_sources(${target} PRIVATE "${source}")
endfunction()
