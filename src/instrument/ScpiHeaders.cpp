#include "instrument/ScpiHeaders.h"

#include <cctype>

namespace {

bool IsVowel(char c)
{
    return c == 'A' || c == 'E' || c == 'I' || c == 'O' || c == 'U';
}

// "FORMAT" -> "FORM", "INPUT2" -> "INP2", "INP1" -> "INP".
std::string ShortMnemonic(std::string_view node)
{
    std::string letters;
    std::size_t i = 0;
    for (; i < node.size() && !std::isdigit(static_cast<unsigned char>(node[i])); ++i)
        letters.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(node[i]))));
    std::string suffix(node.substr(i));
    if (letters.size() > 4)
        letters.resize(IsVowel(letters[3]) ? 3 : 4);
    if (suffix == "1")
        suffix.clear();
    return letters + suffix;
}

std::vector<std::string> Nodes(std::string_view header)
{
    std::vector<std::string> nodes;
    std::size_t start = 0;
    while (start <= header.size()) {
        const std::size_t colon = header.find(':', start);
        const std::string_view node = header.substr(start, colon == std::string_view::npos ? colon : colon - start);
        if (!node.empty())
            nodes.push_back(ShortMnemonic(node));
        if (colon == std::string_view::npos)
            break;
        start = colon + 1;
    }
    return nodes;
}

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

} // namespace

std::vector<ScpiUnitHeader> SplitScpiUnits(std::string_view message)
{
    std::vector<std::string_view> pieces;
    char quote = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < message.size(); ++i) {
        const char c = message[i];
        if (quote != 0) {
            if (c == quote)
                quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == ';') {
            pieces.push_back(message.substr(start, i - start));
            start = i + 1;
        }
    }
    pieces.push_back(message.substr(start));

    std::vector<ScpiUnitHeader> units;
    std::vector<std::string> path;   // the nodes a relative header continues
    for (std::string_view piece : pieces) {
        piece = Trim(piece);
        if (piece.empty())
            continue;
        std::size_t end = 0;
        while (end < piece.size() && !std::isspace(static_cast<unsigned char>(piece[end])))
            ++end;
        std::string_view header = piece.substr(0, end);
        ScpiUnitHeader unit;
        if (!header.empty() && header.back() == '?') {
            unit.query = true;
            header.remove_suffix(1);
        }
        if (!header.empty() && header.front() == '*') {
            unit.header = "*" + ShortMnemonic(header.substr(1));
            units.push_back(unit);
            continue;
        }
        const bool absolute = !header.empty() && header.front() == ':';
        std::vector<std::string> nodes = absolute ? std::vector<std::string>() : path;
        for (std::string& node : Nodes(header))
            nodes.push_back(std::move(node));
        if (!nodes.empty() && nodes.front() == "SENS")
            nodes.erase(nodes.begin());
        path.assign(nodes.begin(), nodes.empty() ? nodes.end() : nodes.end() - 1);
        for (const std::string& node : nodes)
            unit.header += ":" + node;
        units.push_back(unit);
    }
    return units;
}

bool ChangesSettings(const ScpiUnitHeader& unit)
{
    if (unit.query)
        return false;
    static const char* const kNeutral[] = {"*CLS", "*ESE", "*SRE", "*PSC", "*OPC", "*WAI", "*TRG", ":INIT", ":ABOR"};
    for (const char* neutral : kNeutral)
        if (unit.header == neutral)
            return false;
    return true;
}

std::string ScpiSubsystem(const std::string& header)
{
    const std::size_t next = header.find(':', 1);
    return next == std::string::npos ? header : header.substr(0, next);
}
