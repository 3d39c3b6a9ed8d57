/*
 * Turns a finished cairo surface into a picture file. The extension of the file name selects the
 * writer: cairo's own for PNG, libjpeg for JPEG, bytes put together by hand for TGA. The writer
 * fills a temporary file beside the target, which is renamed over the target once complete and
 * removed after a failure. Jobs hand over their surface at the end, and the outcome becomes either
 * a count or a reported problem.
 */
#include "ImageFiles.h"

#include "Generator.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

namespace datagen {

namespace {

std::string lowerExtension(const std::filesystem::path& path) {
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext;
}

// Cairo keeps premultiplied native-endian ARGB; the files want straight colour.
struct Pixel {
    uint8_t r, g, b, a;
};

Pixel straightPixel(const unsigned char* row, int x) {
    uint32_t v;
    // Copied bytewise into a native word, so the shifts below pick the right channels on either
    // byte order.
    std::copy(row + 4 * x, row + 4 * x + 4, reinterpret_cast<unsigned char*>(&v));
    Pixel p{uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v), uint8_t(v >> 24)};
    // Alpha 0 would divide by zero and 255 needs no change. Otherwise a stored red of 64 at alpha
    // 128 becomes 64 * 255 / 128 = 127.
    if (p.a != 0 && p.a != 255) {
        p.r = uint8_t(std::min(255, p.r * 255 / p.a));
        p.g = uint8_t(std::min(255, p.g * 255 / p.a));
        p.b = uint8_t(std::min(255, p.b * 255 / p.a));
    }
    return p;
}

bool writeTga(cairo_surface_t* surface, const std::filesystem::path& path, std::string& error) {
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    std::vector<unsigned char> bytes(18, 0);
    bytes[2] = 2; // uncompressed true colour
    // Sizes go low byte first: a width of 800 (0x320) is stored as 0x20, 0x03.
    bytes[12] = uint8_t(w & 0xff);
    bytes[13] = uint8_t(w >> 8);
    bytes[14] = uint8_t(h & 0xff);
    bytes[15] = uint8_t(h >> 8);
    bytes[16] = 32;
    bytes[17] = 8; // eight alpha bits, rows stored bottom first (the format's default order)
    bytes.reserve(18 + size_t(w) * h * 4);
    // Rows go out from last to first to agree with the order declared in byte 17; the other
    // direction would show the picture upside down.
    for (int y = h - 1; y >= 0; --y) {
        const unsigned char* row = data + size_t(y) * stride;
        for (int x = 0; x < w; ++x) {
            const Pixel p = straightPixel(row, x);
            bytes.insert(bytes.end(), {p.b, p.g, p.r, p.a});
        }
    }
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = "cannot write " + path.string();
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose stands first so the file is closed even after a short write, and its result counts
    // because buffered bytes may fail only there.
    if (std::fclose(f) != 0 || !written) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

bool writeJpeg(cairo_surface_t* surface, const std::filesystem::path& path, std::string& error) {
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = "cannot write " + path.string();
        return false;
    }
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, f);
    info.image_width = JDIMENSION(w);
    info.image_height = JDIMENSION(h);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set before this call; the quality comes
    // after it, because the defaults would overwrite it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> line(size_t(w) * 3);
    for (int y = 0; y < h; ++y) {
        const unsigned char* row = data + size_t(y) * stride;
        for (int x = 0; x < w; ++x) {
            // Premultiplied values are the picture over black, which is what an opaque file shows.
            uint32_t v;
            std::copy(row + 4 * x, row + 4 * x + 4, reinterpret_cast<unsigned char*>(&v));
            line[3 * x] = uint8_t(v >> 16);
            line[3 * x + 1] = uint8_t(v >> 8);
            line[3 * x + 2] = uint8_t(v);
        }
        JSAMPROW rows[1] = {line.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    if (std::fclose(f) != 0) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

} // namespace

bool savePicture(cairo_surface_t* surface, const std::filesystem::path& path, std::string& error) {
    // Cairo may still hold pending drawing, and the JPEG and TGA writers read the pixel memory
    // directly.
    cairo_surface_flush(surface);
    std::filesystem::path temporary = path;
    // Appended to the full name, giving "a.png.part", so the format has to be taken from `path`
    // and not from this name.
    temporary += ".part";
    const std::string ext = lowerExtension(path);
    bool ok = false;
    if (ext == ".png") {
        ok = cairo_surface_write_to_png(surface, temporary.c_str()) == CAIRO_STATUS_SUCCESS;
        if (!ok) error = "cannot write " + path.string();
    } else if (ext == ".jpg" || ext == ".jpeg") {
        ok = writeJpeg(surface, temporary, error);
    } else if (ext == ".tga") {
        ok = writeTga(surface, temporary, error);
    } else {
        error = "no writer for pictures of type '" + ext + "': " + path.string();
        return false;
    }
    std::error_code ec;
    if (ok) {
        std::filesystem::rename(temporary, path, ec);
        if (ec) {
            error = "cannot rename into " + path.string() + ": " + ec.message();
            ok = false;
        }
    }
    if (!ok) std::filesystem::remove(temporary, ec);
    return ok;
}

// Destroys the surface on success and failure alike, so the caller must not use it afterwards.
// Worker threads may run this side by side: the counter is atomic and reports are locked.
void finishPicture(Context& context, cairo_surface_t* surface, const fs::path& output) {
    std::string error;
    if (!savePicture(surface, output, error))
        context.problems.report(error);
    else
        ++context.written;
    cairo_surface_destroy(surface);
}

} // namespace datagen
