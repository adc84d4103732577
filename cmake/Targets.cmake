# Helpers that give every folder the same shape: one library per source folder,
# one test program per test folder.

# qv_library(<name> [DEPS <targets...>])
# Builds the .cpp files of the calling folder into a static library. Headers are
# included by their path below src/ (for example "engine/core/text.h").
function(qv_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${sources})
  qv_unity(${name})
  # The sanitized build optimises the code under test a little, as the
  # address sanitizer's makers advise: unoptimised, each of the game's
  # iterator steps and accessors was a call with a checked stack frame of its
  # own, most of a sanitized level's play. The tests' own files stay
  # unoptimised: at -O1 with the sanitizers they took twice as long to compile.
  if(QV_SANITIZE)
    target_compile_options(${name} PRIVATE -O1)
  endif()
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  qv_warnings(${name})
endfunction()

# qv_test(<name> [DEPS <targets...>] [OWN_RUNS <gtest filter>] [COST <n>] [BATCHES <n>])
# Builds the *_test.cpp files of the calling folder into one GoogleTest program
# and registers each test with CTest. Every test runs headless in its own
# temporary HOME and XDG folders (see tests/support/test_main.cpp).
#
# How `make test` runs them, each test once in each build:
# - The tests named by OWN_RUNS (long ones, which ctest had better run beside
#   the others than one after another in one process) run in a process each,
#   in both builds, and nowhere else.
# - The release build runs the program's other tests whole, as
#   Whole.<name>: every test in order in one process, so that state a test
#   leaves behind fails a later one.
# - The sanitizer builds run the program's other tests in BATCHES processes
#   (Batch.<name>.<k>, gtest's shards: the k-th takes every BATCHES-th test
#   from the k-th on), each in an order of its own (shuffled with a fixed
#   seed), so that a test that leans on what an earlier one set up fails
#   there. A sanitized process's start and exit (the sanitizers' set-up,
#   the leak check's scan, the loader relocating the GL driver) cost more
#   than most tests: one per test was most of the sanitized suite's time.
# Every other test also has a process of its own registered (label
# `single`), for running by hand (`ctest -L single`, or `ctest -R <name>`);
# the program is meant to pass run whole and run one test per process alike.
# COST starts the program's tests before those of cheaper programs (ctest
# runs the costliest first while it has no times of its own yet), so that a
# long one does not run on alone at the end.
function(qv_test name)
  cmake_parse_arguments(ARG "" "OWN_RUNS;COST;BATCHES" "DEPS" ${ARGN})
  if(NOT ARG_COST)
    set(ARG_COST 0)
  endif()
  if(NOT ARG_BATCHES)
    set(ARG_BATCHES 1)
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  add_executable(${name} ${sources})
  qv_unity(${name})
  target_link_libraries(${name} PRIVATE test_support ${ARG_DEPS})
  target_precompile_headers(${name} REUSE_FROM test_support)
  qv_ccache_pch(${name})
  # Position-dependent test programs: a position-independent one spends a
  # good part of each of the suite's thousand-odd starts applying its own
  # relocations (three quarters of a million in the sanitizer build).
  target_link_options(${name} PRIVATE -no-pie)
  qv_test_code(${name})
  qv_warnings(${name})
  # A time limit only catches a hang (every gameplay test steps a bounded
  # number of times), so it leaves room for the slowest case: the sanitizers
  # run the suite several times slower, and a loaded machine (CI's two cores,
  # each shared) slows the heaviest drawing tests three- or fourfold.
  set(timeout 400)
  if(QV_SANITIZE)
    set(timeout 900)
  endif()
  if(QV_TSAN)
    set(timeout 1200)
  endif()
  set(environment "SDL_VIDEODRIVER=offscreen")
  if(ARG_OWN_RUNS)
    gtest_discover_tests(${name}
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
      DISCOVERY_TIMEOUT 60
      TEST_FILTER "${ARG_OWN_RUNS}"
      PROPERTIES ENVIRONMENT "${environment}" TIMEOUT ${timeout} COST ${ARG_COST} LABELS own)
    set(others "*-${ARG_OWN_RUNS}")
  else()
    set(others "*")
  endif()
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    DISCOVERY_TIMEOUT 60
    TEST_FILTER "${others}"
    PROPERTIES ENVIRONMENT "${environment}" TIMEOUT ${timeout} LABELS single)
  if(QV_SANITIZE OR QV_TSAN)
    math(EXPR last "${ARG_BATCHES} - 1")
    foreach(batch RANGE ${last})
      add_test(NAME Batch.${name}.${batch}
               COMMAND ${name} --gtest_filter=${others} --gtest_shuffle --gtest_random_seed=1
               WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
      set_tests_properties(Batch.${name}.${batch} PROPERTIES
                           ENVIRONMENT "${environment};GTEST_TOTAL_SHARDS=${ARG_BATCHES};GTEST_SHARD_INDEX=${batch}"
                           TIMEOUT ${timeout} COST ${ARG_COST} LABELS batch)
    endforeach()
    return()
  endif()
  # A high cost starts the whole runs first, beside the single tests, rather
  # than last on their own.
  add_test(NAME Whole.${name} COMMAND ${name} --gtest_filter=${others}
           WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  set_tests_properties(Whole.${name} PROPERTIES
                       ENVIRONMENT "${environment}" TIMEOUT 1800 COST 100 LABELS whole)
endfunction()

# qv_source_paths(<target> <macro> <path below the checkout> ...)
# qv_build_paths(<target> <macro> <file in the build folder> ...)
# Define each macro for a test program's code as that path, found at run time
# (support/source_paths.h, in the programs' precompiled header): an absolute
# path compiled in would make each clone's objects differ, and the compiler
# cache would share none of them between clones.
function(qv_source_paths target)
  set(pairs ${ARGN})
  while(pairs)
    list(POP_FRONT pairs macro path)
    target_compile_definitions(${target} PRIVATE "${macro}=testing_support::SourcePath(\"${path}\")")
  endwhile()
endfunction()
function(qv_build_paths target)
  set(pairs ${ARGN})
  while(pairs)
    list(POP_FRONT pairs macro path)
    target_compile_definitions(${target} PRIVATE
      "${macro}=testing_support::BuildPath(\"$<PATH:RELATIVE_PATH,${path},${CMAKE_BINARY_DIR}>\")")
  endwhile()
endfunction()

# qv_test_code(<target>)
# The test programs' own files need no heavy optimisation: the code under test
# keeps -O2, while the tests' files (most of the build's compile time) build at
# -O1, about a quarter faster. test_support shares it, so that the programs can
# reuse its precompiled header.
function(qv_test_code target)
  target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo>:-O1>)
endfunction()

# qv_library_group(<name> DEPS <targets...>)
# A library made of no code of its own: it brings the libraries of a folder's
# sub-folders, for callers that want the whole folder.
function(qv_library_group name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  add_library(${name} INTERFACE)
  target_link_libraries(${name} INTERFACE ${ARG_DEPS})
endfunction()

# qv_unity(<target>)
# Compiles the target's files in batches, one compiler run per batch: most of
# a file's compile time goes to the headers it shares with its neighbours.
# The batches are written here rather than by CMake's unity build, which
# includes each file by its absolute path: every clone's batches then differed,
# and the compiler cache found none of them without running the preprocessor
# first (half a second a batch, most of a build whose objects are all in the
# cache). These include each file by its path relative to the batch, the same
# in every clone. The batches are made once the folder's CMakeLists.txt is
# read, so that sources added and properties set after this call count.
function(qv_unity target)
  if(QV_UNITY)
    cmake_language(EVAL CODE "cmake_language(DEFER CALL qv_unity_batches [[${target}]])")
  endif()
endfunction()

# The target's C++ files but those marked SKIP_UNITY_BUILD_INCLUSION, in
# batches of QV_UNITY_BATCH: each batch a file in the target's build folder
# that includes them; the files themselves are left for the batches to
# compile. A batch file is rewritten only when what it includes changes, so
# that a new configure does not rebuild the target.
function(qv_unity_batches target)
  get_target_property(sources ${target} SOURCES)
  set(folder ${CMAKE_CURRENT_BINARY_DIR}/${target}_batches)
  set(text "")
  set(inBatch 0)
  set(index 0)
  set(batches "")
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.cpp$")
      continue()
    endif()
    get_source_file_property(skip ${source} SKIP_UNITY_BUILD_INCLUSION)
    if(skip)
      continue()
    endif()
    get_filename_component(path ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    file(RELATIVE_PATH relative ${folder} ${path})
    string(APPEND text "#include \"${relative}\"\n")
    set_source_files_properties(${source} PROPERTIES HEADER_FILE_ONLY ON)
    math(EXPR inBatch "${inBatch} + 1")
    if(inBatch EQUAL QV_UNITY_BATCH)
      qv_unity_write_batch(${folder} ${index} "${text}" batches)
      math(EXPR index "${index} + 1")
      set(text "")
      set(inBatch 0)
    endif()
  endforeach()
  if(inBatch GREATER 0)
    qv_unity_write_batch(${folder} ${index} "${text}" batches)
  endif()
  target_sources(${target} PRIVATE ${batches})
endfunction()

function(qv_unity_write_batch folder index text batchesVar)
  set(batch ${folder}/batch_${index}.cpp)
  file(WRITE ${batch}.new "// Made by qv_unity_batches (cmake/Targets.cmake).\n${text}")
  file(COPY_FILE ${batch}.new ${batch} ONLY_IF_DIFFERENT)
  file(REMOVE ${batch}.new)
  set(${batchesVar} ${${batchesVar}} ${batch} PARENT_SCOPE)
endfunction()
