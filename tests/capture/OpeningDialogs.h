#pragma once
// Readout dialogs for tests: each opens the procedure's panel as a shown dialog would and
// returns at once (the dialog stays "open"). Installed for the object's lifetime.

#include "capture/ReadoutDialogs.h"
#include "capture/ReadoutProcedure.h"
#include "capture/SignalReadoutProcedure.h"

class OpeningDialogs : public ReadoutDialogs {
public:
    OpeningDialogs() : previous_(InstallReadoutDialogs(this)) {}
    ~OpeningDialogs() override { InstallReadoutDialogs(previous_); }
    void ShowMeasurementReadout(ReadoutProcedure& procedure) override { procedure.Panel().Open(); }
    void ShowSignalReadout(SignalReadoutProcedure& procedure) override { procedure.Panel().Open(); }

private:
    ReadoutDialogs* previous_;
};
