/*
 * Turns picture files held in memory into pixels of the form 0xAARRGGBB, writes such pixels out as
 * JPEG, and can lower their colours to 16-bit precision. decodePicture picks a format from the
 * leading bytes, or else from the file name, and hands the bytes to the decoder for it. Each
 * decoder checks the dimensions against shared limits, builds the picture in a local object and
 * moves it into the result as its last step, so a decode that returns false leaves the caller's
 * picture as it was. JPEG work is split in two: outer functions own the C++ buffers, and inner
 * ones hold the libjpeg state that an error jumps back to.
 */
#include "KPictureCodecs.h"

#include <SDL.h>
#include <openjpeg.h>
#include <png.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

namespace kit {

namespace {

// A damaged header must not make us allocate without bound.
constexpr int64_t maxSide = 16384;
// Tighter than the side limit alone: 8192 x 8192 is exactly this many pixels and passes, while
// 16384 x 16384 has four times as many and is refused.
constexpr int64_t maxPixels = 64LL * 1024 * 1024;

// Takes 64-bit values so that the product cannot overflow; the sides are already known to be
// positive and within maxSide when it is computed. Zero and negative sides are refused.
bool sizeAcceptable(int64_t w, int64_t h) {
    return w > 0 && h > 0 && w <= maxSide && h <= maxSide && w * h <= maxPixels;
}

// Each argument must be within 0..255, since a larger one would spill into the channel above it.
// For example, pack(0x11, 0x22, 0x33, 0xFF) gives 0xFF112233.
uint32_t pack(unsigned r, unsigned g, unsigned b, unsigned a) {
    return (a << 24) | (r << 16) | (g << 8) | b;
}

const unsigned char* bytesOf(const std::string& s) {
    return reinterpret_cast<const unsigned char*>(s.data());
}

// The length is tested first, so memcmp does not read beyond a file shorter than the signature.
bool startsWith(const std::string& bytes, const unsigned char* magic, size_t n) {
    return bytes.size() >= n && std::memcmp(bytes.data(), magic, n) == 0;
}

// Gives the extension without its dot, or an empty string when there is none. Both separators
// count, so "gfx.old\picture" has no extension: its last dot belongs to the folder.
std::string lowerExtension(const std::string& fileName) {
    size_t dot = fileName.find_last_of('.');
    size_t slash = fileName.find_last_of("/\\");
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    std::string ext = fileName.substr(dot + 1);
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

// libjpeg reports errors by calling error_exit, which must not return: we jump back to the caller.
struct JpegError {
    // Must stay the first member: jpegErrorExit receives a pointer to the manager and casts it
    // back to the whole JpegError.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

void jpegErrorExit(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}
// Drops the messages libjpeg would print to stderr. Warnings about damaged data do not go through
// error_exit, so a JPEG that libjpeg can patch up still decodes.
void jpegQuiet(j_common_ptr) {}

// Kept apart from decodeJpeg so that no object with a destructor lives in the frame that longjmp returns to.
bool jpegDecodeInto(const unsigned char* data, size_t size, std::vector<uint32_t>& pixels,
                    std::vector<unsigned char>& row, int& width, int& height) {
    // The error manager has to be attached and the jump target set before the first libjpeg call
    // that may fail, because error_exit jumps through both. After a jump only info is used, to
    // release what libjpeg allocated.
    jpeg_decompress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jpegErrorExit;
    error.manager.output_message = jpegQuiet;
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // Adobe CMYK files store the inks inverted; libjpeg cannot turn them into RGB itself.
    bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    // With these two targets libjpeg delivers either four or three bytes per pixel, greyscale
    // files included, and the loop below relies on that.
    info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_start_decompress(&info);
    // The output size is known once decompression has started. It is checked before our own
    // buffers are sized from it.
    if (!sizeAcceptable(info.output_width, info.output_height)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    width = static_cast<int>(info.output_width);
    height = static_cast<int>(info.output_height);
    int channels = info.output_components;
    pixels.assign(static_cast<size_t>(width) * height, 0);
    row.assign(static_cast<size_t>(width) * channels, 0);
    while (info.output_scanline < info.output_height) {
        // Taken before the read, because jpeg_read_scanlines advances output_scanline.
        int y = static_cast<int>(info.output_scanline);
        JSAMPROW rows[1] = {row.data()};
        jpeg_read_scanlines(&info, rows, 1);
        uint32_t* out = pixels.data() + static_cast<size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = row.data() + static_cast<size_t>(x) * channels;
            if (cmyk) {
                // As the inks are inverted, 255 means no ink, and multiplying by the inverted
                // black gives the colour directly. A cyan byte of 128 with a black byte of 128
                // gives red 128 * 128 / 255 = 64; four bytes of 255 give white.
                unsigned k = p[3];
                out[x] = pack(p[0] * k / 255, p[1] * k / 255, p[2] * k / 255, 255);
            } else {
                out[x] = pack(p[0], p[1], p[2], 255);
            }
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

// Uses the same jump arrangement as jpegDecodeInto, so the row buffer belongs to the caller.
// libjpeg allocates the output itself and reports its address and length through memory and
// memorySize; the caller has to free it.
bool jpegEncodeInto(const uint32_t* argb, int width, int height, int quality, std::vector<unsigned char>& row,
                    unsigned char** memory, unsigned long* memorySize) {
    jpeg_compress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jpegErrorExit;
    error.manager.output_message = jpegQuiet;
    if (setjmp(error.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, memory, memorySize);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set first. They also set a quality, so
    // jpeg_set_quality must come after them.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    row.assign(static_cast<size_t>(width) * 3, 0);
    while (info.next_scanline < info.image_height) {
        const uint32_t* in = argb + static_cast<size_t>(info.next_scanline) * width;
        for (int x = 0; x < width; ++x) {
            // JPEG has no alpha channel, so the top byte of each pixel is dropped and transparent
            // pixels are stored with their plain colour.
            row[x * 3] = static_cast<unsigned char>(in[x] >> 16);
            row[x * 3 + 1] = static_cast<unsigned char>(in[x] >> 8);
            row[x * 3 + 2] = static_cast<unsigned char>(in[x]);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

// OpenJPEG reads through callbacks; ours serve the bytes already in memory.
struct MemoryStream {
    // Borrowed from the caller's string, which must outlive the stream. The callbacks keep pos at
    // or below size, and their subtractions size - pos rely on it.
    const unsigned char* data;
    size_t size;
    size_t pos;
};

OPJ_SIZE_T memoryRead(void* buffer, OPJ_SIZE_T count, void* user) {
    auto* m = static_cast<MemoryStream*>(user);
    // OpenJPEG takes -1 as the end of the data. A request that reaches past the end is answered
    // with the bytes that remain, and the next one gets -1.
    if (m->pos >= m->size) return static_cast<OPJ_SIZE_T>(-1);
    size_t n = std::min<size_t>(count, m->size - m->pos);
    std::memcpy(buffer, m->data + m->pos, n);
    m->pos += n;
    return n;
}

OPJ_OFF_T memorySkip(OPJ_OFF_T count, void* user) {
    auto* m = static_cast<MemoryStream*>(user);
    // OpenJPEG may skip backwards. The step is cut at the start of the data and the distance
    // really moved is returned: from position 10, a skip of -25 moves to 0 and returns -10.
    if (count < 0) {
        OPJ_OFF_T back = std::min<OPJ_OFF_T>(-count, static_cast<OPJ_OFF_T>(m->pos));
        m->pos -= static_cast<size_t>(back);
        return -back;
    }
    OPJ_OFF_T ahead = std::min<OPJ_OFF_T>(count, static_cast<OPJ_OFF_T>(m->size - m->pos));
    m->pos += static_cast<size_t>(ahead);
    return ahead;
}

OPJ_BOOL memorySeek(OPJ_OFF_T pos, void* user) {
    auto* m = static_cast<MemoryStream*>(user);
    // A position equal to the size is allowed; the next read then reports the end.
    if (pos < 0 || static_cast<uint64_t>(pos) > m->size) return OPJ_FALSE;
    m->pos = static_cast<size_t>(pos);
    return OPJ_TRUE;
}

void openJpegQuiet(const char*, void*) {}

// One component sample scaled to 0..255, whatever its precision and sign.
unsigned componentAt(const opj_image_comp_t& c, int x, int y, int width, int height) {
    // A component may be stored at lower resolution than the picture, as chroma often is, so the
    // coordinates are scaled to its own grid. With a picture 640 wide and a component 320 wide, x
    // = 101 reads column 101 * 320 / 640 = 50. The 64-bit product rules out overflow.
    int cx = static_cast<int>(static_cast<int64_t>(x) * c.w / width);
    int cy = static_cast<int>(static_cast<int64_t>(y) * c.h / height);
    int v = c.data[static_cast<size_t>(cy) * c.w + cx];
    int prec = static_cast<int>(c.prec);
    // Signed samples are moved up to start at zero before scaling: at 8 bits, -128..127 becomes
    // 0..255. Deeper samples then lose their low bits (12-bit 4095 >> 4 = 255), and shallower ones
    // are stretched so that their maximum reaches 255 (4-bit 8 * 255 / 15 = 136).
    if (c.sgnd) v += 1 << (prec - 1);
    if (prec > 8)
        v >>= prec - 8;
    else if (prec < 8)
        v = v * 255 / ((1 << prec) - 1);
    return static_cast<unsigned>(std::clamp(v, 0, 255));
}

unsigned clampByte(float v) {
    // The added half makes the cast round to nearest. Clamping comes before the cast because
    // converting a negative float to unsigned is undefined.
    return static_cast<unsigned>(std::clamp(v + 0.5f, 0.0f, 255.0f));
}

} // namespace

// Contents win over the name, so a PNG called foo.jpg is still read as a PNG. The extension
// matters only when no signature matches, and the last resort is TGA, which has no signature at
// its start. No file that decodeTga would accept is lost to a signature: PNG, JPEG, the raw JPEG
// 2000 stream and BMP all have a second byte above 1, which it refuses as a colour map type, and
// the JP2 signature gives image type 0.
PictureFormat detectPictureFormat(const std::string& bytes, const std::string& fileName) {
    static const unsigned char png[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    static const unsigned char jpeg[] = {0xFF, 0xD8, 0xFF};
    static const unsigned char j2k[] = {0xFF, 0x4F, 0xFF, 0x51};
    static const unsigned char jp2[] = {0x00, 0x00, 0x00, 0x0C, 'j', 'P', ' ', ' ', 0x0D, 0x0A, 0x87, 0x0A};
    static const unsigned char bmp[] = {'B', 'M'};
    if (startsWith(bytes, png, sizeof png)) return PictureFormat::Png;
    if (startsWith(bytes, jpeg, sizeof jpeg)) return PictureFormat::Jpeg;
    if (startsWith(bytes, j2k, sizeof j2k)) return PictureFormat::Jpeg2000Stream;
    if (startsWith(bytes, jp2, sizeof jp2)) return PictureFormat::Jpeg2000File;
    if (startsWith(bytes, bmp, sizeof bmp)) return PictureFormat::Bmp;
    std::string ext = lowerExtension(fileName);
    if (ext == "png") return PictureFormat::Png;
    if (ext == "jpg" || ext == "jpeg") return PictureFormat::Jpeg;
    if (ext == "j2k" || ext == "j2c") return PictureFormat::Jpeg2000Stream;
    if (ext == "jp2" || ext == "jpf" || ext == "jpx") return PictureFormat::Jpeg2000File;
    if (ext == "bmp") return PictureFormat::Bmp;
    return PictureFormat::Tga;
}

bool decodePicture(const std::string& bytes, const std::string& fileName, DecodedPicture& out) {
    switch (detectPictureFormat(bytes, fileName)) {
    case PictureFormat::Png:
        return decodePng(bytes, out);
    case PictureFormat::Jpeg:
        return decodeJpeg(bytes, out);
    case PictureFormat::Jpeg2000Stream:
        return decodeJpeg2000(bytes, false, out);
    case PictureFormat::Jpeg2000File:
        return decodeJpeg2000(bytes, true, out);
    case PictureFormat::Bmp:
        return decodeBmp(bytes, out);
    case PictureFormat::Tga:
        return decodeTga(bytes, out);
    case PictureFormat::Unknown:
        break;
    }
    return false;
}

bool decodePng(const std::string& bytes, DecodedPicture& out) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    // The simplified libpng interface needs the structure zeroed and its version set before this
    // call. It reads only the header, so the size can be checked before the pixels are allocated.
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return false;
    if (!sizeAcceptable(image.width, image.height)) {
        png_image_free(&image);
        return false;
    }
    DecodedPicture p;
    p.width = static_cast<int>(image.width);
    p.height = static_cast<int>(image.height);
    p.argb.resize(static_cast<size_t>(p.width) * p.height);
    if constexpr (std::endian::native == std::endian::little) {
        // Blue, green, red, alpha bytes are 0xAARRGGBB in memory: libpng writes the pixels in place.
        image.format = PNG_FORMAT_BGRA;
        if (!png_image_finish_read(&image, nullptr, p.argb.data(), 0, nullptr)) {
            png_image_free(&image);
            return false;
        }
    } else {
        // On a big-endian machine the in-memory byte order of a pixel differs, so the bytes go
        // through a buffer and are packed one by one. In both branches libpng converts palette,
        // grey and 16-bit files to the requested four 8-bit channels, and the stride of 0 means
        // rows without gaps.
        image.format = PNG_FORMAT_RGBA;
        std::vector<unsigned char> rgba(PNG_IMAGE_SIZE(image));
        if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
            png_image_free(&image);
            return false;
        }
        for (size_t i = 0; i < p.argb.size(); ++i) {
            const unsigned char* s = rgba.data() + i * 4;
            p.argb[i] = pack(s[0], s[1], s[2], s[3]);
        }
    }
    out = std::move(p);
    return true;
}

bool decodeJpeg(const std::string& bytes, DecodedPicture& out) {
    DecodedPicture p;
    std::vector<unsigned char> row;
    // The vectors live here, outside the frame libjpeg jumps back to, so they are destroyed
    // normally after an error. Pixels from a decode that failed midway are discarded with p.
    if (!jpegDecodeInto(bytesOf(bytes), bytes.size(), p.argb, row, p.width, p.height)) return false;
    out = std::move(p);
    return true;
}

bool decodeJpeg2000(const std::string& bytes, bool fileFormat, DecodedPicture& out) {
    MemoryStream memory{bytesOf(bytes), bytes.size(), 0};
    opj_stream_t* stream = opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_TRUE);
    if (!stream) return false;
    // No free function is given, because the stream state lives on this function's stack.
    opj_stream_set_user_data(stream, &memory, nullptr);
    // OpenJPEG needs the total length to know how many bytes are left; it cannot learn it from the
    // callbacks.
    opj_stream_set_user_data_length(stream, bytes.size());
    opj_stream_set_read_function(stream, memoryRead);
    opj_stream_set_skip_function(stream, memorySkip);
    opj_stream_set_seek_function(stream, memorySeek);
    // The JP2 file format wraps the codestream in boxes, and OpenJPEG has a separate codec for
    // each form, so the caller's choice must match the data.
    opj_codec_t* codec = opj_create_decompress(fileFormat ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K);
    opj_set_info_handler(codec, openJpegQuiet, nullptr);
    opj_set_warning_handler(codec, openJpegQuiet, nullptr);
    opj_set_error_handler(codec, openJpegQuiet, nullptr);
    opj_dparameters_t parameters;
    opj_set_default_decoder_parameters(&parameters);
    opj_image_t* image = nullptr;
    // The calls must run in this order, and the && chain stops at the first that fails.
    bool ok = opj_setup_decoder(codec, &parameters) && opj_read_header(stream, codec, &image) &&
              opj_decode(codec, stream, image) && opj_end_decompress(codec, stream);
    if (ok) {
        ok = image->numcomps >= 1;
        // componentAt divides nothing by these values but indexes and shifts with them: each
        // component needs samples and a non-empty grid, and a precision of 1 to 31 keeps its
        // shifts within an int.
        for (OPJ_UINT32 i = 0; ok && i < image->numcomps; ++i)
            ok = image->comps[i].data && image->comps[i].w > 0 && image->comps[i].h > 0 &&
                 image->comps[i].prec >= 1 && image->comps[i].prec <= 31;
        ok = ok && sizeAcceptable(image->comps[0].w, image->comps[0].h);
    }
    if (ok) {
        DecodedPicture p;
        // Component 0 sets the picture size; the others are stretched to it by componentAt.
        p.width = static_cast<int>(image->comps[0].w);
        p.height = static_cast<int>(image->comps[0].h);
        p.argb.resize(static_cast<size_t>(p.width) * p.height);
        unsigned n = image->numcomps;
        bool ycc = n >= 3 && image->color_space == OPJ_CLRSPC_SYCC;
        for (int y = 0; y < p.height; ++y) {
            for (int x = 0; x < p.width; ++x) {
                // Alpha starts at 255, so a three-component picture comes out opaque. Components
                // after the fourth are ignored.
                unsigned c[4] = {0, 0, 0, 255};
                for (unsigned i = 0; i < std::min(n, 4u); ++i)
                    c[i] = componentAt(image->comps[i], x, y, p.width, p.height);
                unsigned r, g, b, a;
                // One or two components mean grey, the second being alpha.
                if (n < 3) {
                    r = g = b = c[0];
                    a = n == 2 ? c[1] : 255;
                } else if (ycc) {
                    // Chroma is centred on 128, so it is shifted to be signed before the
                    // conversion. With Y = 100, Cb = 128 and Cr = 228, red is 240, green 29 and
                    // blue 100.
                    float yy = static_cast<float>(c[0]), cb = c[1] - 128.0f, cr = c[2] - 128.0f;
                    r = clampByte(yy + 1.402f * cr);
                    g = clampByte(yy - 0.344136f * cb - 0.714136f * cr);
                    b = clampByte(yy + 1.772f * cb);
                    a = c[3];
                } else {
                    r = c[0];
                    g = c[1];
                    b = c[2];
                    a = c[3];
                }
                p.argb[static_cast<size_t>(y) * p.width + x] = pack(r, g, b, a);
            }
        }
        out = std::move(p);
    }
    // Released whenever it exists, not only on success, because the header may have created the
    // image before a later step failed.
    if (image) opj_image_destroy(image);
    opj_destroy_codec(codec);
    opj_stream_destroy(stream);
    return ok;
}

bool decodeTga(const std::string& bytes, DecodedPicture& out) {
    const unsigned char* d = bytesOf(bytes);
    size_t size = bytes.size();
    // The fixed TGA header is 18 bytes. Its multi-byte fields are little-endian, so they are
    // assembled byte by byte below.
    if (size < 18) return false;
    unsigned idLength = d[0];
    unsigned colourMapType = d[1];
    unsigned imageType = d[2];
    unsigned mapLength = d[5] | (d[6] << 8);
    unsigned mapEntryBits = d[7];
    int width = d[12] | (d[13] << 8);
    int height = d[14] | (d[15] << 8);
    unsigned depth = d[16];
    unsigned descriptor = d[17];
    bool rle = imageType == 10 || imageType == 11;
    bool grey = imageType == 3 || imageType == 11;
    // Types 2 and 10 are true colour and 3 and 11 grey, the second of each pair being run-length
    // coded. Pictures that index a colour map are refused, though a map that is merely present is
    // allowed and skipped.
    if (!(imageType == 2 || imageType == 10 || grey) || colourMapType > 1) return false;
    if (grey ? depth != 8 : (depth != 15 && depth != 16 && depth != 24 && depth != 32)) return false;
    if (!sizeAcceptable(width, height)) return false;
    size_t pos = 18 + idLength;
    if (colourMapType == 1) pos += (static_cast<size_t>(mapLength) * mapEntryBits + 7) / 8;
    // Rounded up to whole bytes, so a depth of 15 takes two bytes just as 16 does.
    unsigned bpp = (depth + 7) / 8;
    // Without alpha bits in the descriptor a 32-bit file's fourth byte is padding, not transparency.
    bool hasAlpha = depth == 32 && (descriptor & 0x0F) != 0;

    // Reads bpp bytes without checking, so each use below first makes sure they are there. TGA
    // stores colours as blue, green, red.
    auto toArgb = [&](const unsigned char* s) -> uint32_t {
        switch (bpp) {
        case 1:
            return pack(s[0], s[0], s[0], 255);
        case 2: {
            // Five bits per colour, stretched so that 31 becomes 255 and 16 becomes 131. The top
            // bit is ignored and the pixel is opaque.
            unsigned v = s[0] | (s[1] << 8);
            unsigned r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
            return pack(r * 255 / 31, g * 255 / 31, b * 255 / 31, 255);
        }
        case 3:
            return pack(s[2], s[1], s[0], 255);
        default:
            return pack(s[2], s[1], s[0], hasAlpha ? s[3] : 255);
        }
    };

    size_t count = static_cast<size_t>(width) * height;
    std::vector<uint32_t> stored(count);
    if (!rle) {
        // Testing pos first keeps the unsigned subtraction from wrapping, and dividing avoids a
        // product that could overflow. Bytes after the last pixel are accepted and ignored.
        if (pos > size || (size - pos) / bpp < count) return false;
        for (size_t i = 0; i < count; ++i)
            stored[i] = toArgb(d + pos + i * bpp);
    } else {
        size_t i = 0;
        while (i < count) {
            if (pos >= size) return false;
            unsigned header = d[pos++];
            // The low seven bits hold the run length minus one and the top bit tells the kind:
            // 0x83 repeats one pixel four times, 0x02 is followed by three separate pixels. Runs
            // may continue into the next row, but one that would pass the end of the picture fails
            // the decode.
            size_t run = (header & 0x7F) + 1;
            if (run > count - i) return false;
            if (header & 0x80) {
                if (size - pos < bpp) return false;
                uint32_t v = toArgb(d + pos);
                pos += bpp;
                for (size_t k = 0; k < run; ++k)
                    stored[i++] = v;
            } else {
                if ((size - pos) / bpp < run) return false;
                for (size_t k = 0; k < run; ++k, pos += bpp)
                    stored[i++] = toArgb(d + pos);
            }
        }
    }
    // Rows are stored bottom-up unless bit 5 says top-down; bit 4 says right-to-left.
    bool topDown = descriptor & 0x20;
    bool rightToLeft = descriptor & 0x10;
    DecodedPicture p;
    p.width = width;
    p.height = height;
    p.argb.resize(count);
    for (int y = 0; y < height; ++y) {
        // The result has its top row first, so in a bottom-up picture three rows high, row 0 comes
        // from stored row 2.
        int sy = topDown ? y : height - 1 - y;
        for (int x = 0; x < width; ++x) {
            int sx = rightToLeft ? width - 1 - x : x;
            p.argb[static_cast<size_t>(y) * width + x] = stored[static_cast<size_t>(sy) * width + sx];
        }
    }
    out = std::move(p);
    return true;
}

namespace {
// SDL makes the surface a BMP header asks for before it reads a pixel, so a header that lies about the size
// must be refused before SDL sees it. Sizes as SDL reads them: 16-bit in the old 12-byte header, 32-bit and
// signed in the others (a negative height stores the rows from the top).
bool bmpSizeAcceptable(const std::string& bytes) {
    // The height in the larger headers ends at byte 26, which is also where the old 14 + 12 byte
    // header ends, so every read below is in range.
    if (bytes.size() < 26) return false;
    const unsigned char* b = bytesOf(bytes);
    const auto le = [b](size_t at, int n) {
        uint32_t v = 0;
        for (int i = 0; i < n; ++i)
            v |= static_cast<uint32_t>(b[at + i]) << (8 * i);
        return v;
    };
    if (le(14, 4) == 12) return sizeAcceptable(le(18, 2), le(20, 2));
    // Widened to 64 bits before the sign is changed, as the smallest 32-bit value has no positive
    // counterpart in 32 bits.
    const int64_t w = static_cast<int32_t>(le(18, 4)), h = static_cast<int32_t>(le(22, 4));
    return sizeAcceptable(w, h < 0 ? -h : h);
}
} // namespace

bool decodeBmp(const std::string& bytes, DecodedPicture& out) {
    if (!bmpSizeAcceptable(bytes)) return false;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return false;
    // The 1 makes SDL close rw itself, whether or not loading succeeds, so it must not be closed
    // again here.
    SDL_Surface* loaded = SDL_LoadBMP_RW(rw, 1);
    if (!loaded) return false;
    // ARGB8888 is defined on the 32-bit value, not on byte order, so it matches what pack produces
    // on any machine.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!argb) return false;
    bool ok = sizeAcceptable(argb->w, argb->h);
    if (ok) {
        DecodedPicture p;
        p.width = argb->w;
        p.height = argb->h;
        p.argb.resize(static_cast<size_t>(p.width) * p.height);
        SDL_LockSurface(argb);
        // Copied row by row because SDL may pad rows, making pitch larger than width * 4.
        for (int y = 0; y < p.height; ++y)
            std::memcpy(p.argb.data() + static_cast<size_t>(y) * p.width,
                        static_cast<const unsigned char*>(argb->pixels) +
                            static_cast<size_t>(y) * argb->pitch,
                        static_cast<size_t>(p.width) * 4);
        SDL_UnlockSurface(argb);
        out = std::move(p);
    }
    SDL_FreeSurface(argb);
    return ok;
}

// argb must hold width * height pixels, top row first and without gaps. The result string is
// replaced only when encoding succeeds.
bool encodeJpeg(const uint32_t* argb, int width, int height, int quality, std::string& out) {
    if (!sizeAcceptable(width, height)) return false;
    unsigned char* memory = nullptr;
    unsigned long memorySize = 0;
    std::vector<unsigned char> row;
    bool ok = jpegEncodeInto(argb, width, height, quality, row, &memory, &memorySize);
    if (ok) out.assign(reinterpret_cast<const char*>(memory), memorySize);
    // libjpeg allocated the buffer with malloc, so it goes back through free, after its bytes have
    // been copied.
    std::free(memory);
    return ok;
}

// Pixels stay 32 bits wide and only lose precision. One pixel that is not fully opaque puts the
// whole picture on 4 bits per channel; otherwise it gets 5, 6 and 5 bits.
void reduceTo16Bit(std::vector<uint32_t>& argb) {
    bool transparent = std::any_of(argb.begin(), argb.end(), [](uint32_t v) { return (v >> 24) != 0xFF; });
    for (uint32_t& v : argb) {
        unsigned a = v >> 24, r = (v >> 16) & 0xFF, g = (v >> 8) & 0xFF, b = v & 0xFF;
        if (transparent) {
            // 4 bits each, widened back so that full and empty stay exact (0xF -> 0xFF).
            v = pack((r >> 4) * 17, (g >> 4) * 17, (b >> 4) * 17, (a >> 4) * 17);
        } else {
            // The top bits are repeated in the freed low bits, so 0 and 255 stay exact. A value of
            // 200 becomes 25 and then 200 | 6 = 206 in red or blue, and 50 and then 200 | 3 = 203
            // in green.
            unsigned r5 = r >> 3, g6 = g >> 2, b5 = b >> 3;
            v = pack((r5 << 3) | (r5 >> 2), (g6 << 2) | (g6 >> 4), (b5 << 3) | (b5 >> 2), 255);
        }
    }
}

} // namespace kit
