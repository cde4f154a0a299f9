#pragma once
// The settings state of an RT-2x counter, as "*RST" leaves it. Choice fields hold the
// index into the keyword lists of FamilyCounter.

namespace sim {

struct InputState {
    double attenuation = 1.0; // 1 or 10
    int slope = 0;            // 0 POS, 1 NEG
    double impedance = 1e6;   // 50 or 1e6
    int coupling = 0;         // 0 AC, 1 DC
    int autoLevel = 1;        // 0 OFF, 1 ON, 2 ONCE
    double level = 0.0;       // V
    bool filter = false;
};

struct CounterState {
    int function = 0; // index into the function table
    int channel1 = 1;
    int channel2 = 2;
    double aperture = 1e-2;
    double burstAperture = 1e-2;
    int triggerSource = 0; // 0 IMM, 1 TIM
    double triggerTimer = 1e-3;
    long long armCount = 1;
    long long triggerCount = 1;
    InputState input[3];
    int armSource = 0; // 0 IMM, 1 EXT1, 2 EXT2, 3 EXT4
    int armSlope = 0;
    double armDelay = 0.0;
    long long armEvents = 1;
    bool armDelayByEvents = false; // the last of ":ARM:DEL" and ":ARM:ECO" set; ":ARM:DEL 0" clears it
    int stopSource = 0; // 0 IMM, 1 EXT1, 2 EXT2, 3 EXT4, 4 TIM
    int stopSlope = 0;
    double stopTime = 1.0;
    bool holdOff = false;
    int holdOffMode = 0; // 0 TIME, 1 EVEN
    double holdOffTime = 2e-8;
    double burstSyncPeriod = 2e-8;
    bool statistics = false;
    int statisticsType = 0; // 0 MEAN, 1 SDEV, 2 MAX, 3 MIN, 4 ADEV
    long long statisticsCount = 100;
    int referenceOscillator = 0; // 0 INT, 1 EXT, 2 AUTO
    double minimalFrequency = 100.0;
    int smartFrequency = 0; // 0 AUTO, 1 ON, 2 OFF
    bool smartTimeInterval = false;
    bool interpolatorCalibration = true;
    int language = 0;       // 0 NATIVE, 1 COMPATIBLE
    bool display = true;
    int outputType = 0;     // 0 OFF, 1 GATE, 2 PULS, 3 ALARMHIGH, 4 ALARMLOW
    double pulsePeriod = 1e-7;
    double pulseWidth = 5e-8;
    bool tieAuto = true;
    double tieFrequency = 1.0;
    long long fetchMax = 10000;
    int format = 0;         // 0 ASC, 1 REAL, 2 PACK
    bool timestamps = false;
    int internalFormat = 1; // 0 REAL, 1 PACK
    bool commonViaA = false;     // RT-10/11 ":INP2:COMM"
    bool single = false;         // RT-1x ":AVER:STAT OFF"
    long long holdOffEvents = 2; // RT-10/11 ":ACQ:HOFF:ECO"
    double startDelay = 2e-7;    // RT-15 ":SDEL"
    double hysteresis = 0.0;     // RT-1x ":INP:HYST", V
    bool hysteresisAuto = true;
    int resolution = 0;          // 0 HIGH, 1 LOW (RT-10/11 ":ACQ:RES")
    bool timeoutOn = false;      // ":SYST:TOUT"
    double timeout = 1.0;
    bool fixedFormat = false;    // ":FORM:FIX"
    bool prescalerAcquisition = true;
    double prescalerCenter = 5e8;
};

} // namespace sim
