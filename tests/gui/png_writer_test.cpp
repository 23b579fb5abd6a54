/*
 * Writes a small image to a temporary file and decodes it with stb_image, an independent reader,
 * then checks that unusable arguments and paths are reported as false.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

#include "platform/gui/png_writer.h"

TEST(PngWriter, WritesPixelsThatReadBackTheSame) {
    const std::vector<uint32_t> pixels{0xFF0000, 0x00FF00, 0x0000FF, 0x123456, 0xFFFFFF, 0x000000};
    const std::string path = testing::TempDir() + "gui_png_writer_test.png";
    ASSERT_TRUE(writePng(path.c_str(), pixels.data(), 3, 2));

    int w = 0, h = 0, channels = 0;
    // The final 3 asks for three bytes per pixel whatever the file stores, which is what the 3 * i
    // indexing below relies on.
    unsigned char* rgb = stbi_load(path.c_str(), &w, &h, &channels, 3);
    ASSERT_NE(rgb, nullptr);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    for (size_t i = 0; i < pixels.size(); ++i)
        EXPECT_EQ((uint32_t(rgb[3 * i]) << 16) | (uint32_t(rgb[3 * i + 1]) << 8) | rgb[3 * i + 2],
                  pixels[i]);
    stbi_image_free(rgb);
    std::remove(path.c_str());
}

TEST(PngWriter, RefusesBadArguments) {
    const uint32_t pixel = 0;
    EXPECT_FALSE(writePng(nullptr, &pixel, 1, 1));
    EXPECT_FALSE(writePng("x.png", nullptr, 1, 1));
    EXPECT_FALSE(writePng("x.png", &pixel, 0, 1));
    // The arguments are valid here; the folder does not exist, so the file cannot be created.
    EXPECT_FALSE(writePng((testing::TempDir() + "no/such/folder/x.png").c_str(), &pixel, 1, 1));
}
