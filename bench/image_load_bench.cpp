// Image files into 32-bit texture memory (A8R8G8B8: bytes blue, green, red,
// alpha, rows from the top): the engine's loaders (the file read through the
// file manager, decoded, copied into the texels) against stb_image (the file
// read and decoded as RGBA) plus the byte swizzle into the same texels; for
// the JPEG, libjpeg called directly (the file read and decoded as RGB, the
// same library and settings as the engine's loader) plus the swizzle, as
// stb_image's own JPEG decoder gives other pixels. Both sides load the same
// files and write the same texels, which are compared after every round; the
// sides take turns round by round.
//
// Files: a 1024 x 1024 picture with gradients and noise as an uncompressed
// 32-bit TGA (stored bottom-up, as most tools write them), an uncompressed
// 24-bit TGA, run-length-encoded 32-bit and 24-bit TGAs (the transparent
// border stored as zero texels, as painting tools write it, so that the file
// holds both repeat and literal packets), a run-length-encoded 32-bit TGA of
// flat 64 x 64 fills (mostly repeat packets), 32-bit and 24-bit PNGs, and a
// baseline colour JPEG of quality 90. The run-length 32-bit files are also
// loaded for their colour and alpha in one copy (a sprite made of an alpha
// image alone), which must cost no more than the colour alone.
//
// Usage: bench_image_load [rounds]
#include <stb_image.h>
#include <stb_image_write.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
// libjpeg's header needs FILE and size_t first.
#include <jpeglib.h>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/render/image/image.h"
#include "engine/render/sprites/sprite_loading.h"
#include "rounds.h"

namespace {

constexpr int kSide = 1024;

// RGBA bytes, top row first: smooth colour with a little noise, so that the
// PNG compresses like a painted sprite rather than a flat fill.
std::vector<uint8_t> Picture() {
  std::vector<uint8_t> rgba(static_cast<size_t>(kSide) * kSide * 4);
  uint32_t seed = 7;
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      seed = seed * 1664525u + 1013904223u;
      const int noise = static_cast<int>(seed >> 29);
      uint8_t* p = &rgba[(static_cast<size_t>(y) * kSide + x) * 4];
      p[0] = static_cast<uint8_t>(x / 4 + noise);
      p[1] = static_cast<uint8_t>(y / 4 + noise);
      p[2] = static_cast<uint8_t>((x + y) / 8 + noise);
      p[3] = static_cast<uint8_t>(x < 64 || y < 64 ? 0 : 255 - (x ^ y) / 16);
    }
  }
  return rgba;
}

// RGBA bytes of flat 64 x 64 tiles, as drawn art with large fills: a
// run-length file of it is mostly repeat packets.
std::vector<uint8_t> FlatPicture() {
  std::vector<uint8_t> rgba(static_cast<size_t>(kSide) * kSide * 4);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      uint8_t* p = &rgba[(static_cast<size_t>(y) * kSide + x) * 4];
      p[0] = static_cast<uint8_t>(x / 64 * 16);
      p[1] = static_cast<uint8_t>(y / 64 * 16);
      p[2] = static_cast<uint8_t>((x / 64 + y / 64) * 8);
      p[3] = static_cast<uint8_t>(x < 64 || y < 64 ? 0 : 255 - (x / 64) * 8);
    }
  }
  return rgba;
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

// The 18-byte header of a kSide x kSide true-colour TGA of the given image
// type (2 plain, 10 run-length encoded), rows bottom-up.
std::vector<uint8_t> TgaHeader(uint8_t type, int bytes) {
  std::vector<uint8_t> out(18, 0);
  out[2] = type;
  out[12] = kSide & 0xFF, out[13] = kSide >> 8;
  out[14] = kSide & 0xFF, out[15] = kSide >> 8;
  out[16] = static_cast<uint8_t>(bytes * 8);
  out[17] = bytes == 4 ? 8 : 0;
  return out;
}

// An uncompressed TGA, rows bottom-up, blue-green-red(-alpha) bytes.
bool WriteTga(const std::string& path, const std::vector<uint8_t>& rgba, int bytes) {
  std::vector<uint8_t> out = TgaHeader(2, bytes);
  for (int y = kSide - 1; y >= 0; --y) {
    for (int x = 0; x < kSide; ++x) {
      const uint8_t* p = &rgba[(static_cast<size_t>(y) * kSide + x) * 4];
      out.insert(out.end(), {p[2], p[1], p[0]});
      if (bytes == 4) out.push_back(p[3]);
    }
  }
  return WriteFile(path, out);
}

// A run-length-encoded TGA, rows bottom-up: a run of two or more equal
// pixels becomes a repeat packet, anything else literal packets of up to 128
// pixels. Packets run across row ends, as the format allows.
bool WriteRleTga(const std::string& path, std::vector<uint8_t> rgba, int bytes) {
  for (size_t i = 0; i < rgba.size(); i += 4) {
    if (rgba[i + 3] == 0) rgba[i] = rgba[i + 1] = rgba[i + 2] = 0;
  }
  std::vector<uint8_t> out = TgaHeader(10, bytes);
  std::vector<uint32_t> pixels;  // file order
  for (int y = kSide - 1; y >= 0; --y) {
    for (int x = 0; x < kSide; ++x) {
      const uint8_t* p = &rgba[(static_cast<size_t>(y) * kSide + x) * 4];
      pixels.push_back(static_cast<uint32_t>(p[2]) | p[1] << 8 | p[0] << 16 |
                       (bytes == 4 ? static_cast<uint32_t>(p[3]) << 24 : 0u));
    }
  }
  auto put = [&](uint32_t v) {
    for (int b = 0; b < bytes; ++b) out.push_back(static_cast<uint8_t>(v >> (8 * b)));
  };
  size_t i = 0;
  while (i < pixels.size()) {
    size_t run = 1;
    while (i + run < pixels.size() && run < 128 && pixels[i + run] == pixels[i]) ++run;
    if (run >= 2) {
      out.push_back(static_cast<uint8_t>(0x80 | (run - 1)));
      put(pixels[i]);
      i += run;
      continue;
    }
    size_t literal = 1;
    while (i + literal < pixels.size() && literal < 128 &&
           (i + literal + 1 >= pixels.size() || pixels[i + literal] != pixels[i + literal + 1])) {
      ++literal;
    }
    out.push_back(static_cast<uint8_t>(literal - 1));
    for (size_t k = 0; k < literal; ++k) put(pixels[i + k]);
    i += literal;
  }
  return WriteFile(path, out);
}

bool WritePng(const std::string& path, const std::vector<uint8_t>& rgba, int channels) {
  std::vector<uint8_t> pixels;
  if (channels == 4) {
    pixels = rgba;
  } else {
    for (size_t i = 0; i < rgba.size(); i += 4)
      pixels.insert(pixels.end(), {rgba[i], rgba[i + 1], rgba[i + 2]});
  }
  return stbi_write_png(path.c_str(), kSide, kSide, channels, pixels.data(), kSide * channels) != 0;
}

bool WriteJpeg(const std::string& path, const std::vector<uint8_t>& rgba) {
  std::vector<uint8_t> rgb;
  rgb.reserve(rgba.size() / 4 * 3);
  for (size_t i = 0; i < rgba.size(); i += 4)
    rgb.insert(rgb.end(), {rgba[i], rgba[i + 1], rgba[i + 2]});
  return stbi_write_jpg(path.c_str(), kSide, kSide, 3, rgb.data(), 90) != 0;
}

// Texture memory of the benchmark: 32-bit texels, rows from the top.
using Texels = std::vector<uint32_t>;

// The colour copy, as a texture's load makes it; with `alpha`, the colour
// and the alpha of the image in one copy, as a sprite made of an alpha image
// alone takes them.
bool EngineLoad(const std::string& path, Texels* texels, bool alpha) {
  std::unique_ptr<cFileImage> image = LoadImageFile(path.c_str());
  if (!image) return false;
  ImageRegion region;
  region.width = image->GetWidth();
  region.height = image->GetHeight();
  region.dest = reinterpret_cast<uint8_t*>(texels->data());
  region.destPitch = static_cast<ptrdiff_t>(kSide) * 4;
  region.destFormat = kLayoutA8R8G8B8;
  if (region.width != kSide || region.height != kSide) return false;
  return (alpha ? image->CopyColourAndAlpha(region) : image->CopyColour(region)) == 1;
}

bool StbLoad(const std::string& path, Texels* texels) {
  int w = 0, h = 0, n = 0;
  uint8_t* rgba = stbi_load(path.c_str(), &w, &h, &n, 4);
  if (!rgba) return false;
  const bool ok = w == kSide && h == kSide;
  if (ok) {
    const size_t count = static_cast<size_t>(w) * h;
    for (size_t i = 0; i < count; ++i) {
      const uint8_t* p = rgba + i * 4;
      (*texels)[i] = static_cast<uint32_t>(p[3]) << 24 | static_cast<uint32_t>(p[0]) << 16 |
                     static_cast<uint32_t>(p[1]) << 8 | p[2];
    }
  }
  stbi_image_free(rgba);
  return ok;
}

// libjpeg as the engine drives it (RGB out, the library's default decoding),
// reading the file itself; each row swizzled into the texels, alpha 255.
bool LibjpegLoad(const std::string& path, Texels* texels) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  jpeg_decompress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&info);
  jpeg_stdio_src(&info, file);
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  bool ok =
      info.output_width == kSide && info.output_height == kSide && info.output_components == 3;
  std::vector<uint8_t> row(static_cast<size_t>(kSide) * 3);
  while (ok && info.output_scanline < info.output_height) {
    const size_t y = info.output_scanline;
    JSAMPROW target = row.data();
    if (jpeg_read_scanlines(&info, &target, 1) != 1) {
      ok = false;
      break;
    }
    uint32_t* out = texels->data() + y * kSide;
    for (int x = 0; x < kSide; ++x) {
      const uint8_t* p = &row[static_cast<size_t>(x) * 3];
      out[x] =
          0xFF000000u | static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
    }
  }
  if (ok) jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  std::fclose(file);
  return ok;
}

using PeerLoad = bool (*)(const std::string&, Texels*);

bool Compare(const char* label, const std::string& path, int rounds,
             const char* peerName = "stb_image", PeerLoad peerLoad = &StbLoad, bool alpha = false) {
  Texels ours(static_cast<size_t>(kSide) * kSide), peer(ours.size());
  bool failed = false, differ = false;
  std::vector<bench_rounds::Side> sides = {
      {"engine",
       [&] {
         const double start = bench_rounds::NowSeconds();
         failed |= !EngineLoad(path, &ours, alpha);
         return bench_rounds::NowSeconds() - start;
       },
       {}},
      {peerName,
       [&] {
         const double start = bench_rounds::NowSeconds();
         failed |= !peerLoad(path, &peer);
         return bench_rounds::NowSeconds() - start;
       },
       {}},
  };
  bench_rounds::RunRounds(sides, 2);  // warm-up: the file in the page cache
  for (auto& s : sides) s.seconds.clear();
  for (int r = 0; r < rounds && !failed; ++r) {
    std::fill(ours.begin(), ours.end(), 0u);
    std::fill(peer.begin(), peer.end(), 1u);
    bench_rounds::RunRounds(sides, 1);
    std::rotate(sides.begin(), sides.begin() + 1, sides.end());  // the other one first next time
    differ |= ours != peer;
  }
  if (sides[0].name != "engine") std::swap(sides[0], sides[1]);
  if (failed) {
    std::printf("%s: a load failed\n", label);
    return false;
  }
  bench_rounds::Report(label, sides[0], sides[1]);
  if (differ) std::printf("%-44s DIFFERENT: the texels differ\n", "");
  return !differ;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 25;
  char folder[] = "/tmp/qv-image-bench-XXXXXX";
  if (!mkdtemp(folder)) return 1;
  const std::string dir = folder;
  const std::vector<uint8_t> rgba = Picture();
  const std::string tga32 = dir + "/picture32.tga", tga24 = dir + "/picture24.tga";
  const std::string rle32 = dir + "/picture32rle.tga", rle24 = dir + "/picture24rle.tga";
  const std::string flat32 = dir + "/flat32rle.tga";
  const std::string png32 = dir + "/picture32.png", png24 = dir + "/picture24.png";
  const std::string jpeg = dir + "/picture.jpg";
  if (!WriteTga(tga32, rgba, 4) || !WriteTga(tga24, rgba, 3) || !WriteRleTga(rle32, rgba, 4) ||
      !WriteRleTga(rle24, rgba, 3) || !WriteRleTga(flat32, FlatPicture(), 4) ||
      !WritePng(png32, rgba, 4) || !WritePng(png24, rgba, 3) || !WriteJpeg(jpeg, rgba)) {
    return 1;
  }
  double load[3] = {};
  if (getloadavg(load, 3) > 0)
    std::printf("load average %.2f %.2f %.2f\n", load[0], load[1], load[2]);
  std::printf(
      "1024 x 1024 files into A8R8G8B8 texels; the speed-up is the peer's time over the "
      "engine's\n");
  bool ok = true;
  ok &= Compare("TGA, 32-bit uncompressed", tga32, rounds);
  ok &= Compare("TGA, 24-bit uncompressed", tga24, rounds);
  ok &= Compare("TGA, 32-bit run-length encoded", rle32, rounds);
  ok &= Compare("TGA, 24-bit run-length encoded", rle24, rounds);
  ok &= Compare("TGA, 32-bit run-length, flat fills", flat32, rounds);
  ok &= Compare("TGA, 32-bit run-length, colour and alpha", rle32, rounds, "stb_image", &StbLoad,
                true);
  ok &= Compare("TGA, 32-bit run-length, flat, colour+alpha", flat32, rounds, "stb_image", &StbLoad,
                true);
  ok &= Compare("PNG, 32-bit", png32, rounds);
  ok &= Compare("PNG, 24-bit", png24, rounds);
  ok &= Compare("JPEG, colour, quality 90", jpeg, rounds, "libjpeg", &LibjpegLoad);
  for (const std::string& f : {tga32, tga24, rle32, rle24, flat32, png32, png24, jpeg})
    unlink(f.c_str());
  rmdir(folder);
  return ok ? 0 : 1;
}
