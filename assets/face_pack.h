// The layout of the packed card faces, shared by the packer that writes them and the window that shows them.
#pragma once

#include <QImage>

namespace face_pack {

inline constexpr int count = 52;
inline constexpr int width = 59;
inline constexpr int height = 95;
// The screen's own format, so that a face object can share the packed pixels.
inline constexpr QImage::Format format = QImage::Format_RGB32;
inline constexpr qsizetype line_bytes = width * 4;
inline constexpr qsizetype face_bytes = line_bytes * height;
inline constexpr char resource[] = ":/faces.rgb32";

} // namespace face_pack
