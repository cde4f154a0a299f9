#include "capture/CounterConnection.h"

#include "capture/CounterFactory.h"
#include "counter/CounterModel.h"
#include "counter/CounterSettingsFile.h"
#include "instrument/ConnectionDialogs.h"
#include "instrument/CounterIdentification.h"
#include "instrument/CounterSearch.h"
#include "instrument/InterfaceManager.h"
#include "instrument/ParseIdentity.h"
#include "instrument/ScpiSession.h"
#include "instrument/PrologixInterface.h"
#include "instrument/TextCopy.h"
#include "instrument/VisaAddress.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"

#include <algorithm>

using platform::BoxAnswer;
using platform::BoxButtons;
using platform::BoxIcon;

namespace {

constexpr const char* kAddressSection = "Optimization";
constexpr const char* kAddressKey = "Last GPIB Address";
constexpr int kDefaultAddress = 10;
constexpr const char* kNetworkSection = "Network";

std::string AddressKey(int index)
{
    return "Address " + std::to_string(index + 1);
}

// The address first in the remembered list, the others after it.
void RememberAddress(const std::string& text)
{
    std::vector<std::string> list = RememberedAddresses();
    list.erase(std::remove(list.begin(), list.end(), text), list.end());
    list.insert(list.begin(), text);
    for (int i = 0; i < kRememberedAddresses; ++i)
        platform::Profile::WriteString(kNetworkSection, AddressKey(i).c_str(),
                                       i < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(i)] : "");
}

// The network address connected last; on success the counter is current.
bool SearchRememberedAddress(InterfaceManager& manager)
{
    const std::vector<std::string> list = RememberedAddresses();
    VisaAddress address;
    std::string error;
    if (list.empty() || !ParseVisaAddress(list.front(), address, error))
        return false;
    CurrentConnectionDialogs().SetStatusText("Looking for the counter at " + address.Text() + "...");
    if (manager.OpenAddress(address) && IdentifyCounter())
        return true;
    if (Session().IsOpen())
        manager.CloseCurrent();
    return false;
}

// One pass of the search: USB, then GPIB. On success the counter is current and the
// marker of its bus held; otherwise nothing is open and no marker held.
bool SearchCounter(InterfaceManager& manager)
{
    bool found = false;
    if (manager.AcquireUsbLock() && manager.OpenFirstUsb())
        found = IdentifyCounter();
    if (!found) {
        if (Session().IsOpen())
            manager.CloseCurrent();
        manager.ReleaseUsbLock();
        if (manager.AcquireGpibLock()) {
            const int last = platform::Profile::GetInt(kAddressSection, kAddressKey, kDefaultAddress);
            found = last >= GpibInterface::kFirstAddress && last <= GpibInterface::kLastAddress &&
                    manager.OpenGpib(last) && IdentifyCounter();
            if (!found) {
                // Each OpenGpib closes the device before it, keeping the bus marker.
                CurrentConnectionDialogs().SetWaitCursor(true);
                for (int address = GpibInterface::kFirstAddress; address <= GpibInterface::kLastAddress; ++address) {
                    if (manager.OpenGpib(address) && IdentifyCounter()) {
                        platform::Profile::WriteInt(kAddressSection, kAddressKey, address);
                        found = true;
                        break;
                    }
                }
                CurrentConnectionDialogs().SetWaitCursor(false);
            }
        }
    }
    if (!found) {
        if (Session().IsOpen())
            manager.CloseCurrent();
        manager.ReleaseLocks();
        found = SearchRememberedAddress(manager);
    }
    return found;
}

std::string CounterFoundText(const InterfaceManager& manager)
{
    std::string text = "Manufacturer:\t" + CurrentCounter->Brand() + "\r\n";
    text += "Model:\t\t" + CurrentCounter->ModelName() + "\r\n";
    switch (manager.CurrentKind()) {
    case InterfaceManager::kGpib: text += "Interface:\t\tGPIB\r\n"; break;
    case InterfaceManager::kUsb: text += "Interface:\t\tUSB\r\n"; break;
    case InterfaceManager::kNetwork:
        text += std::string("Interface:\t\t") + manager.InterfaceVendor(InterfaceManager::kNetwork) + "\r\n";
        text += "Address:\t\t" + manager.Network()->Address().Text() + "\r\n";
        break;
    default: break;
    }
    return text;
}

} // namespace

bool IdentifyCounter()
{
    InstrumentInterface* io = Session().Link();
    if (io == nullptr)
        return false;
    CounterIdentity identity;
    if (!QueryIdentity(io, identity))
        return false;
    std::unique_ptr<CounterModel> model = CreateCounterModel(identity);
    if (!model)
        return false;
    delete CurrentCounter;
    CurrentCounter = model.release();
    QueryOptions(io, CurrentCounter->Options());
    CurrentCounter->BuildFunctionTable();
    CurrentCounter->AfterIdentification();
    // A new connection: everything is sent again, paced as the family answers.
    Session().ForgetSettings();
    Session().SetPacing(CurrentCounter->AnswersOperationComplete() ? ScpiSession::Pacing::OperationComplete
                                                                   : ScpiSession::Pacing::FixedPause);
    return true;
}

bool ConnectCounter(InterfaceManager& manager)
{
    if (!manager.CreateInterfaces() && RememberedAddresses().empty()) {
        platform::ShowMessageBox("Moduscan failed to initialize both GPIB and USB interfaces\r\n\r\nTried:\r\n" +
                                     InterfaceManager::LibraryProblems() +
                                     "No network address was connected to before.\r\n\r\n"
                                     "Install a VISA or GPIB library (or name one with the variable shown), or "
                                     "connect to a LAN counter or a GPIB adapter with Instrument > Connect to "
                                     "Address... (moduscan-cli --address).",
                                 "Interfaces initialization", BoxButtons::Ok, BoxIcon::Exclamation);
        return false;
    }
    const int timeout = platform::Profile::GetInt("GPIB", "GPIB Timeout ms", 1000);
    manager.SetInterfaceTimeout(InterfaceManager::kGpib, timeout);
    manager.SetInterfaceTimeout(InterfaceManager::kUsb, timeout);
    manager.SetInterfaceTimeout(InterfaceManager::kNetwork, timeout);

    ConnectionDialogs& dialogs = CurrentConnectionDialogs();
    dialogs.SetStatusText("Looking for counters...");
    for (;;) {
        const bool found = SearchCounter(manager);
        dialogs.SetStatusText("");
        if (found)
            break;
        if (platform::ShowMessageBox("Counter not found.", "Connect", BoxButtons::RetryCancel,
                                     BoxIcon::Exclamation) != BoxAnswer::Retry) {
            manager.ReleaseLocks();
            return false;
        }
    }

    if (dialogs.ShowCounterFound(CounterFoundText(manager)) == ConnectionDialogs::kDetectAll) {
        DisconnectCounter(manager, false);
        CounterSearch search(manager, [] { return IdentifyCounter() && CurrentCounter != nullptr; });
        search.SetNetworkAddresses(RememberedAddresses());
        search.SetAdapterPorts(PrologixInterface::AdapterPorts());
        if (!dialogs.ShowCountersList(search) || CurrentCounter == nullptr) {
            DisconnectCounter(manager, false);
            manager.ReleaseLocks();
            return false;
        }
    }
    CurrentCounter->ConnectAndSend(true);
    return true;
}

std::vector<std::string> RememberedAddresses()
{
    std::vector<std::string> list;
    for (int i = 0; i < kRememberedAddresses; ++i) {
        const std::string text = platform::Profile::GetString(kNetworkSection, AddressKey(i).c_str(), "");
        VisaAddress address;
        std::string error;
        if (!text.empty() && ParseVisaAddress(text, address, error))
            list.push_back(address.Text());
    }
    return list;
}

bool ConnectCounterAt(InterfaceManager& manager, const std::string& text)
{
    VisaAddress address;
    std::string error;
    if (!ParseVisaAddress(text, address, error)) {
        platform::ShowMessageBox("\"" + text + "\" is not a counter address: " + error, "Connect to Address",
                                 BoxButtons::Ok, BoxIcon::Exclamation);
        return false;
    }
    const int timeout = platform::Profile::GetInt("GPIB", "GPIB Timeout ms", 1000);
    manager.SetInterfaceTimeout(InterfaceManager::kNetwork, timeout);
    CurrentConnectionDialogs().SetStatusText("Connecting to " + address.Text() + "...");
    const bool opened = manager.OpenAddress(address);
    const bool identified = opened && IdentifyCounter();
    CurrentConnectionDialogs().SetStatusText("");
    if (!identified) {
        if (Session().IsOpen())
            manager.CloseCurrent();
        platform::ShowMessageBox(opened ? address.Text() + ": no known counter answers there"
                                        : "Cannot connect to " + manager.NetworkError(),
                                 "Connect to Address", BoxButtons::Ok, BoxIcon::Exclamation);
        return false;
    }
    RememberAddress(address.Text());
    CurrentCounter->ConnectAndSend(true);
    return true;
}

void DisconnectCounter(InterfaceManager& manager, bool saveSettings)
{
    if (CurrentCounter != nullptr) {
        if (saveSettings)
            SaveCounterSettingsFile(*CurrentCounter);
        Session().Send("*RST; *PSC 0; *CLS; *ESE 1");
        CounterModel* model = CurrentCounter;
        CurrentCounter = nullptr;
        delete model;
    }
    manager.CloseCurrent();
}

std::unique_ptr<CounterModel> CloneCurrentCounter()
{
    const CounterModel* current = CurrentCounter;
    if (!current)
        return nullptr;
    CounterIdentity identity;
    identity.family = current->Family();
    identity.brand = current->Brand().c_str();
    identity.serialNumber = current->SerialNumber();
    instrument::CopyText(identity.firmware, current->Firmware().c_str());
    // The model name and type tag point at the model table, as the parser leaves them.
    if (!FindModel(current->ModelName().c_str(), identity) || identity.family != current->Family())
        return nullptr;
    std::unique_ptr<CounterModel> copy = CreateCounterModel(identity);
    if (!copy)
        return nullptr;
    copy->Options() = current->Options();
    copy->Functions() = current->Functions();
    copy->Settings() = current->Settings();
    copy->Capture() = current->Capture();
    copy->SetSelectedCaptureType(current->SelectedCaptureType());
    copy->SetCaptureType(current->CaptureType());
    return copy;
}
