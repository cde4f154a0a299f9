#include "sim/visa/VisaWorld.h"

#include "sim/visa/VisaCodes.h"

#include "instrument/UsbVendor.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#ifdef __linux__
#include <sys/prctl.h>
#endif

namespace simvisa {
namespace {

constexpr size_t kMaxQueuedEvents = 50; // VISA's default queue length
constexpr visa::UInt32 kDefaultTimeoutMs = 2000;

// The counter's waits are tens of microseconds: the default timer slack of a thread
// (50 us on Linux) would end each one that much late. (One call per wait: no
// thread-local state in a library that may be unloaded.)
void KeepWakeUpsPrecise()
{
#ifdef __linux__
    ::prctl(PR_SET_TIMERSLACK, 1000UL, 0UL, 0UL, 0UL);
#endif
}

void CopyName(const std::string& s, char* desc)
{
    size_t n = std::min<size_t>(s.size(), 255);
    std::memcpy(desc, s.data(), n);
    desc[n] = '\0';
}

} // namespace

VisaWorld& VisaWorld::Instance()
{
    static VisaWorld world;
    return world;
}

VisaWorld::VisaWorld()
{
    sim::SimConfig config = sim::SimConfig::FromEnvironment();
    clock_.SetAcceleration(config.acceleration);
    Build(config);
}

void VisaWorld::Build(const sim::SimConfig& config)
{
    sessions_.clear();
    devices_.clear();
    for (const sim::InstrumentConfig& ic : config.instruments) {
        if (ic.bus != "usb")
            continue;
        auto d = std::make_unique<Device>();
        d->counter = std::make_unique<sim::VirtualCounter>(ic);
        d->resource.vendor = kUsbVendorId;
        d->resource.model = d->counter->Family().UsbModelCode();
        d->resource.serial = ic.identity.serial;
        d->resource.manufacturerName = ic.identity.manufacturer;
        d->resource.modelName = d->counter->Family().ModelName();
        size_t index = devices_.size();
        d->counter->Engine().Status().onServiceRequest = [this, index] { OnServiceRequest(index); };
        devices_.push_back(std::move(d));
    }
    changed_.notify_all();
}

VisaWorld::Session* VisaWorld::Find(visa::UInt32 id, Kind kind)
{
    auto it = sessions_.find(id);
    if (it == sessions_.end() || it->second.kind != kind)
        return nullptr;
    return &it->second;
}

visa::UInt32 VisaWorld::NewSession(Session s)
{
    visa::UInt32 id = nextId_++;
    sessions_.emplace(id, std::move(s));
    return id;
}

void VisaWorld::OnServiceRequest(size_t device)
{
    for (auto& [id, s] : sessions_)
        if (s.kind == Kind::Instrument && s.device == device && s.srqEnabled && s.events.size() < kMaxQueuedEvents)
            s.events.push_back(0);
    changed_.notify_all();
}

visa::Status VisaWorld::WaitFor(std::unique_lock<std::mutex>& lock, visa::Session vi, visa::UInt32 timeoutMs,
                                const std::function<bool(Session&, Device&)>& ready)
{
    using Clock = std::chrono::steady_clock;
    KeepWakeUpsPrecise();
    Clock::time_point deadline = timeoutMs == kTimeoutInfinite ? Clock::time_point::max()
                                                                : Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        Session* s = Find(vi, Kind::Instrument);
        if (!s)
            return visa::kErrorInvalidObject;
        Device& d = *devices_[s->device];
        d.counter->Update(clock_.Now());
        if (ready(*s, d))
            return visa::kSuccess;
        Clock::time_point now = Clock::now();
        if (now >= deadline)
            return visa::kErrorTimeout;
        Clock::duration untilEvent = clock_.RealUntil(d.counter->NextEventTime());
        Clock::duration step = std::min<Clock::duration>(untilEvent, std::chrono::milliseconds(100));
        step = std::max<Clock::duration>(step, std::chrono::microseconds(20));
        Clock::time_point wake = deadline - now < step ? deadline : now + step;
        changed_.wait_until(lock, wake);
    }
}

visa::Status VisaWorld::OpenDefaultRM(visa::Session* rm)
{
    if (!rm)
        return kErrorUserBuffer;
    std::lock_guard<std::mutex> lock(mutex_);
    *rm = NewSession(Session{});
    return visa::kSuccess;
}

visa::Status VisaWorld::Open(visa::Session rm, const char* name, visa::Session* vi)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (vi)
        *vi = 0;
    if (!Find(rm, Kind::Manager))
        return visa::kErrorInvalidObject;
    if (!vi)
        return kErrorUserBuffer;
    UsbResource wanted;
    if (!name || !UsbResource::Parse(name, wanted))
        return kErrorInvalidResourceName;
    for (size_t i = 0; i < devices_.size(); ++i) {
        const UsbResource& r = devices_[i]->resource;
        if (r.vendor == wanted.vendor && r.model == wanted.model && r.serial == wanted.serial) {
            Session s;
            s.kind = Kind::Instrument;
            s.manager = rm;
            s.device = i;
            s.timeoutMs = kDefaultTimeoutMs;
            *vi = NewSession(std::move(s));
            devices_[i]->remote = true;
            return visa::kSuccess;
        }
    }
    return visa::kErrorResourceNotFound;
}

visa::Status VisaWorld::Close(visa::Object vi)
{
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = sessions_.find(vi);
    if (it == sessions_.end())
        return visa::kErrorInvalidObject;
    if (it->second.kind == Kind::Manager) {
        for (auto j = sessions_.begin(); j != sessions_.end();)
            j = j->second.manager == vi && j->second.kind != Kind::Manager ? sessions_.erase(j) : std::next(j);
    }
    sessions_.erase(vi);
    changed_.notify_all();
    return visa::kSuccess;
}

visa::Status VisaWorld::FindRsrc(visa::Session rm, const char* expression, visa::FindList* list,
                                 visa::UInt32* count, char* desc)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (count)
        *count = 0;
    if (list)
        *list = 0;
    if (!Find(rm, Kind::Manager))
        return visa::kErrorInvalidObject;
    ResourceExpression expr;
    if (!expression || !expr.Parse(expression))
        return kErrorInvalidExpression;
    Session s;
    s.kind = Kind::FindList;
    s.manager = rm;
    for (const auto& d : devices_)
        if (expr.Matches(d->resource))
            s.found.push_back(d->resource.Name());
    if (s.found.empty())
        return visa::kErrorResourceNotFound;
    if (desc)
        CopyName(s.found[0], desc);
    if (count)
        *count = static_cast<visa::UInt32>(s.found.size());
    s.next = 1;
    if (list)
        *list = NewSession(std::move(s));
    return visa::kSuccess;
}

visa::Status VisaWorld::FindNext(visa::FindList list, char* desc)
{
    std::lock_guard<std::mutex> lock(mutex_);
    Session* s = Find(list, Kind::FindList);
    if (!s)
        return visa::kErrorInvalidObject;
    if (s->next >= s->found.size())
        return visa::kErrorResourceNotFound;
    if (!desc)
        return kErrorUserBuffer;
    CopyName(s->found[s->next++], desc);
    return visa::kSuccess;
}

visa::Status VisaWorld::ControlRen(visa::Session vi, visa::UInt16 mode)
{
    std::lock_guard<std::mutex> lock(mutex_);
    Session* s = Find(vi, Kind::Instrument);
    if (!s)
        return visa::kErrorInvalidObject;
    if (mode > 6)
        return kErrorInvalidMode;
    devices_[s->device]->remote = mode == 1 || mode == 3 || mode == 4 || mode == 5;
    return visa::kSuccess;
}

visa::Status VisaWorld::GetAttribute(visa::Object vi, visa::Attr attribute, void* state)
{
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = sessions_.find(vi);
    if (it == sessions_.end())
        return visa::kErrorInvalidObject;
    if (!state)
        return kErrorUserBuffer;
    Session& s = it->second;
    if (s.kind != Kind::Instrument)
        return kErrorAttributeNotSupported;
    const UsbResource& r = devices_[s.device]->resource;
    switch (attribute) {
    case visa::kAttrTimeoutValue: {
        visa::UInt32 v = s.timeoutMs;
        std::memcpy(state, &v, sizeof v);
        return visa::kSuccess;
    }
    case visa::kAttrManufacturerId:
    case visa::kAttrModelCode: {
        visa::UInt16 v = attribute == visa::kAttrManufacturerId ? r.vendor : r.model;
        std::memcpy(state, &v, sizeof v);
        return visa::kSuccess;
    }
    case visa::kAttrManufacturerName: CopyName(r.manufacturerName, static_cast<char*>(state)); return visa::kSuccess;
    case visa::kAttrModelName: CopyName(r.modelName, static_cast<char*>(state)); return visa::kSuccess;
    case visa::kAttrUsbSerialNumber: CopyName(r.serial, static_cast<char*>(state)); return visa::kSuccess;
    default: return kErrorAttributeNotSupported;
    }
}

visa::Status VisaWorld::SetAttribute(visa::Object vi, visa::Attr attribute, visa::AttrState state)
{
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = sessions_.find(vi);
    if (it == sessions_.end())
        return visa::kErrorInvalidObject;
    Session& s = it->second;
    if (s.kind != Kind::Instrument)
        return kErrorAttributeNotSupported;
    switch (attribute) {
    case visa::kAttrTimeoutValue:
        if (state > 0xFFFFFFFFull)
            return kErrorAttributeState;
        s.timeoutMs = static_cast<visa::UInt32>(state);
        return visa::kSuccess;
    case visa::kAttrManufacturerName:
    case visa::kAttrManufacturerId:
    case visa::kAttrModelName:
    case visa::kAttrModelCode:
    case visa::kAttrUsbSerialNumber: return kErrorAttributeReadOnly;
    default: return kErrorAttributeNotSupported;
    }
}

visa::Status VisaWorld::Write(visa::Session vi, const unsigned char* buffer, visa::UInt32 count,
                              visa::UInt32* written)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (written)
        *written = 0;
    Session* s = Find(vi, Kind::Instrument);
    if (!s)
        return visa::kErrorInvalidObject;
    if (!buffer && count > 0)
        return kErrorUserBuffer;
    std::string_view message(reinterpret_cast<const char*>(buffer), count);
    if (devices_[s->device]->counter->Disconnected())
        return visa::kErrorConnectionLost;
    devices_[s->device]->counter->Write(message, clock_.Now());
    if (written)
        *written = count;
    changed_.notify_all();
    return visa::kSuccess;
}

visa::Status VisaWorld::Read(visa::Session vi, unsigned char* buffer, visa::UInt32 count, visa::UInt32* received)
{
    std::unique_lock<std::mutex> lock(mutex_);
    if (received)
        *received = 0;
    Session* s = Find(vi, Kind::Instrument);
    if (!s)
        return visa::kErrorInvalidObject;
    if (!buffer && count > 0)
        return kErrorUserBuffer;
    if (devices_[s->device]->counter->Disconnected())
        return visa::kErrorConnectionLost;
    visa::Status st = WaitFor(lock, vi, s->timeoutMs, [](Session&, Device& d) { return d.counter->HasOutput(); });
    if (st != visa::kSuccess) {
        if (st == visa::kErrorTimeout)
            devices_[Find(vi, Kind::Instrument)->device]->counter->Engine().NoteReadWithoutReply();
        return st;
    }
    Device& d = *devices_[Find(vi, Kind::Instrument)->device];
    bool end = false;
    size_t n = d.counter->Read(reinterpret_cast<char*>(buffer), count, end);
    if (received)
        *received = static_cast<visa::UInt32>(n);
    changed_.notify_all();
    return end ? visa::kSuccess : visa::kSuccessMaxCount;
}

visa::Status VisaWorld::EnableEvent(visa::Session vi, visa::EventType type, visa::UInt16 mechanism)
{
    std::lock_guard<std::mutex> lock(mutex_);
    Session* s = Find(vi, Kind::Instrument);
    if (!s)
        return visa::kErrorInvalidObject;
    if (type != visa::kEventServiceRequest)
        return kErrorInvalidEvent;
    if (mechanism != visa::kQueue)
        return kErrorInvalidMechanism;
    bool already = s->srqEnabled;
    s->srqEnabled = true;
    sim::VirtualCounter& c = *devices_[s->device]->counter;
    c.Update(clock_.Now());
    // A request raised just before the enable and not yet polled is still asserted.
    if (!already && s->events.empty() && c.Engine().Status().RequestPending())
        s->events.push_back(0);
    return already ? kSuccessEventEnabled : visa::kSuccess;
}

visa::Status VisaWorld::WaitOnEvent(visa::Session vi, visa::EventType type, visa::UInt32 timeoutMs,
                                    visa::EventType* outType, visa::Event* outContext)
{
    std::unique_lock<std::mutex> lock(mutex_);
    if (outType)
        *outType = 0;
    if (outContext)
        *outContext = 0;
    Session* s = Find(vi, Kind::Instrument);
    if (!s)
        return visa::kErrorInvalidObject;
    if (type != visa::kEventServiceRequest && type != kAllEnabledEvents)
        return kErrorInvalidEvent;
    if (!s->srqEnabled)
        return kErrorNotEnabled;
    visa::Status st = WaitFor(lock, vi, timeoutMs, [](Session& ss, Device&) { return !ss.events.empty(); });
    if (st != visa::kSuccess)
        return st;
    Find(vi, Kind::Instrument)->events.pop_front();
    if (outType)
        *outType = visa::kEventServiceRequest;
    if (outContext) {
        Session e;
        e.kind = Kind::Event;
        e.manager = Find(vi, Kind::Instrument)->manager;
        *outContext = NewSession(std::move(e));
    }
    return visa::kSuccess;
}

visa::Status VisaWorld::ReadSTB(visa::Session vi, visa::UInt16* status)
{
    std::lock_guard<std::mutex> lock(mutex_);
    Session* s = Find(vi, Kind::Instrument);
    if (!s)
        return visa::kErrorInvalidObject;
    if (!status)
        return kErrorUserBuffer;
    sim::VirtualCounter& c = *devices_[s->device]->counter;
    c.Update(clock_.Now());
    *status = c.SerialPoll();
    return visa::kSuccess;
}

visa::Status VisaWorld::Flush(visa::Session vi, visa::UInt16 mask)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (!Find(vi, Kind::Instrument))
        return visa::kErrorInvalidObject;
    (void)mask; // the stand-in keeps no formatted I/O buffers
    return visa::kSuccess;
}

bool VisaWorld::Configure(const std::string& text, std::string& error)
{
    sim::SimConfig config;
    if (!sim::SimConfig::Parse(text, config, error))
        return false;
    std::lock_guard<std::mutex> lock(mutex_);
    clock_.SetAcceleration(config.acceleration);
    Build(config);
    return true;
}

int VisaWorld::DeviceCount()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(devices_.size());
}

int VisaWorld::CommandLog(int device, char* buffer, unsigned size)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (device < 0 || static_cast<size_t>(device) >= devices_.size())
        return -1;
    std::string all;
    for (const std::string& m : devices_[static_cast<size_t>(device)]->counter->Engine().Log()) {
        all += m;
        all.push_back('\n');
    }
    if (buffer && size > 0) {
        size_t n = std::min<size_t>(all.size(), size - 1);
        std::memcpy(buffer, all.data(), n);
        buffer[n] = '\0';
    }
    return static_cast<int>(std::min<size_t>(all.size(), 0x7FFFFFFF));
}

int VisaWorld::ClearCommandLog(int device)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (device < 0 || static_cast<size_t>(device) >= devices_.size())
        return -1;
    devices_[static_cast<size_t>(device)]->counter->Engine().ClearLog();
    return 0;
}

bool VisaWorld::SetAcceleration(double factor)
{
    if (!(factor > 0) || factor > 1e9)
        return false;
    std::lock_guard<std::mutex> lock(mutex_);
    clock_.SetAcceleration(factor);
    changed_.notify_all();
    return true;
}

int VisaWorld::ResourceNameOf(int device, char* buffer, unsigned size)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (device < 0 || static_cast<size_t>(device) >= devices_.size())
        return -1;
    std::string name = devices_[static_cast<size_t>(device)]->resource.Name();
    if (buffer && size > 0) {
        size_t n = std::min<size_t>(name.size(), size - 1);
        std::memcpy(buffer, name.data(), n);
        buffer[n] = '\0';
    }
    return static_cast<int>(name.size());
}

} // namespace simvisa
