# Compiler settings shared by every target of the project.

# Game logic must give the same results in every build: no fused multiply-add
# contraction and no fast-math anywhere.
add_compile_options(-ffp-contract=off -fno-fast-math)

# The optimised build (tests, `make run`) keeps the line tables and function
# names that crash reports and profilers read, not the local variables:
# much less to compile and link.
set(CMAKE_C_FLAGS_RELWITHDEBINFO "-O2 -g1 -DNDEBUG")
set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O2 -g1 -DNDEBUG")

if(QV_SANITIZE)
  # -g1 keeps the functions and line tables the sanitizers' reports need, and
  # drops the local-variable information that makes these objects large.
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer -g1)
  add_link_options(-fsanitize=address,undefined)
endif()

# ThreadSanitizer build (make tsan): the sound library's streaming thread
# against the main thread.
if(QV_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

if(QV_BUILD_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# Warnings apply to our own code only (set per target by qv_warnings).
function(qv_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

# Rebuilds of several checkouts of the project share compiled objects when
# ccache is installed (scripts/install-deps installs it); without it the
# compiler runs directly. The cache is the user's own (ccache's folder under
# the user's cache home, or CCACHE_DIR), one for every clone on the machine:
# paths inside the checkout are hashed relative to it and the build folder's
# path is left out, so a fresh clone anywhere finds what another compiled.
# The debug information and __FILE__ (which every test assertion expands)
# name the checkout's files relative to it, so that an object taken from the
# cache is the same whichever clone compiled it: a unity batch includes its
# files by their absolute paths, and with those in __FILE__ a fresh clone
# found none of the test programs' objects in the cache.
# The test programs reuse a precompiled header, which ccache takes only when
# told that the header's macros and the time macros do not matter (the tests'
# code uses none of the latter): they get a launcher of their own
# (qv_ccache_pch), and the rest of the code keeps the strict one.
# ccache's inode cache keeps the hash of each file it read, by the file's
# inode, size and times, for the next compiler run: without it every test
# object's lookup hashed the 98 MB precompiled header anew, and every
# object the headers it includes.
find_program(QV_CCACHE ccache)
if(QV_CCACHE)
  set(QV_CCACHE_LAUNCHER env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1
      CCACHE_INODECACHE=1 ${QV_CCACHE})
  set(QV_CCACHE_PCH_LAUNCHER env CCACHE_BASEDIR=${CMAKE_SOURCE_DIR} CCACHE_NOHASHDIR=1
      CCACHE_INODECACHE=1 CCACHE_SLOPPINESS=pch_defines,time_macros ${QV_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${QV_CCACHE_LAUNCHER})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${QV_CCACHE_LAUNCHER})
  add_compile_options(-fdebug-prefix-map=${CMAKE_SOURCE_DIR}=. -fmacro-prefix-map=${CMAKE_SOURCE_DIR}=.)
endif()

# qv_ccache_pch(<target>)
# A target that makes or reuses a precompiled header compiles through ccache
# with the sloppiness such headers need.
function(qv_ccache_pch target)
  if(QV_CCACHE)
    set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER "${QV_CCACHE_PCH_LAUNCHER}")
  endif()
endfunction()

# Thin static libraries: each names its objects where the build left them
# instead of holding a copy. Copying every object of the sanitized build into
# its library took about a second a library, each build, even when every
# object came from the compiler cache.
foreach(lang C CXX)
  set(CMAKE_${lang}_ARCHIVE_CREATE "<CMAKE_AR> qcT <TARGET> <LINK_FLAGS> <OBJECTS>")
  set(CMAKE_${lang}_ARCHIVE_APPEND "<CMAKE_AR> qT <TARGET> <LINK_FLAGS> <OBJECTS>")
endforeach()

# Linking the test programs takes a fair share of the build: Debian's lld links
# several times faster than the default linker, used when installed. (mold 1.10
# was tried and dropped: it can place a one-byte thread-local block at the start
# of the read-only-after-relocation range, off a page boundary, and the loader
# then refuses to start the program.)
# lld reads the symbols of an archive's members itself: the archives it links
# need no index of them, whose making read every object a second time (ar,
# then ranlib) in each build, cache or not.
if(NOT QV_BUILD_FUZZ)
  find_program(QV_LLD ld.lld)
  if(QV_LLD)
    add_link_options(-fuse-ld=lld)
    foreach(lang C CXX)
      set(CMAKE_${lang}_ARCHIVE_CREATE "<CMAKE_AR> qcTS <TARGET> <LINK_FLAGS> <OBJECTS>")
      set(CMAKE_${lang}_ARCHIVE_APPEND "<CMAKE_AR> qTS <TARGET> <LINK_FLAGS> <OBJECTS>")
      set(CMAKE_${lang}_ARCHIVE_FINISH "")
    endforeach()
  endif()
endif()
