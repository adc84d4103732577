// anm2tool: makes keyframed animation files from their descriptions and
// describes animation files.
//
//   anm2tool build <description.xml> <file.anm2>
//       writes the animation file and, when the description has tracks, the
//       track list beside it (the same name with the extension "apl")
//   anm2tool dump <file.anm2>
//       prints the description of the file and of the track list beside it
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "animation_description.h"
#include "engine/anim/keyframe/animation_writer.h"
#include "engine/core/files/file_manager.h"

namespace {

int Build(const char* descriptionPath, const char* outputPath) {
  std::vector<uint8_t> bytes;
  if (!FileLoadBytes(descriptionPath, &bytes)) {
    std::fprintf(stderr, "anm2tool: cannot read %s\n", descriptionPath);
    return 1;
  }
  N_Animation root;
  std::string error;
  if (!ReadAnimationDescription(std::string(bytes.begin(), bytes.end()), &root, &error)) {
    std::fprintf(stderr, "anm2tool: %s: %s\n", descriptionPath, error.c_str());
    return 1;
  }
  if (!SaveAnimation(outputPath, root)) {
    std::fprintf(stderr, "anm2tool: cannot write %s or its track list\n", outputPath);
    return 1;
  }
  return 0;
}

int Dump(const char* path) {
  std::vector<uint8_t> bytes;
  if (!FileLoadBytes(path, &bytes)) {
    std::fprintf(stderr, "anm2tool: cannot read %s\n", path);
    return 1;
  }
  // Read as bytes, not as a root file: the root keeps the name its records
  // give, and no image or font is looked for.
  N_Animation root;
  size_t consumed = 0;
  const bool whole = root.LoadFromBytes(bytes.data(), bytes.size(), nullptr, &consumed);
  std::vector<uint8_t> trackBytes;
  const std::string trackListPath = TrackListPath(path);
  if (!trackListPath.empty() && FileLoadBytes(trackListPath.c_str(), &trackBytes) &&
      !ReadTrackList(trackBytes.data(), trackBytes.size(), &root.tracks)) {
    std::fprintf(stderr, "anm2tool: %s is damaged; its whole tracks are shown\n",
                 trackListPath.c_str());
  }
  std::fputs(DescribeAnimation(root).c_str(), stdout);
  if (!whole) {
    std::fprintf(stderr, "anm2tool: %s is damaged after byte %zu; what came before is shown\n",
                 path, consumed);
    return 1;
  }
  if (consumed < bytes.size()) {
    std::fprintf(stderr, "anm2tool: %s has %zu bytes after the animation\n", path,
                 bytes.size() - consumed);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "build") == 0) return Build(argv[2], argv[3]);
  if (argc == 3 && std::strcmp(argv[1], "dump") == 0) return Dump(argv[2]);
  std::fprintf(stderr,
               "usage: anm2tool build <description.xml> <file.anm2>\n"
               "       anm2tool dump <file.anm2>\n");
  return 2;
}
