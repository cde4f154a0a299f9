#pragma once
// Waveform (capture type 3): the shape of a repetitive signal from time-interval
// measurements. The trigger level of the other input of the pair sweeps the signal's
// voltage range from the top down; for every level and both slopes the hold-off time
// steps through the window [start, stop] to find each crossing. A sample is
// (time interval, level), slope true for a rising crossing.
//
// Family variants supply SetupCounter and which channels the signal check covers.
//
// The trailing "// n" continues the operation numbers of CaptureProcedure (1 to 8).

#include "capture/CaptureProcedure.h"

#include <cstdint>
#include <string>

class WaveformProcedure : public CaptureProcedure {
public:
    ~WaveformProcedure() override;

    // The window and time resolution; "Settings error" when it cannot be scanned.
    bool CheckRequiredSettings() override;
    void Measure() override;
    bool CheckSignals() override;

    // Every crossing of the level in the window; slope 0 positive, 1 negative.
    virtual void ScanLevel(double level, int slope);                            // 9
    virtual void SetHoldOff(double time, double resolution, bool& holdOffOn);   // 10
    // The double after "#18"; NaN for any other reply.
    virtual double ParseValue(const unsigned char* reply, std::size_t length);  // 11
    virtual void CalculateVoltParams();                                         // 12
    virtual void CalculateStopTime();                                           // 13
    // The common instrument set-up; variants add their function and formats.
    virtual void SetupCounter();                                                // 14
    virtual void StoreSample(double interval, double level, int slope);         // 15

    double StopTime() const { return stopTime_; }
    double VoltResolution() const { return voltResolution_; }
    double LevelResolution() const { return levelResolution_; }
    std::uint32_t Attenuation() const { return attenuation_; }

protected:
    WaveformProcedure() = default;
    // RT-10 and RT-11 check channel 1 always (the reference input of their pair).
    virtual bool ChecksChannelOneAlways() const { return false; }
    // A period or voltage the counter read; when it is no valid reading, the box
    // "Setup Error" with the channel's no-signal line, abort set and false. After a failed
    // link no box: abort set and false.
    bool CheckReading(double value);

    double startTime_ = 0.0;
    double stopTime_ = 0.0;
    double timeResolution_ = 0.0;
    double voltResolution_ = 0.0;
    double voltMin_ = 0.0;
    double voltMax_ = 0.0;
    std::uint32_t attenuation_ = 1;
    double levelResolution_ = 0.0;
    int autoVolt_ = 0;
    int autoStop_ = 0;
    int channel_ = 1;

private:
    // The slope and level commands in force on the swept input: an unchanged one is not
    // sent again.
    std::string sentSlope_;
    std::string sentLevel_;
};
