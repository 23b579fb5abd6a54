/*
 * Encodes an RGBA image with stb_image_write, whose own stdio code is compiled out, and passes the
 * bytes through a callback into a temporary output that is committed only if every write
 * succeeded.
 */
#include "host/png_file.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

#include "host/host_error.h"
#include "host/temporary_output.h"

namespace {

struct WriteTarget {
    std::FILE* file;
    bool failed;
};

// The encoder ignores what happens here, so a short write is remembered in the target and checked
// once encoding ends.
void writeBytes(void* context, void* data, int size) {
    auto* target = static_cast<WriteTarget*>(context);
    if (std::fwrite(data, 1, static_cast<size_t>(size), target->file) != static_cast<size_t>(size)) target->failed = true;
}

}  // namespace

void writePngFile(const std::string& path, const CapturedImage& image) {
    TemporaryOutput output(path);
    WriteTarget target{output.file(), false};
    const int written = stbi_write_png_to_func(writeBytes, &target, image.width, image.height, 4, image.rgba.data(),
                                               image.width * 4);
    if (written == 0 || target.failed) throw HostError("cannot write '" + path + "'");
    output.commit();
}
