#pragma once
// What the information pane reads from the data held: the Measurement Data text, the
// limits of the statistics and whether the slope rows of the readout apply.

#include <string>

#include "analysis/StabilityPlot.h"
#include "app/ui/InfoPaneState.h"

// "Date and Time:\n  <when> \n\n" and the settings summary of the data set's record;
// "" when it holds none.
std::string MeasurementDataText();

// The data set's value and interval limits, with the units of its view series.
InfoLimits StatisticsLimits();

// Whether the dy/dx and dx/dy rows apply: raw timestamps shown as the raw events or
// as the event count.
bool SlopeRowsApply();

// The table of the data set's last stability result.
StabilityTable StabilityTableOfData();
