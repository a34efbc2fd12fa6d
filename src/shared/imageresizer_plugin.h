#pragma once
// The boundary between the image-maker library (libmavorin_imaging.so, built from
// imageresizer_vips.cpp on libvips) and the programs, which open it on the first image operation
// (imaging.cpp). Programs that never make an image never load libvips and the many
// libraries it pulls in. Both sides are built from the same sources by the same compiler, so the
// table passes C++ types.
#include "shared/imagingtypes.h"

#include <string>

namespace Mavorin::Shared::Imaging {

// Raised whenever the table below changes shape.
inline constexpr int kImagingEntryPointsVersion = 4;

struct TImagingEntryPoints {
  int Version;
  bool (*Start)();
  // A decoded source image lives behind an opaque handle owned by the library.
  void *(*NewSource)();
  void (*FreeSource)(void *source);
  bool (*LoadSource)(void *source, const std::string &path, std::string *error);
  int (*SourceWidth)(const void *source);
  int (*SourceHeight)(const void *source);
  // The library never writes a file: it gives the encoded bytes, which the program puts in place.
  // Both keep the sizes they resample to with the source, for the next file of the same size.
  bool (*EncodeResized)(void *source, TImageFormat format, int width, int height,
                        int pngCompression, std::string &bytes, std::string *error);
  bool (*EncodeCoverCrop)(void *source, TImageFormat format, int width, int height,
                          int pngCompression, std::string &bytes, std::string *error);
  bool (*ReadSize)(const std::string &path, int &width, int &height, std::string *error);
  bool (*ReadRgba)(const std::string &path, TRgbaImage &image, std::string *error);
  bool (*EncodeRgba)(const TRgbaImage &image, TImageFormat format, int pngCompression,
                     std::string &bytes, std::string *error);
};

} // namespace Mavorin::Shared::Imaging

// The library's one exported symbol.
#define MAVORIN_IMAGING_ENTRY "mavorin_imaging_entry_points"
extern "C" const Mavorin::Shared::Imaging::TImagingEntryPoints *mavorin_imaging_entry_points();

// The library's file name, looked for in the program's own folder first.
#define MAVORIN_IMAGING_LIBRARY "libmavorin_imaging.so"
