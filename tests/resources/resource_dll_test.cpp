// The bitmaps inside the DLL, as the Windows backend finds them: BITMAP resources by
// number, each a BMP file without its 14-byte file header.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>

#include "platform/os/embedded_resources.h"
#include "tests/resources/bitmap_facts.h"

namespace {

const os::EmbeddedResource* embedded(int id) {
    for (int i = 0; i < os::kEmbeddedResourceCount; ++i) {
        if (os::kEmbeddedResources[i].id == id) return &os::kEmbeddedResources[i];
    }
    return nullptr;
}

class ResourceDll : public testing::Test {
protected:
    void SetUp() override {
        module_ = LoadLibraryExA(WARPFX_TEST_DLL, nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(module_, nullptr) << WARPFX_TEST_DLL << ": error " << GetLastError();
    }
    void TearDown() override {
        if (module_ != nullptr) FreeLibrary(module_);
    }
    HMODULE module_ = nullptr;
};

TEST_F(ResourceDll, HoldsTheSevenBitmapsAsTheCommittedFilesHaveThem) {
    for (const BitmapFacts& facts : kBitmapFacts) {
        SCOPED_TRACE("resource " + std::to_string(facts.resourceId));
        HRSRC found = FindResourceA(module_, MAKEINTRESOURCEA(facts.resourceId), MAKEINTRESOURCEA(2));
        ASSERT_NE(found, nullptr);  // RT_BITMAP
        const DWORD size = SizeofResource(module_, found);
        HGLOBAL loaded = LoadResource(module_, found);
        ASSERT_NE(loaded, nullptr);
        const auto* bytes = static_cast<const uint8_t*>(LockResource(loaded));
        ASSERT_NE(bytes, nullptr);
        ASSERT_GE(size, 40u);

        const InfoHeader header = readInfoHeader(bytes);
        EXPECT_EQ(header.width, facts.width);
        EXPECT_EQ(header.height, facts.height);
        EXPECT_EQ(header.bitsPerPixel, facts.bitsPerPixel);

        // Everything after the file header, byte for byte (masks and pixels included).
        const os::EmbeddedResource* file = embedded(facts.resourceId);
        ASSERT_NE(file, nullptr);
        ASSERT_EQ(size_t(size), file->size - 14);
        EXPECT_EQ(std::memcmp(bytes, file->bytes + 14, size), 0);
    }
}

}  // namespace
