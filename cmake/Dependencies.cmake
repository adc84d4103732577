# Every outside library comes from Debian's packages, found through pkg-config.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(DBUS REQUIRED IMPORTED_TARGET dbus-1)
pkg_check_modules(ZLIB REQUIRED IMPORTED_TARGET zlib)
pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(JPEG REQUIRED IMPORTED_TARGET libjpeg)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(PUGIXML REQUIRED IMPORTED_TARGET pugixml)
pkg_check_modules(TINYXML REQUIRED IMPORTED_TARGET tinyxml)
pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)
pkg_check_modules(VORBISENC REQUIRED IMPORTED_TARGET vorbisenc)
pkg_check_modules(VORBIS REQUIRED IMPORTED_TARGET vorbis ogg)
find_package(OpenGL REQUIRED)

# libbacktrace of GCC's runtime (Debian's libgcc-12-dev, which g++ brings)
# names the functions of crash reports from the debug information. Its header
# lies among the compiler's own headers: only it is copied into the build
# tree, so that nothing else of that folder shadows another compiler's.
execute_process(COMMAND gcc -print-file-name=libbacktrace.a
                OUTPUT_VARIABLE QV_BACKTRACE_LIBRARY OUTPUT_STRIP_TRAILING_WHITESPACE)
get_filename_component(QV_BACKTRACE_DIR "${QV_BACKTRACE_LIBRARY}" DIRECTORY)
if(NOT IS_ABSOLUTE "${QV_BACKTRACE_LIBRARY}" OR NOT EXISTS "${QV_BACKTRACE_LIBRARY}"
   OR NOT EXISTS "${QV_BACKTRACE_DIR}/include/backtrace.h")
  message(FATAL_ERROR "libbacktrace not found (install GCC's libgcc-12-dev)")
endif()
foreach(header backtrace.h backtrace-supported.h)
  configure_file("${QV_BACKTRACE_DIR}/include/${header}"
                 "${CMAKE_BINARY_DIR}/libbacktrace/${header}" COPYONLY)
endforeach()
add_library(qv_libbacktrace INTERFACE)
target_include_directories(qv_libbacktrace SYSTEM INTERFACE "${CMAKE_BINARY_DIR}/libbacktrace")
target_link_libraries(qv_libbacktrace INTERFACE "${QV_BACKTRACE_LIBRARY}")

if(QV_BUILD_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(QV_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
