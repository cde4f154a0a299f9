#pragma once
// The header of a Free Running data file (".ssd") of an RT-21 measuring frequency on
// input A with its default settings; the sample lines follow it directly.

inline constexpr const char kFreeRunningFileHeader[] =
    "# Veltrane Instruments AB, Moduscan32 V0.1.0, RT-21, 210001, V1.04 2008-09-08\n"
    "# Frequency A\n"
    "# Fri Dec 18 14:58:58 2026\n"
    "# Measuring time: 100 us, 0 s                 Single: Off\n"
    "# Input A: Auto, 1M\xEA, AC, X1, Pos             Filter: Off\n"
    "# Input B: Auto, 1M\xEA, DC, X1, Pos             Filter: Off\n"
    "# Ext.arm: Off              Dly: Off          Ref.osc: Auto\n"
    "# Hold off: Off                               Statistics: Off\n";
