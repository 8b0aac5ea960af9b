/*
 * Turns a recipe and a measurement into what the spectrum and chromaticity plots draw: which chips
 * get curves, the bin outlines read from the bin table, and each chip's newest spectrum.
 */
#include "ui/plot_feed.h"

#include "grading/selected_columns.h"
#include "ui/spectrum_plot.h"

namespace led {

std::array<bool, kChipSlots> ChipsWithSpectra(const Recipe& recipe) {
    // Value-initialised, so chips past the ones in use, or past the slots, stay false.
    std::array<bool, kChipSlots> drawn{};
    for (int chip = 0; chip < recipe.ChipsInUse() && chip < kChipSlots; ++chip)
        drawn[static_cast<size_t>(chip)] =
            recipe.chips[static_cast<size_t>(chip)].HasOpticalItems();
    return drawn;
}

std::vector<Quadrangle> ChromaticityBins(const Recipe& recipe) {
    const BinTable& table = recipe.binTable;
    std::vector<Quadrangle> bins;
    if (table.IsAbsent())
        return bins;
    const std::vector<SelectedColumn> selected =
        BuildSelectedColumns(table, ItemNamesByChip(recipe), recipe.ChipsInUse());
    for (const SelectedColumn& group : selected) {
        if (!group.quadrangle)
            continue;
        for (int bin = 0; bin < table.BinCount(); ++bin) {
            // A row with no number in the group's first column sets no quadrangle for that group
            // and is skipped.
            if (!table.CellNumber(bin, group.firstColumn))
                continue;
            Quadrangle corners;
            int column = group.firstColumn;
            // Each corner takes the next two columns, x then y, so the corners fill consecutive
            // columns starting at the group's first.
            for (XyPoint& corner : corners) {
                corner.x = table.CellNumber(bin, column++).value_or(0.0);
                corner.y = table.CellNumber(bin, column++).value_or(0.0);
            }
            bins.push_back(corners);
        }
    }
    return bins;
}

void ShowSpectra(SpectrumPlot& plot, const LedMeasurement& measurement) {
    for (int chip = 0; chip < kChipSlots; ++chip) {
        const ChipMeasurement& taken = measurement.chips[static_cast<size_t>(chip)];
        if (taken.spectrumTaken)
            plot.SetChipSpectrum(chip, taken.plot.wavelengths, taken.plot.values, taken.plot.peak);
    }
}

}  // namespace led
