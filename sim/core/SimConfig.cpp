#include "sim/core/SimConfig.h"

#include "sim/core/FamilyCatalog.h"
#include "sim/core/ScpiArgs.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace sim {
namespace {

constexpr size_t kMaxText = 8192;

std::string Trim(const std::string& s)
{
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return {};
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

std::string Lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::vector<std::string> Split(const std::string& s, char sep)
{
    std::vector<std::string> parts;
    std::string item;
    std::istringstream in(s);
    while (std::getline(in, item, sep))
        parts.push_back(Trim(item));
    if (!s.empty() && s.back() == sep)
        parts.emplace_back();
    return parts;
}

bool Number(const std::string& text, double& v)
{
    return ScpiArgs::ParseDouble(text, v);
}

bool SetSignal(SignalSettings& s, const std::string& key, const std::string& value, std::string& error)
{
    if (key == "wave") {
        static const char* shapes[] = {"sine", "square", "pulse"};
        for (int i = 0; i < 3; ++i)
            if (Lower(value) == shapes[i]) {
                s.waveform = i;
                s.present = true;
                return true;
            }
        error = "wave must be sine, square or pulse";
        return false;
    }
    double v = 0;
    if (!Number(value, v)) {
        error = "'" + value + "' is not a number";
        return false;
    }
    bool ok = true;
    if (key == "freq")
        ok = v > 0 && v <= 1e11, s.carrier = v;
    else if (key == "amp")
        ok = v >= 0 && v <= 100, s.amplitude = v;
    else if (key == "offset")
        ok = std::fabs(v) <= 100, s.offset = v;
    else if (key == "fmdev")
        ok = v >= 0, s.fmDeviation = v;
    else if (key == "fmrate")
        ok = v >= 0 && v <= 1e9, s.fmRate = v;
    else if (key == "jitter")
        ok = v >= 0 && v <= 1e-3, s.jitter = v;
    else if (key == "duty")
        ok = v > 0 && v < 1, s.duty = v;
    else if (key == "amdepth")
        ok = v >= 0 && v <= 1, s.amDepth = v;
    else if (key == "amrate")
        ok = v >= 0 && v <= 1e9, s.amRate = v;
    else if (key == "fpm")
        ok = v >= 0 && v <= 1e-3, s.flickerPm = v;
    else if (key == "wfm")
        ok = v >= 0 && v <= 1e-3, s.whiteFm = v;
    else if (key == "rwfm")
        ok = v >= 0 && v <= 1e-3, s.randomWalkFm = v;
    else if (key == "burst")
        ok = v == 0 || (v >= 2 && v <= 1e12 && v == std::floor(v)), s.burstCycles = static_cast<long long>(v);
    else if (key == "burstperiod")
        ok = v > 0 && v <= 1e6, s.burstPeriod = v;
    else if (key == "phase")
        ok = true, s.phase = v;
    else if (key == "seed")
        ok = v >= 0 && v == std::floor(v) && v < 1.8e19, s.seed = static_cast<std::uint64_t>(v);
    else {
        error = "unknown signal key '" + key + "'";
        return false;
    }
    if (!ok)
        error = "value " + value + " out of range for '" + key + "'";
    s.present = true;
    return ok;
}

bool ParseInstrument(const std::string& entry, InstrumentConfig& c, std::string& error)
{
    std::vector<std::string> parts = Split(entry, ',');
    std::string head = Lower(parts[0]);
    size_t colon = head.find(':');
    if (colon == std::string::npos) {
        error = "expected bus:family";
        return false;
    }
    c = InstrumentConfig::Default();
    c.identity.serial.clear(); // numbered by position unless given
    c.bus = Trim(head.substr(0, colon));
    c.family = Trim(head.substr(colon + 1));
    if (c.bus != "usb" && c.bus != "gpib") {
        error = "unknown bus '" + c.bus + "' (known: usb, gpib)";
        return false;
    }
    const FamilyInfo* family = FamilyCatalog::Find(c.family);
    if (!family) {
        std::string known;
        for (const FamilyInfo& f : FamilyCatalog::Families())
            known += (known.empty() ? "" : ", ") + f.key;
        error = "unknown family '" + c.family + "' (known: " + known + ")";
        return false;
    }
    bool freqGiven[4] = {};
    for (size_t i = 1; i < parts.size(); ++i) {
        const std::string& p = parts[i];
        size_t eq = p.find('=');
        if (eq == std::string::npos) {
            error = "expected key=value, got '" + p + "'";
            return false;
        }
        std::string key = Lower(Trim(p.substr(0, eq)));
        std::string value = Trim(p.substr(eq + 1));
        if (key == "address") {
            double v = 0;
            if (c.bus != "gpib" || !Number(value, v) || v != std::floor(v) || v < 1 || v > 30) {
                error = c.bus != "gpib" ? "address is for gpib instruments" : "address must be 1 to 30";
                return false;
            }
            c.address = static_cast<int>(v);
        } else if (key == "model") {
            if (std::find(family->modelNames.begin(), family->modelNames.end(), value) == family->modelNames.end()) {
                std::string known;
                for (const std::string& m : family->modelNames)
                    known += (known.empty() ? "" : ", ") + m;
                error = "model '" + value + "' is not of family " + c.family + " (known: " + known + ")";
                return false;
            }
            c.model = value;
        } else if (key == "maker") {
            bool printable = !value.empty() && value.size() <= 40;
            for (char ch : value)
                printable = printable && std::isprint(static_cast<unsigned char>(ch)) && ch != ',';
            if (!printable) {
                error = "maker must be 1 to 40 printable characters without ','";
                return false;
            }
            c.identity.manufacturer = value;
        } else if (key == "fault") {
            std::string v = Lower(value);
            if (v == "noreply")
                c.faults.noReply = true;
            else if (v == "garbage")
                c.faults.garbage = true;
            else if (v == "blockcount")
                c.faults.wrongBlockCount = true;
            else if (v == "shortblock")
                c.faults.shortBlockCount = true;
            else if (v == "truncate")
                c.faults.truncate = true;
            else {
                error = "fault must be noreply, garbage, blockcount, shortblock or truncate";
                return false;
            }
        } else if (key == "nonfinite" || key == "disconnect" || key == "faultfrom" || key == "clock") {
            double v = 0;
            bool whole = key != "clock";
            if (!Number(value, v) || v < 0 || v > 1e15 || (whole && v != std::floor(v))) {
                error = key + (whole ? " must be a whole number >= 0" : " must be a number >= 0");
                return false;
            }
            if (key == "nonfinite")
                c.faults.nonFiniteEvery = static_cast<long long>(v);
            else if (key == "disconnect")
                c.faults.disconnectAfter = static_cast<long long>(v);
            else if (key == "faultfrom")
                c.faults.faultFrom = static_cast<long long>(v);
            else
                c.identity.timebaseOffset = v;
        } else if (key == "settle" || key == "timersettle") {
            double v = 0;
            if (!Number(value, v) || !(v >= 0) || v > 1e3) {
                error = key + " must be seconds from 0 to 1000";
                return false;
            }
            (key == "settle" ? c.settleTime : c.timerSettleTime) = v;
        } else if (key == "tally") {
            if (value.empty()) {
                error = "tally needs a file name";
                return false;
            }
            c.tallyPath = value;
        } else if (key == "serial") {
            bool digits = !value.empty() && value.size() <= 9;
            for (char ch : value)
                digits = digits && std::isdigit(static_cast<unsigned char>(ch));
            if (!digits) {
                error = "serial must be 1 to 9 decimal digits";
                return false;
            }
            c.identity.serial = value;
        } else if (key == "fw") {
            bool printable = !value.empty() && value.size() <= 40;
            for (char ch : value)
                printable = printable && std::isprint(static_cast<unsigned char>(ch));
            if (!printable) {
                error = "fw must be 1 to 40 printable characters";
                return false;
            }
            c.identity.firmware = value;
        } else if (key == "option") {
            std::string v = Lower(value);
            if (v == "none")
                c.identity.option = InputCOption::None;
            else if (v == "c")
                c.identity.option = InputCOption::InputC;
            else if (v == "27ghz")
                c.identity.option = InputCOption::Prescaler27G;
            else if (v == "40ghz")
                c.identity.option = InputCOption::Prescaler40G;
            else if (v == "46ghz")
                c.identity.option = InputCOption::Prescaler46G;
            else if (v == "60ghz")
                c.identity.option = InputCOption::Prescaler60G;
            else {
                error = "unknown option '" + value + "'";
                return false;
            }
        } else {
            static const char inputs[] = "abce";
            size_t dot = key.find('.');
            std::string in = dot == std::string::npos ? key : key.substr(0, dot);
            size_t idx = in.size() == 1 ? std::string(inputs).find(in[0]) : std::string::npos;
            if (idx == std::string::npos) {
                error = "unknown setting '" + key + "'";
                return false;
            }
            SignalSettings& s = c.inputs[idx];
            if (dot == std::string::npos) {
                if (Lower(value) != "off") {
                    error = "expected " + key + "=off";
                    return false;
                }
                s.present = false;
            } else if (!SetSignal(s, key.substr(dot + 1), value, error)) {
                return false;
            }
            freqGiven[idx] = freqGiven[idx] || key.substr(dot + 1) == "freq";
        }
    }
    // The sync pulses on B and E follow the modulation of A unless their frequency is given.
    if (const double rate = c.inputs[0].ModulationRate(); rate > 0.0)
        for (size_t in : {size_t{1}, size_t{3}})
            if (!freqGiven[in])
                c.inputs[in].carrier = rate;
    for (const SignalSettings& s : c.inputs) {
        if (s.present && s.fmDeviation >= s.carrier) {
            error = "fmdev must be below freq";
            return false;
        }
        if (s.present && s.burstCycles > 0 && !(s.burstPeriod * s.carrier >= static_cast<double>(s.burstCycles) + 1.0)) {
            error = "burstperiod must be longer than burst cycles of freq, with one cycle of silence";
            return false;
        }
    }
    return true;
}

// One instrument per GPIB address: given addresses must differ; the others take the
// lowest free ones in order.
bool AssignAddresses(std::vector<InstrumentConfig>& instruments, std::string& error)
{
    bool used[31] = {};
    for (const InstrumentConfig& i : instruments) {
        if (i.bus != "gpib" || i.address == 0)
            continue;
        if (used[i.address]) {
            error = "two instruments at GPIB address " + std::to_string(i.address);
            return false;
        }
        used[i.address] = true;
    }
    int next = 1;
    for (InstrumentConfig& i : instruments) {
        if (i.bus != "gpib" || i.address != 0)
            continue;
        while (next <= 30 && used[next])
            ++next;
        if (next > 30) {
            error = "more than 30 GPIB instruments";
            return false;
        }
        used[next] = true;
        i.address = next;
    }
    return true;
}

} // namespace

SimConfig SimConfig::Default()
{
    SimConfig c;
    c.instruments.push_back(InstrumentConfig::Default());
    return c;
}

bool SimConfig::Parse(const std::string& text, SimConfig& out, std::string& error)
{
    if (text.size() > kMaxText) {
        error = "text longer than 8192 characters";
        return false;
    }
    SimConfig c;
    for (const std::string& entry : Split(text, ';')) {
        if (entry.empty())
            continue;
        std::string lower = Lower(entry);
        if (lower.rfind("accel=", 0) == 0) {
            double v = 0;
            if (!Number(Trim(entry.substr(6)), v) || v <= 0 || v > 1e9) {
                error = "accel must be a number above 0 in '" + entry + "'";
                return false;
            }
            c.acceleration = v;
            continue;
        }
        InstrumentConfig inst;
        if (!ParseInstrument(entry, inst, error)) {
            error += " in '" + entry + "'";
            return false;
        }
        if (inst.identity.serial.empty())
            inst.identity.serial =
                std::to_string(std::stoi(FamilyCatalog::Find(inst.family)->serialBase) * 10000 + 1 +
                               static_cast<int>(c.instruments.size()));
        c.instruments.push_back(std::move(inst));
    }
    if (c.instruments.empty())
        c.instruments.push_back(InstrumentConfig::Default());
    if (!AssignAddresses(c.instruments, error))
        return false;
    out = std::move(c);
    return true;
}

SimConfig SimConfig::FromEnvironment()
{
    const char* env = std::getenv("MODUSCAN_SIM");
    SimConfig c = Default();
    if (!env)
        return c;
    std::string error;
    if (!Parse(env, c, error)) {
        std::fprintf(stderr, "moduscan-sim: MODUSCAN_SIM: %s; using one RT-21 on USB\n", error.c_str());
        c = Default();
    }
    return c;
}

} // namespace sim
