#include "engine/test_cycle.h"

#include <algorithm>

#include "engine/judge_led.h"
#include "engine/store_dark.h"

namespace led {
namespace {

// The bin that displays and the data log show: a bin the machine does not have is shown as 0.
int ShownBin(int bin, int machine_type) {
    return bin >= 0 && bin < machine_type ? bin : 0;
}

// Chip 1's corrected colour, unless its XYZ item was not measured or the LED's light was mixed
// and not every chip completed its list (the mixed colour is then not the LED's).
std::optional<XyPoint> GradingPoint(const Recipe& recipe, const LedMeasurement& measurement) {
    const bool mixesLight = recipe.intChip >= 4 && recipe.MixLight == 1;
    if (mixesLight && !std::ranges::all_of(measurement.mixedResults, [](bool r) { return r; }))
        return std::nullopt;
    const std::vector<TestItem>& items = recipe.chips[0].items;
    const std::vector<ItemResult>& results = measurement.chips[0].items;
    for (size_t i = 0; i < items.size() && i < results.size(); ++i) {
        if (items[i].IsXyz() && results[i].Measured())
            return measurement.chips[0].correctedColour;
    }
    return std::nullopt;
}

}  // namespace

TestCycle::TestCycle(SmuLibrary& smu, SpectrometerLibrary& spectrometer, const Clock& clock,
                     const Recipe& recipe, const SystemSettings& settings)
    : smu_(smu), spectrometer_(spectrometer), clock_(clock), recipe_(recipe), settings_(settings) {}

TestCycle::~TestCycle() = default;

void TestCycle::BeginRun() {
    selected_ =
        BuildSelectedColumns(recipe_.binTable, ItemNamesByChip(recipe_), recipe_.ChipsInUse());
    tester_ = std::make_unique<PackageTester>(smu_, spectrometer_, recipe_, settings_);
}

std::shared_ptr<LedReport> TestCycle::MeasureAndJudge(BoxAssignment& boxes) {
    if (!tester_)
        BeginRun();
    auto led = std::make_shared<LedReport>();
    const double start = clock_.NowMillis();
    led->measurement = tester_->TestLed();
    const LedJudgement judgement = JudgeLed(recipe_, selected_, led->measurement);
    led->testTimeMs = clock_.NowMillis() - start;
    led->judgedBin = judgement.bin;
    led->good = judgement.good;
    led->box = boxes.BoxFor(judgement.bin);
    return led;
}

std::shared_ptr<const LedReport> TestCycle::Record(std::shared_ptr<LedReport> led) {
    counters_.Count(led->judgedBin, led->good);
    led->index = nextIndex_++;
    led->chipCount = recipe_.ChipsInUse();
    led->shownBin = ShownBin(led->judgedBin, settings_.MachineType);
    led->gradingPoint = GradingPoint(recipe_, led->measurement);
    led->counters = counters_.Snapshot();
    return led;
}

void TestCycle::TakeBack(const DropEntry& drop) {
    counters_.Uncount(drop.bin, drop.good);
}

void TestCycle::ClearTestData() {
    counters_.Clear();
    nextIndex_ = 0;
}

void TestCycle::StoreDark(ChipDarks& darks) {
    led::StoreDark(spectrometer_, recipe_, darks);
}

}  // namespace led
