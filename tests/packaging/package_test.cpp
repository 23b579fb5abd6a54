// Each release package as a user gets it: it holds exactly the files it should, the
// plughost inside it loads the plug-in inside it and sees what the build tree's
// plug-in declares, and LV2 hosts find the Linux packages' bundle where it unpacks.
// An install from the build tree puts the same files under its prefix.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/host/support/host_test_support.h"

namespace hosttest {
namespace {

using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

// The kind picks a tool in two places, listing() and unpack(). Both switch over it without a
// default and fall through to an empty result, so a new kind needs a case in each.
enum class Archive { tarball, debian, zip };

// The paths in files, plughost and plugin may hold the VERSION marker too; the tests expand it
// with withVersion() before using them.
struct PackageCase {
    const char* what;
    const char* fileName;  // VERSION stands for the release version
    Archive archive;
    std::vector<std::string> files;  // every file inside, sorted
    const char* plughost;  // paths inside, as listed
    const char* plugin;
    const char* windowsPreset;  // the preset whose wine prefix runs it; empty natively
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PackageCase. Without it a failure would show the parameter as raw bytes.
void PrintTo(const PackageCase& c, std::ostream* os) { *os << c.what; }

// Each search starts again from the front of the changed text, so the loop ends only if the
// release version does not itself contain the marker. With version 1.2.3, "usr/" stays as it is
// and "warpfx-VERSION-windows-x86/" becomes "warpfx-1.2.3-windows-x86/".
std::string withVersion(std::string text) {
    const std::string marker = "VERSION";
    for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker))
        text.replace(at, marker.size(), WARPFX_VERSION);
    return text;
}

// The files of a listing, without the folders and the "./" some tools put first.
std::vector<std::string> filesOf(const std::vector<std::string>& entries) {
    std::vector<std::string> files;
    for (std::string entry : entries) {
        // Searching backwards from position 0 can match only at the front. "./usr/bin/plughost"
        // becomes "usr/bin/plughost", and a bare "./" becomes empty and is dropped below.
        if (entry.rfind("./", 0) == 0) entry.erase(0, 2);
        // The empty test must come first, because back() on an empty string is undefined.
        if (!entry.empty() && entry.back() != '/') files.push_back(entry);
    }
    // Archives list files in the order they were packed, while the comparison with the expected
    // files goes element by element.
    std::sort(files.begin(), files.end());
    return files;
}

// Exit codes are not looked at here; the caller's comparison with the expected files judges the
// output.
std::vector<std::string> listing(Archive archive, const std::string& package) {
    switch (archive) {
        case Archive::tarball:
            return lines(runProcess({"/bin/tar", "-tzf", package}).out);
        case Archive::zip:
            return lines(runProcess({"/usr/bin/unzip", "-Z1", package}).out);
        case Archive::debian: {
            // The last field of each line of dpkg-deb's long listing is the path.
            std::vector<std::string> paths;
            for (const std::string& line : lines(runProcess({"/usr/bin/dpkg-deb", "--contents", package}).out)) {
                std::istringstream fields(line);
                std::string field, last;
                while (fields >> field) last = field;
                // Fields are split at white space, so this relies on packaged paths having no
                // spaces. A blank line adds an empty string, which filesOf() drops.
                paths.push_back(last);
            }
            return paths;
        }
    }
    return {};
}

ProcessResult unpack(Archive archive, const std::string& package, const std::filesystem::path& into) {
    switch (archive) {
        case Archive::tarball:
            return runProcess({"/bin/tar", "-xzf", package, "-C", into.string()});
        case Archive::zip:
            return runProcess({"/usr/bin/unzip", "-q", package, "-d", into.string()});
        case Archive::debian:
            // dpkg -x only extracts the files: it registers nothing with the system and runs no
            // maintainer scripts.
            return runProcess({"/usr/bin/dpkg", "-x", package, into.string()});
    }
    return {};
}

class ReleasePackage : public ::testing::TestWithParam<PackageCase> {};

TEST_P(ReleasePackage, HoldsItsFilesAndItsPlughostLoadsItsPlugin) {
    const PackageCase& c = GetParam();
    const std::filesystem::path package = std::filesystem::path(PACKAGE_DIR) / withVersion(c.fileName);
    if (!std::filesystem::exists(package)) GTEST_SKIP() << package << " is not made (run scripts/package first)";
    const std::string native = nativeWarpfx();
    if (native.empty()) GTEST_SKIP() << "warpfx is not built in this tree";

    std::vector<std::string> expected;
    // The lists were sorted with the marker still in them. Expanding it keeps that order because
    // the marker occurs only in the root folder that all paths of a package share.
    for (const std::string& file : c.files) expected.push_back(withVersion(file));
    // A wrong listing does not end the test, so the load check below still reports its own result.
    EXPECT_THAT(filesOf(listing(c.archive, package)), ElementsAreArray(expected));

    const std::filesystem::path dir = freshTestDir();
    const ProcessResult unpacked = unpack(c.archive, package, dir);
    ASSERT_EQ(unpacked.exitCode, 0) << unpacked.err;
    const std::filesystem::path plughost = dir / withVersion(c.plughost);
    const std::filesystem::path plugin = dir / withVersion(c.plugin);
    ProcessResult info;
    // An empty preset means the packaged plughost runs directly on this machine.
    if (*c.windowsPreset != '\0') {
        // This skip comes after the listing check, so a machine that cannot run wine still checks
        // the contents of the Windows packages.
        if (const std::string why = whyWineCannotRun(plughost.string()); !why.empty()) GTEST_SKIP() << why;
        // The plug-in's path is read by a Windows program and so goes through winePath(), while
        // plughost's own path is handed to the wine wrapper as it is.
        info = runProcess({WINE_RUN, winePrefixFor(c.windowsPreset), plughost.string(), "info", winePath(plugin)});
    } else {
        info = runProcess({plughost.string(), "info", plugin.string()});
    }
    ASSERT_EQ(info.exitCode, 0) << info.err;
    const ProcessResult expectedInfo = runPlughost({"info", native});
    ASSERT_EQ(expectedInfo.exitCode, 0) << expectedInfo.err;
    // The whole text must match, for Windows packages as well, so whatever "info" prints has to be
    // the same on each platform and must not depend on where the plug-in lies.
    EXPECT_EQ(info.out, expectedInfo.out);
}

// A name added here is expected in the Linux and the Windows packages alike; a licence for one
// platform belongs in that platform's list below.
const std::vector<std::string> kLicences = {"dejavu-fonts.txt", "liberation-fonts.txt", "stb.txt"};

// Uses the same byte order as filesOf(), in which capitals come first: "README.txt" sorts before
// "bin/plughost.exe".
std::vector<std::string> sorted(std::vector<std::string> files) {
    std::sort(files.begin(), files.end());
    return files;
}

// The root must end in a slash, since names are simply appended: "usr/" gives
// "usr/lib/lv2/warpfx.lv2/manifest.ttl". The tarball and the Debian package share this layout of
// ten files.
std::vector<std::string> unixFiles(const std::string& root) {
    std::vector<std::string> files{root + "bin/plughost", root + "lib/lxvst/warpfx.so",
                                   root + "share/doc/warpfx/README.txt"};
    for (const char* file : {"manifest.ttl", "warpfx.ttl", "warpfx_dsp.so", "warpfx_ui.so"}) {
        files.push_back(root + "lib/lv2/warpfx.lv2/" + file);
    }
    for (const std::string& licence : kLicences) files.push_back(root + "share/doc/warpfx/licences/" + licence);
    return sorted(files);
}

// Seven files with the plug-in at the root; no LV2 bundle is expected on Windows.
std::vector<std::string> windowsFiles(const std::string& root) {
    std::vector<std::string> files{root + "README.txt", root + "warpfx.dll", root + "bin/plughost.exe",
                                   root + "licences/mingw-w64-runtime.txt"};
    for (const std::string& licence : kLicences) files.push_back(root + "licences/" + licence);
    return sorted(files);
}

// The last argument turns each case's what into part of the test name, so it must be unique here
// and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Packages, ReleasePackage,
    ::testing::Values(
        PackageCase{"linuxTarball", "warpfx-VERSION-linux-x86_64.tar.gz", Archive::tarball,
                    unixFiles("warpfx-VERSION-linux-x86_64/"), "warpfx-VERSION-linux-x86_64/bin/plughost",
                    "warpfx-VERSION-linux-x86_64/lib/lxvst/warpfx.so", ""},
        PackageCase{"debian", "warpfx_VERSION_amd64.deb", Archive::debian, unixFiles("usr/"), "usr/bin/plughost",
                    "usr/lib/lxvst/warpfx.so", ""},
        PackageCase{"windowsX86", "warpfx-VERSION-windows-x86.zip", Archive::zip,
                    windowsFiles("warpfx-VERSION-windows-x86/"), "warpfx-VERSION-windows-x86/bin/plughost.exe",
                    "warpfx-VERSION-windows-x86/warpfx.dll", "win32"},
        PackageCase{"windowsX64", "warpfx-VERSION-windows-x64.zip", Archive::zip,
                    windowsFiles("warpfx-VERSION-windows-x64/"), "warpfx-VERSION-windows-x64/bin/plughost.exe",
                    "warpfx-VERSION-windows-x64/warpfx.dll", "win64"}),
    [](const auto& info) { return std::string(info.param.what); });

// What an LV2 host finds in a folder of bundles, by LV2's own tool.
ProcessResult lv2infoIn(const std::filesystem::path& bundles) {
    ProcessOptions options;
    // LV2_PATH takes the place of the default search folders, so a copy of the plug-in installed
    // on the machine cannot make the test pass.
    options.environment["LV2_PATH"] = bundles.string();
    return runProcess({LV2INFO, "urn:warpfx:effect"}, options);
}

// A failed ASSERT leaves only this function, not the test that called it, so callers should do
// nothing afterwards that depends on its success.
void expectBundleIn(const std::filesystem::path& bundles) {
    const ProcessResult info = lv2infoIn(bundles);
    ASSERT_EQ(info.exitCode, 0) << bundles << ": " << info.err;
    const std::string bundle = "file://" + (bundles / "warpfx.lv2").string() + "/";
    EXPECT_THAT(info.out, HasSubstr("Bundle:            " + bundle + "\n"));
    EXPECT_THAT(info.out, HasSubstr("Binary:            " + bundle + "warpfx_dsp.so\n"));
    // The UI's line has a single space after the colon, unlike the padded line of the plug-in's
    // own binary, so the two checks cannot stand in for each other.
    EXPECT_THAT(info.out, HasSubstr("Binary: " + bundle + "warpfx_ui.so\n"));
}

struct LinuxPackageCase {
    const char* what;
    const char* fileName;
    Archive archive;
    const char* bundles;  // the folder of bundles inside, VERSION for the release version
};

void PrintTo(const LinuxPackageCase& c, std::ostream* os) { *os << c.what; }

class LinuxPackageBundle : public ::testing::TestWithParam<LinuxPackageCase> {};

// Nothing here is compared with the build tree's plug-in, so unlike the test above it runs without
// a native build.
TEST_P(LinuxPackageBundle, IsFoundByLv2HostsWhereItUnpacks) {
    const LinuxPackageCase& c = GetParam();
    const std::filesystem::path package = std::filesystem::path(PACKAGE_DIR) / withVersion(c.fileName);
    if (!std::filesystem::exists(package)) GTEST_SKIP() << package << " is not made (run scripts/package first)";
    const std::filesystem::path dir = freshTestDir();
    const ProcessResult unpacked = unpack(c.archive, package, dir);
    ASSERT_EQ(unpacked.exitCode, 0) << unpacked.err;
    expectBundleIn(dir / withVersion(c.bundles));
}

INSTANTIATE_TEST_SUITE_P(
    Packages, LinuxPackageBundle,
    ::testing::Values(LinuxPackageCase{"linuxTarball", "warpfx-VERSION-linux-x86_64.tar.gz", Archive::tarball,
                                       "warpfx-VERSION-linux-x86_64/lib/lv2"},
                      LinuxPackageCase{"debian", "warpfx_VERSION_amd64.deb", Archive::debian, "usr/lib/lv2"}),
    [](const auto& info) { return std::string(info.param.what); });

// cmake --install from this build tree: the VST 2 plug-in and the LV2 bundle land
// where Linux hosts look under the prefix.
TEST(BuildTreeInstall, PutsBothPluginsUnderThePrefix) {
    if (nativeWarpfx().empty()) GTEST_SKIP() << "warpfx is not built in this tree";
    const std::filesystem::path prefix = freshTestDir() / "prefix";
    // The prefix given here overrides the configured one, which keeps the install inside the
    // test's folder. Installing does not build, so it copies what the tree already holds.
    const ProcessResult installed =
        runProcess({CMAKE_COMMAND, "--install", BUILD_DIR, "--prefix", prefix.string()});
    ASSERT_EQ(installed.exitCode, 0) << installed.out << installed.err;
    // Only these files are required; extra ones, such as the licences, do not fail the test.
    for (const char* file : {"lib/lxvst/warpfx.so", "bin/plughost", "lib/lv2/warpfx.lv2/manifest.ttl",
                             "lib/lv2/warpfx.lv2/warpfx.ttl", "lib/lv2/warpfx.lv2/warpfx_dsp.so",
                             "lib/lv2/warpfx.lv2/warpfx_ui.so"}) {
        EXPECT_TRUE(std::filesystem::is_regular_file(prefix / file)) << file;
    }
    expectBundleIn(prefix / "lib/lv2");
}

TEST(DebianPackage, DeclaresItselfAndWhatItNeeds) {
    const std::filesystem::path package = std::filesystem::path(PACKAGE_DIR) / withVersion("warpfx_VERSION_amd64.deb");
    if (!std::filesystem::exists(package)) GTEST_SKIP() << package << " is not made (run scripts/package first)";
    const ProcessResult info = runProcess({"/usr/bin/dpkg-deb", "--info", package.string()});
    ASSERT_EQ(info.exitCode, 0) << info.err;
    // dpkg-deb indents the control fields by one space. That space and the line end pin the whole
    // value, so "warpfx-dev" would not match.
    EXPECT_THAT(info.out, HasSubstr(" Package: warpfx\n"));
    EXPECT_THAT(info.out, HasSubstr(std::string(" Version: ") + WARPFX_VERSION + "\n"));
    EXPECT_THAT(info.out, HasSubstr(" Architecture: amd64\n"));
    EXPECT_THAT(info.out, HasSubstr(" Section: sound\n"));
    // The libraries are looked for by name alone, so version bounds and the order of the
    // dependencies may change freely.
    EXPECT_THAT(info.out, HasSubstr("libsndfile1"));
    EXPECT_THAT(info.out, HasSubstr("libx11-6"));
}

}  // namespace
}  // namespace hosttest
