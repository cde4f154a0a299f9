#pragma once
// How capture procedures (on the measuring thread) and file workers reach the main frame.

#include "counter/MessageLine.h"
#include "platform/Messages.h"

#include <cstdarg>
#include <cstddef>

struct GraphColors;

class CaptureHost : public MessageLine {
public:
    virtual ~CaptureHost() = default;

    virtual void ProgressSetRange(int low, int high) = 0;
    virtual void ProgressSetStep(int step) = 0;
    virtual void ProgressSetPos(int pos) = 0;
    virtual void ProgressStepIt() = 0;
    virtual void ProgressShow(bool show) = 0;
    // Msg (MessageLine): shown in the message pane.
    virtual void MsgState(const char* text) = 0;
    // Sends UM_ACQUISITION_STATE to the frame, then begins or ends the data set's pass.
    virtual void SetAcquiring(bool begin) = 0;
    // Brackets each block of samples.
    virtual void SetDataUpdated(bool begin) = 0;
    // False (and the sample is counted as skipped) when x or y is not finite.
    virtual bool AddSample(double x, double y, bool slope) = 0;
    // n samples {x[i], y[i]} with one slope flag, as n AddSample calls in order; the
    // number stored. This one makes those calls.
    virtual std::size_t AddSamples(const double* x, const double* y, std::size_t n, bool slope);
    virtual void PresetAxes(double xMin, double xMax, double yMin, double yMax) = 0;
    virtual void RedrawGraphs() = 0;
    virtual void SetColors(const GraphColors& colors) = 0;
    virtual bool PostToFrame(unsigned msg, WPARAM wParam, LPARAM lParam) = 0;
    virtual LRESULT SendToFrame(unsigned msg, WPARAM wParam, LPARAM lParam) = 0;
    virtual void SetBusy(bool busy) = 0;
    virtual bool IsBusy() const = 0;

    // The process-wide host (the main frame); null when none exists. It is also the
    // current MessageLine.
    static CaptureHost* Current();
    static void SetCurrent(CaptureHost* host);
};
