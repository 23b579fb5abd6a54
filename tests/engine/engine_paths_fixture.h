// Every vector path of the engine, one test instance each: the engine is held to the path
// for the test and given back all of them afterwards. A path this machine lacks is
// skipped, and says so. The AVX switch chooses the reverb's groups and the grain step
// together; grains of two samples take the general step in either build once each.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/engine_paths.h"

namespace engine_test {

struct EnginePath {
    const char* name;
    WarpEnginePaths paths;
};

inline const EnginePath kEnginePaths[] = {
    {"one_lane", {1, false, true}},
    {"two_lanes_sse2", {2, false, true}},
    {"four_lanes_sse2", {4, false, true}},
    {"four_lanes_avx", {4, true, true}},
    {"eight_lanes_avx512", {8, true, true}},
    {"one_lane_general_grains", {1, false, false}},
    {"four_lanes_avx_general_grains", {4, true, false}},
};

inline void PrintTo(const EnginePath& path, std::ostream* out) { *out << path.name; }

// Holds the engine to one path while it lives.
class HeldToPath {
public:
    explicit HeldToPath(const WarpEnginePaths& paths) { warpEngineUsePaths(paths); }
    ~HeldToPath() { warpEngineUsePaths(warpEngineAllPaths()); }
    HeldToPath(const HeldToPath&) = delete;
    HeldToPath& operator=(const HeldToPath&) = delete;
};

// True when this machine cannot run the path (the test should skip).
inline bool pathMissing(const EnginePath& path)
{
    return (path.paths.avx && !warpEngineHasAvx()) ||
           (path.paths.widestReverbGroup > 4 && !warpEngineHasAvx512());
}

class OnEachPath : public testing::TestWithParam<EnginePath> {
protected:
    void SetUp() override
    {
        if (pathMissing(GetParam()))
            GTEST_SKIP() << "this processor or build lacks the path's instruction set";
        warpEngineUsePaths(GetParam().paths);
    }
    void TearDown() override { warpEngineUsePaths(warpEngineAllPaths()); }
};

inline std::string pathName(const testing::TestParamInfo<EnginePath>& info)
{
    return info.param.name;
}

}  // namespace engine_test
