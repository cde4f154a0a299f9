#pragma once
// The program message units of a message as a counter's parser sees them: split at ';'
// outside quotes, each header with the path rule applied (a header without a leading ':'
// continues the path of the header before it in the message), every mnemonic in its short
// form, upper case, a numeric suffix of 1 dropped, a leading SENS node dropped.

#include <string>
#include <string_view>
#include <vector>

struct ScpiUnitHeader {
    std::string header;   // ":INP2:LEV", "*RST"
    bool query = false;
};

std::vector<ScpiUnitHeader> SplitScpiUnits(std::string_view message);

// False for a query and for the status and trigger commands (*CLS, *ESE, *SRE, *PSC,
// *OPC, *WAI, *TRG, :INIT, :ABOR): they change no measurement setting.
bool ChangesSettings(const ScpiUnitHeader& unit);

// The first node of a header (":INP2" of ":INP2:LEV"; a common header itself).
std::string ScpiSubsystem(const std::string& header);
