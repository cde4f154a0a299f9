#include "counter/CounterSettingsFile.h"

#include "counter/CounterModel.h"
#include "platform/MessageBox.h"
#include "platform/PrivateProfile.h"
#include "platform/ProgramPlaces.h"
#include "platform/Version.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <mutex>

namespace {

constexpr const char* kFileError = "File Error";
// Values are read as the platform reads them into a 260-character buffer.
constexpr std::size_t kMaxValue = 259;

// Field kinds of the file: how a value is written and read back.
struct IntField { int& value; };              // "%d"
struct UIntField { std::uint32_t& value; };   // "%d" of the 32-bit pattern
struct FlagField { int& value; };             // "1" / "0"
struct ByteFlagField { bool& value; };        // "1" / "0"
struct DoubleField { double& value; };        // "%e"
struct TextField { std::string& value; };     // as it is

// Every key of the file in the order it is written.
template <class Visit>
void ForEachKey(CounterSettings& s, CaptureSettings& c, Visit&& visit)
{
    visit("Basic Settings", "Function", IntField{s.function});
    visit("Basic Settings", "Channel 1", IntField{s.channel1});
    visit("Basic Settings", "Channel 2", IntField{s.channel2});
    visit("Basic Settings", "Measurement Time", DoubleField{s.measurementTime});
    visit("Basic Settings", "Single mode", FlagField{s.single});
    visit("Basic Settings", "Pacing Time", DoubleField{s.pacingTime});
    for (auto [section, input] : {std::pair{"Channel A", &s.inputA}, std::pair{"Channel B", &s.inputB}}) {
        visit(section, "Auto Trigger", FlagField{input->autoTrigger});
        visit(section, "Auto Trigger Once", FlagField{input->autoTriggerOnce});
        visit(section, "Filter", FlagField{input->filter});
        visit(section, "Trigger Level", DoubleField{input->triggerLevel});
        visit(section, "Slope", IntField{input->slope});
        visit(section, "Impedance", IntField{input->impedance});
        visit(section, "Coupling", IntField{input->coupling});
        visit(section, "Attenuation", IntField{input->attenuation});
    }
    visit("Channel B", "Common Mode", FlagField{s.commonViaA});
    ArmingSettings& a = s.arming;
    visit("Extermal Arming", "Use Arming", FlagField{a.useArming});
    visit("Extermal Arming", "Channel", IntField{a.armChannel});
    visit("Extermal Arming", "Slope", IntField{a.armSlope});
    visit("Extermal Arming", "Delay Mode", IntField{a.delayMode});
    visit("Extermal Arming", "Delay Time", DoubleField{a.delayTime});
    visit("Extermal Arming", "Delay Count", IntField{a.delayCount});
    visit("Extermal Arming", "StopSource", IntField{a.stopSource});
    visit("Extermal Arming", "StopSlope", IntField{a.stopSlope});
    visit("Extermal Arming", "StopTime", DoubleField{a.stopTime});
    HoldOffSettings& h = s.holdOff;
    visit("Hold Off", "Use Hold Off", FlagField{h.useHoldOff});
    visit("Hold Off", "Mode", IntField{h.holdOffMode});
    visit("Hold Off", "Off Time", DoubleField{h.holdOffTime});
    visit("Hold Off", "Off Count", IntField{h.holdOffCount});
    StatisticsSettings& st = s.statistics;
    visit("Statistics", "Use Statistics", FlagField{st.useStatistics});
    visit("Statistics", "Function", IntField{st.statisticsFunction});
    visit("Statistics", "Size", IntField{st.statisticsSamples});
    MiscSettings& m = s.misc;
    visit("Misc Counter Settings", "Frequency", DoubleField{m.minimalFrequency});
    visit("Misc Counter Settings", "Oscillator", IntField{m.referenceOscillator});
    visit("Misc Counter Settings", "SmartFreqMode", IntField{m.smartFrequency});
    visit("Misc Counter Settings", "SmartTint", ByteFlagField{m.smartTimeInterval});
    visit("Misc Counter Settings", "IpolCalib", ByteFlagField{m.interpolatorCalibration});
    visit("Misc Counter Settings", "OutputMode", IntField{m.pulseOutputMode});
    visit("Misc Counter Settings", "PulsePeriod", DoubleField{m.pulsePeriod});
    visit("Misc Counter Settings", "PulseWidth", DoubleField{m.pulseWidth});
    visit("Misc Counter Settings", "TieAuto", ByteFlagField{m.tieAuto});
    visit("Misc Counter Settings", "TieFreq", DoubleField{m.tieFrequency});
    visit("HF Prescaler", "Acquisition", ByteFlagField{s.prescaler.manualAcquisition});
    visit("HF Prescaler", "Frequency Center", DoubleField{s.prescaler.frequencyCenter});
    visit("FreeRun", "Samples Number", UIntField{c.totalSamples});
    visit("FreeRun", "Blocks Number", UIntField{c.blocksNumber});
    visit("FreeRun", "Block Size", UIntField{c.blockSize});
    visit("FreeRun", "Calculated", IntField{c.freeRunCalculated});
    visit("FreeRun", "HiSpeed", FlagField{c.hiSpeed});
    visit("FreeRun", "Block Update", FlagField{c.blockUpdate});
    visit("FreeRun", "Delay", DoubleField{c.blockDelay});
    visit("Repetitive", "Start Time", DoubleField{c.repStartTime});
    visit("Repetitive", "Stop Time", DoubleField{c.repStopTime});
    visit("Repetitive", "Time Step", DoubleField{c.repTimeStep});
    visit("Repetitive", "Samples Number", UIntField{c.repSamples});
    visit("Repetitive", "Calculated", IntField{c.repCalculated});
    visit("Repetitive", "Auto Stop", FlagField{c.repAutoStop});
    visit("WaveForm", "Auto Volt", FlagField{c.waveAutoVolt});
    visit("WaveForm", "AutoStop", FlagField{c.waveAutoStop});
    visit("WaveForm", "StartTime", DoubleField{c.waveStartTime});
    visit("WaveForm", "StopTime", DoubleField{c.waveStopTime});
    visit("WaveForm", "TimeRes", DoubleField{c.waveTimeResolution});
    visit("WaveForm", "VoltRes", DoubleField{c.waveVoltResolution});
    visit("Misc Capture Settings", "Use Backup", FlagField{c.useBackup});
    visit("Misc Capture Settings", "File Name", TextField{c.backupFolder});
    visit("Raw TimeStamp", "Samples", UIntField{c.rawTimestampSamples});
    visit("Totalize", "Samples", UIntField{c.totalizeSamples});
}

// --- value text, independent of the C locale ------------------------------------------

std::string DoubleText(double value)
{
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, 6);
    return std::string(text, result.ptr);
}

std::string FieldText(const IntField& f) { return std::to_string(f.value); }
std::string FieldText(const UIntField& f) { return std::to_string(static_cast<std::int32_t>(f.value)); }
std::string FieldText(const FlagField& f) { return f.value != 0 ? "1" : "0"; }
std::string FieldText(const ByteFlagField& f) { return f.value ? "1" : "0"; }
std::string FieldText(const DoubleField& f) { return DoubleText(f.value); }
std::string FieldText(const TextField& f) { return f.value; }

const char* SkipBlanks(const char* p, const char* end)
{
    while (p < end && (*p == ' ' || *p == '\t'))
        ++p;
    if (p < end && *p == '+')
        ++p;
    return p;
}

// The integer a value starts with, as atoi reads it (saturating); 0 when there is none.
int ToInt(const std::string& text)
{
    const char* end = text.data() + text.size();
    const char* p = SkipBlanks(text.data(), end);
    long long value = 0;
    const auto result = std::from_chars(p, end, value);
    if (result.ec == std::errc::result_out_of_range)
        return p < end && *p == '-' ? INT_MIN : INT_MAX;
    if (result.ec != std::errc())
        return 0;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

// The number a value starts with, as atof reads it; 0 when there is none or it is not
// a finite number.
double ToDouble(const std::string& text)
{
    const char* end = text.data() + text.size();
    const char* p = SkipBlanks(text.data(), end);
    double value = 0.0;
    const auto result = std::from_chars(p, end, value, std::chars_format::general);
    if (result.ec != std::errc() || !std::isfinite(value))
        return 0.0;
    return value;
}

void ReadField(const IntField& f, const std::string& text) { f.value = ToInt(text); }
void ReadField(const UIntField& f, const std::string& text) { f.value = static_cast<std::uint32_t>(ToInt(text)); }
void ReadField(const FlagField& f, const std::string& text) { f.value = ToInt(text) == 1 ? 1 : 0; }
void ReadField(const ByteFlagField& f, const std::string& text) { f.value = ToInt(text) == 1; }
void ReadField(const DoubleField& f, const std::string& text) { f.value = ToDouble(text); }
void ReadField(const TextField& f, const std::string& text) { f.value = text; }

std::string ReadValue(const char* section, const char* key, const std::string& path)
{
    std::string value = platform::GetPrivateProfileString(section, key, "", path);
    if (value.size() > kMaxValue)
        value.resize(kMaxValue);
    return value;
}

void CantOpen(const std::string& path)
{
    platform::ShowMessageBoxF(kFileError, platform::BoxButtons::Ok, platform::BoxIcon::Exclamation,
                              "Can't open file %s", path.c_str());
}

// Opens the file for reading, or creates it when it does not exist.
bool CanOpenOrCreate(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    if (file.open(QIODevice::ReadOnly))
        return true;
    return file.open(QIODevice::WriteOnly | QIODevice::NewOnly);
}

// --- ranges -------------------------------------------------------------------------------

// value within [low, high]; nothing when the model gives no range (high not above low).
template <class T>
void KeepWithin(T& value, double low, double high)
{
    if (!(high > low))
        return;
    const double v = static_cast<double>(value);
    if (v < low)
        value = static_cast<T>(low);
    else if (v > high)
        value = static_cast<T>(high);
}

// The ranges the settings dialogs keep fields in (a field corrects an entry beyond its
// range to the limit it passed), by field; visit(field, low, high).
template <class Visit>
void ForEachRange(const CounterModel& m, CounterSettings& s, CaptureSettings& c, Visit&& visit)
{
    constexpr double kLargest = std::numeric_limits<double>::max();
    visit(s.measurementTime, m.Limit(CounterModel::LimitMeasurementTimeMin),
          m.Limit(CounterModel::LimitMeasurementTimeMax));
    visit(s.pacingTime, 0.0, kLargest);
    for (InputSettings* input : {&s.inputA, &s.inputB}) {
        const double level = m.Limit(input->attenuation == 1 ? CounterModel::LimitTriggerLevelX10
                                                              : CounterModel::LimitTriggerLevelX1);
        visit(input->triggerLevel, -level, level);
    }
    visit(s.arming.delayTime, m.ArmDelayLimit(true), m.ArmDelayLimit(false));
    visit(s.arming.delayCount, m.Limit(CounterModel::LimitArmDelayCountMin),
          m.Limit(CounterModel::LimitArmDelayCountMax));
    visit(s.holdOff.holdOffTime, m.HoldOffTimeLimit(true), m.HoldOffTimeLimit(false));
    visit(s.holdOff.holdOffCount, m.Limit(CounterModel::LimitHoldOffCountMin),
          m.Limit(CounterModel::LimitHoldOffCountMax));
    visit(s.misc.minimalFrequency, m.Limit(CounterModel::LimitMinimalFrequencyMin),
          m.Limit(CounterModel::LimitMinimalFrequencyMax));
    visit(s.misc.pulsePeriod, 1e-8, 2.0);
    visit(s.misc.pulseWidth, 1e-8, 2.0);
    visit(s.prescaler.frequencyCenter, m.Options().prescalerCenterMinimum, m.Options().prescalerCenterMaximum);

    const double samples = m.MaxSamples();
    visit(c.blocksNumber, 1.0, 1000000.0);
    visit(c.blockSize, 1.0, samples);
    visit(c.repSamples, 1.0, 4294967295.0);
    visit(c.rawTimestampSamples, 4.0, 4 * std::max(1.0, std::floor(samples / 4)));   // groups of four
    visit(c.totalizeSamples, 1.0, samples);
    for (double* time : {&c.blockDelay, &c.repStartTime, &c.repStopTime, &c.repTimeStep, &c.waveStartTime,
                         &c.waveStopTime})
        visit(*time, 0.0, kLargest);
    visit(c.waveTimeResolution, m.HoldOffTimeLimit(true), kLargest);
    visit(c.waveVoltResolution, m.VoltageResolution(), kLargest);
}

// Keeps loaded values in the ranges the settings dialogs keep them in, as a dialog field
// corrects an entry beyond its range.
void KeepInDialogRanges(const CounterModel& m, CounterSettings& s, CaptureSettings& c)
{
    ForEachRange(m, s, c, [](auto& value, double low, double high) { KeepWithin(value, low, high); });
    c.rawTimestampSamples -= c.rawTimestampSamples % 4;   // entered as groups of four
}

// --- single keys ------------------------------------------------------------------------

bool SameText(const std::string& a, const char* b)
{
    return QString::fromStdString(a).compare(QString::fromUtf8(b), Qt::CaseInsensitive) == 0;
}

// Calls use(field) with the field of key; false when the file has no such key.
template <class Use>
bool WithField(CounterSettings& s, CaptureSettings& c, const SettingsFileKey& key, Use&& use)
{
    bool found = false;
    ForEachKey(s, c, [&](const char* section, const char* name, const auto& field) {
        if (!found && key.section == section && key.key == name) {
            found = true;
            use(field);
        }
    });
    return found;
}

// value only changes when the whole text is one number of its type.
template <class T>
bool ParseWhole(const std::string& text, T& value)
{
    const char* end = text.data() + text.size();
    T parsed{};
    const auto [stop, error] = std::from_chars(text.data(), end, parsed);
    if (text.empty() || error != std::errc() || stop != end)
        return false;
    value = parsed;
    return true;
}

std::string Parse(const IntField& f, const std::string& text)
{
    return ParseWhole(text, f.value) ? "" : "a whole number";
}
std::string Parse(const UIntField& f, const std::string& text)
{
    return ParseWhole(text, f.value) ? "" : "a whole number from 0 to 4294967295";
}
std::string Parse(const FlagField& f, const std::string& text)
{
    if (text != "0" && text != "1")
        return "0 or 1";
    f.value = text == "1" ? 1 : 0;
    return "";
}
std::string Parse(const ByteFlagField& f, const std::string& text)
{
    if (text != "0" && text != "1")
        return "0 or 1";
    f.value = text == "1";
    return "";
}
std::string Parse(const DoubleField& f, const std::string& text)
{
    double value = 0.0;
    if (!ParseWhole(text, value) || !std::isfinite(value))
        return "a number";
    f.value = value;
    return "";
}
std::string Parse(const TextField& f, const std::string& text)
{
    const bool control = std::any_of(text.begin(), text.end(), [](char ch) {
        return static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f;
    });
    if (control || text.size() > kMaxValue)
        return "a text of at most 259 characters on one line";
    f.value = text;
    return "";
}

// --- folders ----------------------------------------------------------------------------

std::mutex folderMutex;
std::string folderOverride;

bool EnsureFolder(const std::string& folder)
{
    return QDir().mkpath(QString::fromStdString(folder));
}

} // namespace

// --- the file format --------------------------------------------------------------------

bool CounterModel::SaveSettingsFile(const std::string& path) const
{
    if (!CanOpenOrCreate(path)) {
        CantOpen(path);
        return false;
    }
    bool written = platform::WritePrivateProfileString("GENERAL", "Counter Type", typeTag_, path)
                && platform::WritePrivateProfileString("GENERAL", "Moduscan version", platform::ProgramVersion(), path);
    CounterSettings settings = settings_;
    CaptureSettings capture = captureSettings_;
    ForEachKey(settings, capture, [&](const char* section, const char* key, const auto& field) {
        if (written)
            written = platform::WritePrivateProfileString(section, key, FieldText(field), path);
    });
    if (!written)
        CantOpen(path);
    return written;
}

bool CounterModel::LoadSettingsFile(const std::string& path)
{
    scpi_.ForgetSettings();   // the next send writes everything
    const std::string fileType = ReadValue("GENERAL", "Counter Type", path);
    if (fileType.empty())
        return false;
    if (fileType != typeTag_) {
        platform::ShowMessageBoxF(kFileError, platform::BoxButtons::Ok, platform::BoxIcon::Error,
                                  "File contains settings for %s\nbut Moduscan is connected to %s",
                                  fileType.c_str(), modelName_.c_str());
        return false;
    }
    // Read into copies; the records change only once the whole file has been read.
    CounterSettings settings = settings_;
    CaptureSettings capture = captureSettings_;
    ForEachKey(settings, capture, [&](const char* section, const char* key, const auto& field) {
        const std::string value = ReadValue(section, key, path);
        if (!value.empty())
            ReadField(field, value);
    });
    KeepInDialogRanges(*this, settings, capture);
    settings_ = settings;
    captureSettings_ = capture;
    return true;
}

// --- folders and commands -------------------------------------------------------------

void SetCounterSettingsFolder(const std::string& folder)
{
    std::lock_guard lock(folderMutex);
    folderOverride = folder;
}

std::string CounterSettingsFolder()
{
    {
        std::lock_guard lock(folderMutex);
        if (!folderOverride.empty()) {
            EnsureFolder(folderOverride);
            return folderOverride;
        }
    }
    const QString fromEnvironment = qEnvironmentVariable("MODUSCAN_SETTINGS_FOLDER");
    if (!fromEnvironment.isEmpty()) {
        EnsureFolder(fromEnvironment.toStdString());
        return fromEnvironment.toStdString();
    }
    const std::string folder = platform::ProgramDataFolder();
    EnsureFolder(folder);
    return folder;
}

std::string PerCounterSettingsPath(const std::string& typeTag)
{
    if (typeTag.empty())
        return {};
    return QDir(QString::fromStdString(CounterSettingsFolder()))
        .filePath(QString::fromStdString(typeTag + ".dat"))
        .toStdString();
}

bool SaveCounterSettingsFile(const CounterModel& model)
{
    const std::string path = PerCounterSettingsPath(model.TypeTag());
    return !path.empty() && model.SaveSettingsFile(path);
}

bool LoadCounterSettingsFile(CounterModel& model)
{
    const std::string path = PerCounterSettingsPath(model.TypeTag());
    if (path.empty() || !QFileInfo::exists(QString::fromStdString(path)))
        return false;
    return model.LoadSettingsFile(path);
}

std::string UserSettingsFolder()
{
    const std::string folder =
        QDir(QString::fromStdString(CounterSettingsFolder())).filePath(QStringLiteral("UserSettings")).toStdString();
    EnsureFolder(folder);
    return folder;
}

std::string WithUsfExtension(const std::string& path)
{
    if (QString::fromStdString(path).endsWith(QStringLiteral(".usf"), Qt::CaseInsensitive))
        return path;
    return path + ".usf";
}

bool SaveUserSettingsFile(const std::string& chosenPath)
{
    if (CurrentCounter == nullptr || chosenPath.empty())
        return false;
    return CurrentCounter->SaveSettingsFile(WithUsfExtension(chosenPath));
}

bool LoadUserSettingsFile(const std::string& path)
{
    if (CurrentCounter == nullptr)
        return false;
    QFile file(QString::fromStdString(path));
    if (path.empty() || !file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly)) {
        CantOpen(path);
        return false;
    }
    file.close();
    return CurrentCounter->LoadSettingsFile(path);
}

bool LoadDefaultSettings()
{
    if (CurrentCounter == nullptr)
        return false;
    if (platform::ShowPlatformMessageBox("Are you sure you want to set counter settings to default?",
                                         platform::BoxButtons::YesNo, platform::BoxIcon::Question)
        != platform::BoxAnswer::Yes)
        return false;
    CurrentCounter->SetDefaultSettings();
    SaveCounterSettingsFile(*CurrentCounter);
    CurrentCounter->SendAllSettings();
    return true;
}

// --- single keys ------------------------------------------------------------------------

std::vector<SettingsFileKey> SettingsFileKeys()
{
    std::vector<SettingsFileKey> keys;
    CounterSettings settings;
    CaptureSettings capture;
    ForEachKey(settings, capture, [&](const char* section, const char* key, const auto&) {
        keys.push_back({section, key});
    });
    return keys;
}

std::optional<SettingsFileKey> FindSettingsFileKey(const std::string& section, const std::string& key)
{
    for (const SettingsFileKey& known : SettingsFileKeys())
        if (SameText(section, known.section.c_str()) && SameText(key, known.key.c_str()))
            return known;
    return std::nullopt;
}

std::string SetSettingsFileValue(CounterSettings& settings, CaptureSettings& capture, const SettingsFileKey& key,
                                 const std::string& text)
{
    std::string wrong = "no such key";
    WithField(settings, capture, key, [&](const auto& field) { wrong = Parse(field, text); });
    return wrong;
}

std::string SettingsFileValue(const CounterSettings& settings, const CaptureSettings& capture,
                              const SettingsFileKey& key)
{
    CounterSettings s = settings;
    CaptureSettings c = capture;
    std::string text;
    WithField(s, c, key, [&](const auto& field) { text = FieldText(field); });
    return text;
}

std::optional<RangeBreach> OutsideDialogRange(const CounterModel& model, const CounterSettings& settings,
                                                const CaptureSettings& capture, const SettingsFileKey& key)
{
    CounterSettings s = settings;
    CaptureSettings c = capture;
    const void* address = nullptr;
    WithField(s, c, key, [&](const auto& field) { address = &field.value; });
    std::optional<RangeBreach> breach;
    ForEachRange(model, s, c, [&](auto& value, double low, double high) {
        const double v = static_cast<double>(value);
        if (&value == address && high > low && (v < low || v > high))
            breach = RangeBreach{v, low, high};
    });
    return breach;
}
