/*
 * Renders a recipe as text: a table of the general settings, then one section per chip slot, then
 * the bin table. Each row pairs a field's stored number with its meaning, and numeric codes are
 * turned into the option they select through Choice, which names an out-of-range code instead of
 * failing. Each chip section shows its drive and spectrometer settings, its XYZ quadrangle when it
 * has an XYZ item, and a table of its test items. All chip slots are described, and those beyond
 * the arrangement's chips in use are marked as not in use.
 */
#include <array>
#include <initializer_list>

#include "app/describe.h"
#include "app/text_table.h"
#include "common/printf.h"

namespace led::app {
namespace {

// The option a value selects, or a note that it selects none.
std::string Choice(int value, std::initializer_list<const char*> options) {
    // A negative or too large code, as a damaged file may hold, gives a note rather than indexing
    // past the list.
    if (value < 0 || value >= static_cast<int>(options.size())) {
        return "(no such choice)";
    }
    // An initializer_list has no operator[], so the option is reached through its begin pointer.
    return options.begin()[value];
}

std::string OnOff(int value) {
    return Choice(value, {"off", "on"});
}

void AddGeneral(TextTable& table, const Recipe& r) {
    // Each general row has three cells: the field name, its stored value and its meaning.
    const auto add = [&table](const char* key, std::string value, std::string meaning) {
        table.AddRow({key, std::move(value), std::move(meaning)});
    };
    const auto number = [](int value) { return std::to_string(value); };
    add("DiameterOptic", Number(r.DiameterOptic), "optical fibre diameter, micrometres (光纤直径)");
    add("TestWay", number(r.TestWay), "keep-light test (长亮测试): " + OnOff(r.TestWay));
    add("TestType", number(r.TestType),
        "test type (测试类型): " + Choice(r.TestType, {"可见光 visible", "不可见光 invisible"}));
    add("MixLight", number(r.MixLight), "mixed-light test (混光测试): " + OnOff(r.MixLight));
    add("VfAverage", number(r.VfAverage),
        "average forward voltage (平均电压): " + OnOff(r.VfAverage));
    // Codes above 9 belong to the surface-mount drawings, codes 0..9 to the through-hole ones.
    add("intChipType", number(r.intChipType),
        std::string("package drawing / pin layout, ") +
            (r.intChipType > 9 ? "surface-mount (10..17)" : "through-hole (0..9)"));
    add("intPackageway", number(r.intPackageway),
        "package: " + Choice(r.intPackageway, {"直插 through-hole", "贴片 surface-mount"}));
    add("intChip", number(r.intChip),
        "chip arrangement: " +
            Choice(r.intChip,
                   {"双脚单晶", "双脚双晶", "三脚双晶", "四脚双晶", "四脚三晶", "六脚三晶"}) +
            Printf(", %d chip(s) in use", r.ChipsInUse()));
    add("intCommonfoot", number(r.intCommonfoot),
        "common pin: " + Choice(r.intCommonfoot, {"脚D", "脚A", "脚B", "脚C"}));
    add("intPolarity", number(r.intPolarity),
        "polarity: " + Choice(r.intPolarity, {"共阳 common anode", "共阴 common cathode"}));
    add("intSetway", number(r.intSetway), "set-up choice of the chip-type page (0..2)");
    add("intIVTestWay", number(r.intIVTestWay),
        "intensity measured by (亮度方式): " +
            Choice(r.intIVTestWay, {"探头 probe", "光谱仪 spectrometer"}));
    add("intWLType", number(r.intWLType),
        "wavelength that tells chips apart: " + Choice(r.intWLType, {"PeakWL", "WL"}));
    add("intWLStepSetWay", number(r.intWLStepSetWay),
        "wavelength step (步长设置): " +
            Choice(r.intWLStepSetWay, {"多晶统一设置 one for all chips", "各晶分别设置 per chip"}));
    add("intWLStep", number(r.intWLStep),
        "common wavelength step (主波步长): " + Choice(r.intWLStep, {"1nm", "5nm"}));
    add("intSampleAverage", number(r.intSampleAverage),
        "spectra averaged per measurement (平均扫描次数)");
    add("intBoxcar", number(r.intBoxcar), "boxcar smoothing width (平滑宽度)");
    add("intFailBin", number(r.intFailBin), "bin of an LED that fails (测试失败BIN)");
    add("intMiddlePin", number(r.intMiddlePin), "middle-pin value of the chip-type page");
    add("intMiddleWave1", number(r.intMiddleWave1),
        "nm between chip 1 and chip 2 when the orientation is found by colour");
    add("intMiddleWave2", number(r.intMiddleWave2), "nm between chip 2 and chip 3");
    // The first DeadLed value switches the check on or off; the other three are the bins for chips
    // 1 to 3.
    add("DeadLed", Printf("%d,%d,%d,%d", r.DeadLed[0], r.DeadLed[1], r.DeadLed[2], r.DeadLed[3]),
        "dead-LED check " + OnOff(r.DeadLed[0]) + "; its bin for chips 1, 2, 3");
}

std::string DescribeItems(const ChipSetup& chip) {
    TextTable table({"#", "Name", "Delay(ms)", "VComp(V)", "IComp(mA)", "Min", "Max", "FailBin",
                     "ContTest", "StaValue1", "StaValue2", "CalibrationWay", "Param*/x*",
                     "Param+/x+", "Param y*", "Param y+"});
    int number = 1;
    for (const TestItem& item : chip.items) {
        // The y calibration and second standard value apply only to an XYZ item, so other items
        // leave those cells blank.
        const bool xyz = item.IsXyz();
        // Items are numbered from 1 in the order the recipe stores them.
        table.AddRow(
            {std::to_string(number++), item.name, std::to_string(item.delayMs), Number(item.vComp),
             Number(item.iComp), Number(item.min), Number(item.max), std::to_string(item.failBin),
             item.contTest ? "True" : "False", Number(item.staValue1),
             xyz ? Number(item.staValue2) : "",
             Choice(static_cast<int>(item.calibrationWay), {"offset (+)", "multiple (*)", "both"}),
             Number(item.calMul), Number(item.calAdd), xyz ? Number(item.calMulY) : "",
             xyz ? Number(item.calAddY) : ""});
    }
    return table.Render("    ");
}

std::string DescribeChip(const Recipe& recipe, int index) {
    static constexpr std::array<const char*, kChipSlots> kChipNames = {"晶片一", "晶片二",
                                                                       "晶片三"};
    // The index runs over every chip slot, so the arrangement's chips in use limit only the note,
    // not which chips are read.
    const ChipSetup& chip = recipe.chips[static_cast<size_t>(index)];
    std::string text =
        Printf("Chip C%d (%s)%s: %zu items; optical items: %s; XYZ item: %s; reverse items: %d\n",
               index + 1, kChipNames[static_cast<size_t>(index)],
               index < recipe.ChipsInUse() ? "" : ", not in use by the chip arrangement",
               chip.items.size(), chip.HasOpticalItems() ? "yes" : "no",
               chip.HasXyzItem() ? "yes" : "no", chip.ReverseItemCount());
    TextTable settings({"Field", "Value", "Meaning"});
    settings.AddRow({"POLVoltage", Number(chip.POLVoltage), "V, drive of the polarity check"});
    settings.AddRow({"POLCurrent", Number(chip.POLCurrent), "mA, drive of the polarity check"});
    settings.AddRow({"POLDelay", std::to_string(chip.POLDelay), "ms, its settling time"});
    settings.AddRow({"intWLStep", std::to_string(chip.intWLStep),
                     "this chip's wavelength step: " + Choice(chip.intWLStep, {"1nm", "5nm"})});
    settings.AddRow(
        {"Optic", std::to_string(static_cast<int>(chip.Optic)),
         "spectrometer gain (光强增益): " +
             Choice(static_cast<int>(chip.Optic), {"低亮LED", "普亮LED", "高亮LED", "超高亮LED"})});
    settings.AddRow({"IntegrationTime", Printf("%0.1f", chip.IntegrationTime),
                     "ms, spectrometer integration time"});
    settings.AddRow(
        {"KeepLightVoltage", Number(chip.KeepLightVoltage), "V, drive of the optical measurement"});
    settings.AddRow({"KeepLightCurrent", Number(chip.KeepLightCurrent),
                     "mA, drive of the optical measurement"});
    settings.AddRow(
        {"KeepLightDelay", std::to_string(chip.KeepLightDelay), "ms before the spectrum is taken"});
    text += settings.Render("  ");
    // Only a chip with an XYZ item has a quadrangle worth showing; the four corners follow on one
    // line.
    if (chip.HasXyzItem()) {
        text += "  XYZ quadrangle (acceptance region of the XYZ item):";
        for (const XyPoint& corner : chip.xyzQuadrangle) {
            text += " (" + Number(corner.x) + ", " + Number(corner.y) + ")";
        }
        text += "\n";
    }
    // A chip without items gets no items heading and no empty table.
    if (!chip.items.empty()) {
        text += "  Items:\n" + DescribeItems(chip);
    }
    return text;
}

}  // namespace

// Sections follow the order of the general fields, chips 1 to 3 and the bin table, each after an
// empty line.
std::string DescribeRecipe(const Recipe& recipe) {
    TextTable general({"Field", "Value", "Meaning"});
    AddGeneral(general, recipe);
    std::string text = "General settings\n" + general.Render("  ");
    for (int chip = 0; chip < kChipSlots; ++chip) {
        text += "\n" + DescribeChip(recipe, chip);
    }
    return text + "\n" + DescribeBinTable(recipe.binTable);
}

}  // namespace led::app
