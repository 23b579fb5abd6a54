// The shipped modules export their entry point and nothing else, and the DLL needs
// no runtime DLL that a Windows machine does not have.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <sstream>

#include "tests/host/support/host_test_support.h"

namespace hosttest {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

std::string lowercase(std::string text) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values other
    // than EOF, which a plain char can hold.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The names listed in objdump's export table section, between its header and the next section.
std::vector<std::string> exportedNames(const std::string& dump) {
    std::vector<std::string> names;
    bool inTable = false;
    for (const std::string& line : lines(dump)) {
        if (line.find("[Ordinal/Name Pointer] Table") != std::string::npos) {
            inTable = true;
            // The header has brackets of its own and would otherwise be read as a row, yielding
            // the name "Table".
            continue;
        }
        if (!inTable) continue;
        const size_t close = line.find(']');
        // Rows carry a bracketed index, so the first line without one ends the table.
        if (line.find('[') == std::string::npos || close == std::string::npos) break;
        // For a row like "[   0] main" the text after the bracket is " main", and extraction skips
        // the space. A row with no name adds an empty string, which fails the caller's exact match
        // instead of going unnoticed.
        std::istringstream name(line.substr(close + 1));
        std::string word;
        name >> word;
        names.push_back(word);
    }
    return names;
}

std::vector<std::string> importedDlls(const std::string& dump) {
    std::vector<std::string> dlls;
    for (const std::string& line : lines(dump)) {
        const size_t at = line.find("DLL Name: ");
        // "DLL Name: " is 10 characters long. Windows ignores case in DLL names, so "KERNEL32.dll"
        // is lowered to match the set that the test compares with.
        if (at != std::string::npos) dlls.push_back(lowercase(line.substr(at + 10)));
    }
    return dlls;
}

TEST(ShippedModules, TheSharedObjectDefinesOnlyMain) {
    const std::string warpfx = nativeWarpfx();
    if (warpfx.empty()) GTEST_SKIP() << "warpfx.so is not built in this tree";
    // -D reads the dynamic symbol table, the one other modules link against, so symbols kept local
    // to the library don't count.
    const ProcessResult result = runProcess({NM_TOOL, "-D", "--defined-only", warpfx});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    std::vector<std::string> symbols;
    for (const std::string& line : lines(result.out)) {
        std::istringstream fields(line);
        std::string address, type, name;
        // Only lines with an address, a type and a name are taken; a line with fewer fields is
        // skipped.
        if (fields >> address >> type >> name) symbols.push_back(name);
    }
    EXPECT_THAT(symbols, ElementsAre("main"));
}

struct DllKind {
    // Selects the build to inspect and also names the test instance.
    const char* preset;
    const char* fileFormat;
    const char* magic;
};

void PrintTo(const DllKind& kind, std::ostream* os) { *os << kind.preset; }

class ShippedDll : public ::testing::TestWithParam<DllKind> {};

TEST_P(ShippedDll, IsOfItsKindExportingOnlyMainAndNeedingOnlySystemDlls) {
    const auto build = findWindowsBuild(GetParam().preset);
    // Skips both when the preset has no build and when its build lacks the DLL; the order matters,
    // since build may only be dereferenced once it is known to hold a value.
    if (!build || build->warpfx.empty())
        GTEST_SKIP() << "warpfx.dll is not built in " << windowsBuildDir(GetParam().preset);
    const ProcessResult result = runProcess({MINGW_OBJDUMP, "-p", build->warpfx});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_THAT(result.out, HasSubstr(GetParam().fileFormat));
    EXPECT_THAT(result.out, HasSubstr(GetParam().magic));
    EXPECT_THAT(exportedNames(result.out), ElementsAre("main"));

    // Entries must be lower case, as importedDlls() returns them. A compiler runtime such as
    // libstdc++-6.dll is deliberately absent, so linking it dynamically fails the test.
    const std::set<std::string> systemDlls = {
        "kernel32.dll", "user32.dll", "gdi32.dll", "msvcrt.dll", "advapi32.dll", "shell32.dll", "ole32.dll",
        "oleaut32.dll", "comctl32.dll", "comdlg32.dll", "winmm.dll", "msimg32.dll", "uxtheme.dll", "ws2_32.dll",
        "version.dll", "shlwapi.dll", "imm32.dll", "ucrtbase.dll"};
    const std::vector<std::string> imports = importedDlls(result.out);
    // Without this, a dump in which no import was recognized would pass the loop below without
    // checking anything.
    EXPECT_FALSE(imports.empty());
    for (const std::string& dll : imports) {
        // The prefix admits the API set names, such as api-ms-win-crt-runtime-l1-1-0.dll, without
        // listing each one.
        const bool system = systemDlls.count(dll) > 0 || dll.rfind("api-ms-win-", 0) == 0;
        EXPECT_TRUE(system) << "warpfx.dll depends on " << dll;
    }
}

// The strings, tabs included, must match objdump's text exactly. Magic 010b is a 32-bit PE32 image
// and 020b a 64-bit PE32+ one, so a DLL built for the wrong architecture fails.
INSTANTIATE_TEST_SUITE_P(Presets, ShippedDll,
                         ::testing::Values(DllKind{"win32", "file format pei-i386", "Magic\t\t\t010b\t(PE32)"},
                                           DllKind{"win64", "file format pei-x86-64", "Magic\t\t\t020b\t(PE32+)"}),
                         [](const auto& info) { return std::string(info.param.preset); });

}  // namespace
}  // namespace hosttest
