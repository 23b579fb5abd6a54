// Writes the bundle's descriptions, manifest.ttl and the plug-in's own, from the
// parameter table and the plug-in's identity: the ports are never written twice by
// hand. Run at build time: ttl_writer OUTPUT_FOLDER.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/parameter_table.h"
#include "lv2/plugin_identity.h"

namespace {

constexpr char kPrefixes[] =
    "@prefix doap: <http://usefulinc.com/ns/doap#> .\n"
    "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
    "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n"
    "@prefix ui: <http://lv2plug.in/ns/extensions/ui#> .\n\n";

// The table's names are padded with spaces to eight characters for VST 2 hosts.
std::string trimmed(const char* name)
{
    std::string text(name);
    const size_t first = text.find_first_not_of(' ');
    // A name of nothing but spaces ends here, so find_last_not_of below has a character to find.
    // For "  Mix   " the first is at 2 and the last at 4, which gives the 3 characters "Mix".
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Turns "Lo Cut  " into "lo_cut". Renaming a parameter in the table therefore changes the symbol
// that hosts store sessions by, and no two names may map to the same symbol.
std::string symbolOf(const char* name)
{
    std::string symbol;
    for (char c : trimmed(name)) {
        symbol += std::isalnum(static_cast<unsigned char>(c)) ? char(std::tolower(c)) : '_';
    }
    return symbol;
}

// The shortest decimal text that reads back as the same float.
std::string decimal(float value)
{
    char text[32];
    // Nine significant digits identify any finite float, so a match comes there at the latest.
    // 0.25 prints as 0.2 with one digit, which reads back differently, and as 0.25 with two.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, double(value));
        if (std::strtof(text, nullptr) == value) break;
    }
    std::string result(text);
    // Turtle reads a bare 1 as an integer; the suffix makes it the decimal 1.0. Text with a point
    // or an exponent is left alone.
    if (result.find_first_of(".e") == std::string::npos) result += ".0";
    return result;
}

bool writeFile(const std::string& path, const std::string& text)
{
    FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr) {
        std::perror(path.c_str());
        return false;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // fclose comes first so that the file is closed even after a short write; its result counts
    // because buffered text may fail to reach the disk only then.
    return std::fclose(file) == 0 && written;
}

// Gives just the type and binary of the plug-in and the UI; seeAlso sends hosts to the second file
// for the rest.
std::string manifest()
{
    std::string text = kPrefixes;
    text += std::string("<") + lv2id::kPluginUri + ">\n    a lv2:Plugin ;\n    lv2:binary <" +
            lv2id::kDspBinary + "> ;\n    rdfs:seeAlso <" + lv2id::kPluginDescription + "> .\n\n";
    text += std::string("<") + lv2id::kUiUri + ">\n    a ui:X11UI ;\n    ui:binary <" +
            lv2id::kUiBinary + "> ;\n    rdfs:seeAlso <" + lv2id::kPluginDescription + "> .\n";
    return text;
}

std::string audioPort(uint32_t index, const char* direction, const char* symbol, const char* name)
{
    return "    [\n        a lv2:AudioPort , lv2:" + std::string(direction) +
           " ;\n        lv2:index " + std::to_string(index) + " ;\n        lv2:symbol \"" + symbol +
           "\" ;\n        lv2:name \"" + name + "\"\n    ]";
}

// Parameter 0 becomes port 4, after the four audio ports. The range is fixed at 0 to 1, so the
// table's defaults have to lie within it.
std::string controlPort(int32_t parameter)
{
    const ParameterSpec& spec = ParameterTable[parameter];
    return "    [\n        a lv2:ControlPort , lv2:InputPort ;\n        lv2:index " +
           std::to_string(lv2id::portOfParameter(parameter)) + " ;\n        lv2:symbol \"" +
           symbolOf(spec.name) + "\" ;\n        lv2:name \"" + trimmed(spec.name) +
           "\" ;\n        lv2:default " + decimal(spec.defaultValue) +
           " ;\n        lv2:minimum 0.0 ;\n        lv2:maximum 1.0\n    ]";
}

std::string description()
{
    std::string text = kPrefixes;
    text += std::string("<") + lv2id::kPluginUri +
            ">\n    a lv2:Plugin , lv2:ReverbPlugin ;\n"
            "    doap:name \"warpfx\" ;\n"
            "    rdfs:comment \"Grain warp and room reverb: each channel cut into short grains, "
            "low-passed, resampled and played backwards, then sent through a small stereo "
            "room.\" ;\n"
            "    lv2:optionalFeature lv2:hardRTCapable ;\n"
            "    ui:ui <" + lv2id::kUiUri + "> ;\n"
            "    lv2:port\n";
    text += audioPort(lv2id::kInputLeft, "InputPort", "in_l", "In L") + " ,\n";
    text += audioPort(lv2id::kInputRight, "InputPort", "in_r", "In R") + " ,\n";
    text += audioPort(lv2id::kOutputLeft, "OutputPort", "out_l", "Out L") + " ,\n";
    text += audioPort(lv2id::kOutputRight, "OutputPort", "out_r", "Out R");
    // The comma goes before each control port, so the last port is followed directly by the
    // closing full stop.
    for (int32_t i = 0; i < kNumParams; ++i) text += " ,\n" + controlPort(i);
    text += " .\n\n";
    // The required features are the two that instantiate in lv2_ui.cpp refuses to start without;
    // it manages without resize and touch. Keep the two places in step.
    text += std::string("<") + lv2id::kUiUri +
            ">\n    a ui:X11UI ;\n"
            "    lv2:requiredFeature ui:idleInterface , ui:parent ;\n"
            "    lv2:optionalFeature ui:resize , ui:touch ;\n"
            "    lv2:extensionData ui:idleInterface .\n";
    return text;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    // A manifest that fails stops the run before the second file is written; the exit status is
    // then 1, against 2 for wrong arguments.
    const bool written = writeFile(folder + "/manifest.ttl", manifest()) &&
                         writeFile(folder + "/" + lv2id::kPluginDescription, description());
    return written ? 0 : 1;
}
