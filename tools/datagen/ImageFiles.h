#pragma once
// Writing a drawn picture in the format its file name asks for: PNG (with alpha), JPEG (opaque, for
// full-screen pictures) or TGA (32-bit uncompressed, with alpha).
#include <cairo.h>

#include <filesystem>
#include <string>

namespace datagen {

// Writes through a temporary file renamed over the target, so an interrupted run never leaves a cut
// picture that a later run would take for finished. Returns false with `error` set on failure.
bool savePicture(cairo_surface_t* surface, const std::filesystem::path& path, std::string& error);

} // namespace datagen
