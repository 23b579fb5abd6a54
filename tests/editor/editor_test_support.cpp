/*
 * Builds the probe layouts, factory rows and headless host windows that editor tests open an
 * editor into. The probe's row is added to a copy of the product's factory table, so product kinds
 * still build from their own rows. The probes share one script, which resetHeadless puts back to
 * its defaults, so that call comes before a test sets up its script.
 */
#include "tests/editor/editor_test_support.h"

namespace editor_test {

ProbeScript& probeScript() {
    static ProbeScript script;
    return script;
}

namespace {

CPluginControl* buildProbe(const FactoryInput& in) { return new CProbeControl(in); }

std::vector<FactoryRow> makeProbeRows() {
    std::vector<FactoryRow> rows(FactoryTable, FactoryTable + kFactoryRowCount);
    rows.push_back({ControlKind(kProbeKind), buildProbe});
    return rows;
}

// Built once and never changed, so the pointer that probeRows hands out stays valid.
const std::vector<FactoryRow>& rowsWithProbe() {
    static const std::vector<FactoryRow> rows = makeProbeRows();
    return rows;
}

}  // namespace

const FactoryRow* probeRows() { return rowsWithProbe().data(); }
int probeRowCount() { return int(rowsWithProbe().size()); }

ControlSpec probeRecord(int32_t tag, int32_t x, int32_t y, int32_t width, int32_t height) {
    ControlSpec spec{};
    spec.kind = kProbeKind;
    spec.tag = tag;
    spec.x = x;
    spec.y = y;
    spec.width = width;
    spec.height = height;
    spec.keySteps = 100.0f;
    return spec;
}

std::vector<ControlSpec> probeCopyOfPluginLayout() {
    std::vector<ControlSpec> records(ControlLayoutTable, ControlLayoutTable + kControlCount);
    for (ControlSpec& record : records) record.kind = kProbeKind;
    return records;
}

// The layout only points into the vector: the caller must keep it alive and unresized while the
// layout is in use.
EditorLayout layoutOf(const std::vector<ControlSpec>& records) {
    return {records.data(), int(records.size()), probeRows(), probeRowCount()};
}

HostWindows resetHeadless() {
    os::headless::reset();
    probeScript() = ProbeScript{};
    HostWindows w;
    w.topLevel = os::headless::addFakeWindow(nullptr, {800, 600}, true);
    w.decoration = os::headless::addFakeWindow(w.topLevel, {330, 270}, false);
    w.parent = os::headless::addFakeWindow(w.decoration, {320, 255}, false);
    return w;
}

}  // namespace editor_test
