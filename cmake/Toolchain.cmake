# Compiler settings shared by every target of the project.

# Game logic must give the same results in every build: no fused multiply-add
# contraction and no fast-math anywhere.
add_compile_options(-ffp-contract=off -fno-fast-math)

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
# ccache is installed; without it the compiler runs directly.
find_program(QV_CCACHE ccache)
if(QV_CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER ${QV_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${QV_CCACHE})
endif()

# Linking the test programs takes a fair share of the build: Debian's lld links
# several times faster than the default linker, used when installed. (mold 1.10
# was tried and dropped: it can place a one-byte thread-local block at the start
# of the read-only-after-relocation range, off a page boundary, and the loader
# then refuses to start the program.)
if(NOT QV_BUILD_FUZZ)
  find_program(QV_LLD ld.lld)
  if(QV_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()
