/*
 * Finds a frame count in an audio file's header without decoding any samples. headerFrameCount
 * reads the 12-byte form header, which picks the byte order and the walker, and leaves the file
 * positioned at the first chunk. The walkers then step from chunk to chunk: the WAVE one divides
 * the data size by the frame size, while the AIFF one reads a stored count. A short read, a failed
 * seek or a header without the needed chunk ends in an empty result.
 */
#include "host/header_frame_count.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Byte i of the result, counted from the least significant, comes from the mirrored position when
// bigEndian is set: the big-endian bytes 00 00 AC 44 give 0xAC44, which is 44100.
uint64_t readNumber(const unsigned char* bytes, int size, bool bigEndian) {
    uint64_t value = 0;
    for (int i = 0; i < size; ++i) value |= uint64_t{bytes[bigEndian ? size - 1 - i : i]} << (8 * i);
    return value;
}

struct ChunkHeader {
    char id[4];
    uint64_t size;
};

bool readChunkHeader(std::FILE* file, bool bigEndian, ChunkHeader& chunk) {
    unsigned char bytes[8];
    if (std::fread(bytes, 1, 8, file) != 8) return false;
    std::memcpy(chunk.id, bytes, 4);
    chunk.size = readNumber(bytes + 4, 4, bigEndian);
    return true;
}

// Reads the first bytes of a chunk's body and moves to the chunk after it (bodies
// are padded to an even length).
bool readChunkBody(std::FILE* file, const ChunkHeader& chunk, unsigned char* bytes, size_t wanted) {
    // The size test must come first, because the unsigned subtraction below would wrap for a body
    // shorter than wanted. A 17-byte body with 16 bytes wanted leaves 17 + 1 - 16 = 2 bytes to
    // skip.
    if (chunk.size < wanted || std::fread(bytes, 1, wanted, file) != wanted) return false;
    const uint64_t rest = chunk.size + (chunk.size & 1) - wanted;
    return std::fseek(file, static_cast<long>(rest), SEEK_CUR) == 0;
}

bool skipChunk(std::FILE* file, const ChunkHeader& chunk) {
    return std::fseek(file, static_cast<long>(chunk.size + (chunk.size & 1)), SEEK_CUR) == 0;
}

bool isPlaceholderSize(uint64_t size) { return size == 0 || size == 0x7ffff000 || size == 0xffffffff; }

// PCM and float samples, plain or in the extensible header: whole frames of
// blockAlign bytes each.
bool countsFramesByBytes(uint64_t formatTag) { return formatTag == 1 || formatTag == 3 || formatTag == 0xfffe; }

std::optional<int64_t> waveFrameCount(std::FILE* file, bool bigEndian, bool rf64) {
    uint64_t formatTag = 0, blockAlign = 0, ds64DataSize = 0;
    ChunkHeader chunk;
    while (readChunkHeader(file, bigEndian, chunk)) {
        unsigned char bytes[16];
        if (std::memcmp(chunk.id, "ds64", 4) == 0) {
            if (!readChunkBody(file, chunk, bytes, 16)) return {};
            // The ds64 fields are read as little-endian whatever bigEndian says; the only caller
            // that passes rf64 as true passes bigEndian as false.
            ds64DataSize = readNumber(bytes + 8, 8, false);
        } else if (std::memcmp(chunk.id, "fmt ", 4) == 0) {
            if (!readChunkBody(file, chunk, bytes, 16)) return {};
            formatTag = readNumber(bytes, 2, bigEndian);
            blockAlign = readNumber(bytes + 12, 2, bigEndian);
        } else if (std::memcmp(chunk.id, "data", 4) == 0) {
            const uint64_t size = rf64 && chunk.size == 0xffffffff ? ds64DataSize : chunk.size;
            // The format tag and block size are still zero if no fmt chunk came before the data,
            // so such a file gives no count.
            if (!countsFramesByBytes(formatTag) || blockAlign == 0 || (!rf64 && isPlaceholderSize(size))) return {};
            // Integer division drops an incomplete last frame: 1003 bytes at 4 bytes a frame count
            // as 250.
            return static_cast<int64_t>(size / blockAlign);
        } else if (!skipChunk(file, chunk)) {
            return {};
        }
    }
    return {};
}

std::optional<int64_t> aiffFrameCount(std::FILE* file) {
    ChunkHeader chunk;
    while (readChunkHeader(file, true, chunk)) {
        if (std::memcmp(chunk.id, "COMM", 4) == 0) {
            unsigned char bytes[6];
            if (!readChunkBody(file, chunk, bytes, 6)) return {};
            return static_cast<int64_t>(readNumber(bytes + 2, 4, true));
        }
        if (!skipChunk(file, chunk)) return {};
    }
    return {};
}

}  // namespace

std::optional<int64_t> headerFrameCount(const std::string& path) {
    const File file(std::fopen(path.c_str(), "rb"));
    if (!file) return {};
    unsigned char start[12];
    if (std::fread(start, 1, 12, file.get()) != 12) return {};
    const auto is = [&](const char* id, int offset) { return std::memcmp(start + offset, id, 4) == 0; };
    if (is("WAVE", 8) && (is("RIFF", 0) || is("RF64", 0))) return waveFrameCount(file.get(), false, is("RF64", 0));
    if (is("WAVE", 8) && is("RIFX", 0)) return waveFrameCount(file.get(), true, false);
    if (is("FORM", 0) && (is("AIFF", 8) || is("AIFC", 8))) return aiffFrameCount(file.get());
    return {};
}
