# Writes the build stamp (the commit the build was made from and when) as a C++ source, run by
# the build on every invocation: cmake -DSOURCE_DIR=... -DOUT=... -P scripts/build-stamp.cmake
# The file is rewritten only when the commit (or whether the tree has changes) differs from the
# stamp already there, so an unchanged tree rebuilds nothing and keeps its date. A source tree
# without git (a tarball) is stamped "unknown".
find_package(Git QUIET)
set(_commit "unknown")
set(_describe "unknown")
if(GIT_FOUND AND EXISTS "${SOURCE_DIR}/.git")
  execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${SOURCE_DIR}" rev-parse HEAD
                  OUTPUT_VARIABLE _out RESULT_VARIABLE _rc OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(_rc EQUAL 0 AND _out MATCHES "^[0-9a-f]+$")
    set(_commit "${_out}")
    execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${SOURCE_DIR}" describe --always --dirty --tags
                    OUTPUT_VARIABLE _out RESULT_VARIABLE _rc OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(_rc EQUAL 0 AND _out MATCHES "^[-A-Za-z0-9._/]+$")
      set(_describe "${_out}")
    endif()
  endif()
endif()
set(_key "// stamp ${_commit} ${_describe}")
if(EXISTS "${OUT}")
  file(STRINGS "${OUT}" _first LIMIT_COUNT 1)
  if(_first STREQUAL _key)
    return()
  endif()
endif()
string(TIMESTAMP _date "%Y/%m/%d %H:%M:%S" UTC)
file(WRITE "${OUT}.tmp" "${_key}
// Written by scripts/build-stamp.cmake; do not edit.
#include \"app/BuildInfo.h\"

namespace App {
const char* const BuildInfo::BUILD_TIMESTAMP = \"${_date}\";
const char* const BuildInfo::COMMIT_HASH = \"${_commit}\";
const char* const BuildInfo::SOURCE_DESCRIPTION = \"${_describe}\";
}  // namespace App
")
file(RENAME "${OUT}.tmp" "${OUT}")
