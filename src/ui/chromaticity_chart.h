#pragma once

#include <QFont>
#include <QImage>
#include <QRgb>
#include <QSize>
#include <vector>

#include "common/xy_point.h"
#include "ui/chart_view.h"

namespace led {

// Behind the chart, outside the spectral locus.
inline constexpr QRgb kChartOutsideColour = qRgb(120, 194, 232);

// The spectral locus from the CIE 1931 2-degree colour-matching functions, one point per nm from
// kLocusFirstNm; the line from its last point back to its first is the purple line.
inline constexpr int kLocusFirstNm = 360;
const std::vector<XyPoint>& SpectralLocus();
XyPoint SpectralLocusPoint(int wavelength_nm);

// Whether a chromaticity lies inside the spectral locus closed by the purple line.
bool InsideSpectralLocus(XyPoint p);

// An approximate colour of a chromaticity at full brightness: xyY -> linear sRGB (values below 0
// cut off) -> normalised to the brightest channel -> sRGB gamma, mixed a little with white so
// that black points and outlines stay visible on it.
QRgb GamutColour(XyPoint p);
// What the chart shows at a chromaticity: its gamut colour inside the locus, else the outside
// colour.
QRgb ChartColour(XyPoint p);

// The chart for a view, pixels.width() x pixels.height() device pixels at the given device pixel
// ratio: the coloured gamut, a grid at the label step, the spectral locus with wavelength marks,
// the purple line, and the Planckian locus with temperature marks. Costs milliseconds: callers
// keep it until the view or the size changes.
QImage RenderChart(const ChartView& view, QSize pixels, qreal devicePixelRatio,
                   const QFont& markFont);

// The step of the grid and the axis labels for a span of the view.
double ChartLabelStep(double span);

}  // namespace led
