#pragma once
// Where the checkout and the build folder are, found at run time: a test
// program's code names its folders by their paths below them (QV_SAMPLE_DIR
// and the like, which the CMakeLists.txt define as these calls), so that its
// objects are the same whichever clone compiled them and the compiler cache
// shares them between clones.

namespace testing_support {

// <checkout>/<relative> and <build folder>/<relative>, kept for the whole run.
const char* SourcePath(const char* relative);
const char* BuildPath(const char* relative);

}  // namespace testing_support
