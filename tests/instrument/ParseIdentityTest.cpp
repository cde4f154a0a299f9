/*
 * Feeds reply strings to ParseIdentity and compares the family, names, serial number and firmware
 * it fills in. One test body serves two tables: strict rows must name a known brand and model to
 * be accepted, while lenient rows are all accepted and fall back to RT-10. A second test body
 * sends model names through both ParseIdentity and FindModel, so that the two must agree on the
 * family. The plain tests at the end pin the lookup rules for models and brands, and the null
 * reply.
 */
#include "instrument/ParseIdentity.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One reply with its expected result. Rejected rows fill the fields after ok with zeros and null
// pointers, which are placeholders and are not compared.
struct IdentityCase {
    const char* name;
    std::string reply;
    bool lenient;
    bool ok;
    int family;
    const char* brand;      // checked when ok
    const char* model;
    const char* typeTag;
    int serial;
    std::string firmware;
};

// GoogleTest prints a failing parameter through this operator; without it the message would show
// the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const IdentityCase& c) { return out << c.name; }

class ParseIdentityTable : public ::testing::TestWithParam<IdentityCase> {};

TEST_P(ParseIdentityTable, Parses)
{
    const IdentityCase& c = GetParam();
    CounterIdentity identity;
    // An assertion that ends the test: if the result differs from ok, the comparisons below would
    // only add noise.
    ASSERT_EQ(ParseIdentity(c.reply.c_str(), identity, c.lenient), c.ok);
    // What a rejected reply leaves in identity is not pinned by this table.
    if (!c.ok)
        return;
    EXPECT_EQ(identity.family, c.family);
    EXPECT_STREQ(identity.brand, c.brand);
    EXPECT_STREQ(identity.model, c.model);
    EXPECT_STREQ(identity.typeTag, c.typeTag);
    EXPECT_EQ(identity.serialNumber, c.serial);
    EXPECT_EQ(identity.firmware, c.firmware);
}

constexpr const char* V = "Veltrane Instruments AB";
// Ends in a comma and a blank, so the text a row appends starts the third field. With "RT-11\n"
// appended, the fields are the header name, the program with its version, and the model.
const std::string kHeader = "# Veltrane Instruments AB, Moduscan32 V0.1.0, ";

// Fields are brand, model, serial number, firmware. Text is upper-cased, so "v2.1b" comes back as
// "V2.1B". Leading blanks are dropped, but a blank after the model makes it unknown. An empty
// field keeps its place: "RT-15,,2.0" gives serial 0 and firmware "2.0". The serial number takes
// leading digits, so "123X" gives 123, while "ABC" or a value too large gives 0. A brand matches
// anywhere in the first field; for "QUELT VELTRANE" Veltrane wins although Quelt stands first.
// Firmware of 400 characters is cut to 63, yet an overlong model is rejected.
INSTANTIATE_TEST_SUITE_P(Strict, ParseIdentityTable, ::testing::Values(
    IdentityCase{"FourFields", "VELTRANE,RT-21,12345,1.02", false, true, 4, V, "RT-21", "RT21", 12345, "1.02"},
    IdentityCase{"LowerCaseReply", "veltrane instruments,rt-21,7,v2.1b", false, true, 4, V, "RT-21", "RT21", 7, "V2.1B"},
    IdentityCase{"LeadingBlanks", "VELTRANE, RT-20L,  55,  3.0", false, true, 3, V, "RT-20L", "RT20", 55, "3.0"},
    IdentityCase{"ThreeFields", "VELTRANE,RT-20,1", false, true, 3, V, "RT-20", "RT20", 1, "n/a"},
    IdentityCase{"TwoFields", "VELTRANE,RT-15", false, true, 2, V, "RT-15", "RT15", 0, "n/a"},
    IdentityCase{"EmptyFirmware", "VELTRANE,RT-15,9,", false, true, 2, V, "RT-15", "RT15", 9, "n/a"},
    IdentityCase{"EmptySerialKeepsPosition", "VELTRANE,RT-15,,2.0", false, true, 2, V, "RT-15", "RT15", 0, "2.0"},
    IdentityCase{"LineFeedSeparates", "VELTRANE,RT-11\n42\nX1", false, true, 1, V, "RT-11", "RT11", 42, "X1"},
    IdentityCase{"CarriageReturnNotFirmware", "VELTRANE,RT-21,3,FW7\r", false, true, 4, V, "RT-21", "RT21", 3, "FW7"},
    IdentityCase{"SerialNotANumber", "VELTRANE,RT-21,ABC,1", false, true, 4, V, "RT-21", "RT21", 0, "1"},
    IdentityCase{"SerialTooLarge", "VELTRANE,RT-21,99999999999999999,1", false, true, 4, V, "RT-21", "RT21", 0, "1"},
    IdentityCase{"SerialWithTail", "VELTRANE,RT-21,123X,1", false, true, 4, V, "RT-21", "RT21", 123, "1"},
    IdentityCase{"BrandAsSubstring", "THE DRAMIN COMPANY,MX421,1,1", false, true, 4, "Dramin", "MX421", "RT21", 1, "1"},
    IdentityCase{"BrandSorvane", "SORVANE,MX411,1,1", false, true, 1, "Sorvane", "MX411", "RT11", 1, "1"},
    IdentityCase{"BrandQuelt", "QUELT CORP,MX420,1,1", false, true, 3, "Quelt Corporation", "MX420", "RT20", 1, "1"},
    IdentityCase{"BrandTableOrder", "QUELT VELTRANE,RT-10,1,1", false, true, 0, V, "RT-10", "RT10", 1, "1"},
    IdentityCase{"UnknownBrand", "ACME,RT-21,1,1", false, false, 0, nullptr, nullptr, nullptr, 0, ""},
    IdentityCase{"BrandOnlyInModel", "ACME,VELTRANE,1,1", false, false, 0, nullptr, nullptr, nullptr, 0, ""},
    IdentityCase{"UnknownModel", "VELTRANE,RT-99,1,1", false, false, 0, nullptr, nullptr, nullptr, 0, ""},
    IdentityCase{"TrailingBlankModel", "VELTRANE,RT-21 ,1,1", false, false, 0, nullptr, nullptr, nullptr, 0, ""},
    IdentityCase{"ModelPrefixOnly", "VELTRANE,RT-2,1,1", false, false, 0, nullptr, nullptr, nullptr, 0, ""},
    IdentityCase{"Empty", "", false, false, 0, nullptr, nullptr, nullptr, 0, ""},
    IdentityCase{"NoCommas", "VELTRANE RT-21 12345 1.0", false, false, 0, nullptr, nullptr, nullptr, 0, ""},
    IdentityCase{"OnlyCommas", ",,,,,,", false, false, 0, nullptr, nullptr, nullptr, 0, ""},
    IdentityCase{"Garbage", "\x01\xff\x7f%s%n,%d\xfe,", false, false, 0, nullptr, nullptr, nullptr, 0, ""},
    IdentityCase{"FormatTextIsData", "VELTRANE,RT-21,1,%s%n%x", false, true, 4, V, "RT-21", "RT21", 1, "%S%N%X"},
    IdentityCase{"OverlongFirmwareCut", "VELTRANE,RT-21,5," + std::string(400, 'F'), false, true, 4, V, "RT-21", "RT21", 5, std::string(63, 'F')},
    IdentityCase{"OverlongManufacturer", std::string(5000, 'Q') + " VELTRANE,RT-21,5,1", false, true, 4, V, "RT-21", "RT21", 5, "1"},
    IdentityCase{"OverlongModel", "VELTRANE," + std::string(5000, 'R') + ",5,1", false, false, 0, nullptr, nullptr, nullptr, 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The model is taken from the third field and the brand is reported as Veltrane even for "# ACME".
// An unknown model falls back to RT-10 without losing the rest: "XYZ-1, 4, C" still gives serial 4
// and firmware "C". Firmware stops at the next comma, so "B, C" gives "B".
INSTANTIATE_TEST_SUITE_P(Lenient, ParseIdentityTable, ::testing::Values(
    IdentityCase{"HeaderWithSerial", kHeader + "RT-21, 12345, fw1.2\n", true, true, 4, V, "RT-21", "RT21", 12345, "FW1.2"},
    IdentityCase{"HeaderCrLf", kHeader + "RT-20L, 8, A\r\n", true, true, 3, V, "RT-20L", "RT20", 8, "A"},
    IdentityCase{"HeaderWithoutSerial", kHeader + "RT-11\n", true, true, 1, V, "RT-11", "RT11", 0, "n/a"},
    IdentityCase{"FirmwareEndsAtComma", kHeader + "MX415, 3, B, C\n", true, true, 2, V, "MX415", "RT15", 3, "B"},
    IdentityCase{"UnknownModelIsRt10", kHeader + "XYZ-1, 4, C\n", true, true, 0, V, "RT-10", "RT10", 4, "C"},
    IdentityCase{"NoBrandCheck", "# ACME, SOMETHING, RT-21, 2, D\n", true, true, 4, V, "RT-21", "RT21", 2, "D"},
    IdentityCase{"TooFewFields", "# Moduscan32 V2.00 MX410\n", true, true, 0, V, "RT-10", "RT10", 0, "n/a"},
    IdentityCase{"Empty", "", true, true, 0, V, "RT-10", "RT10", 0, "n/a"},
    IdentityCase{"Garbage", "\xff\xfe,\x01,\x02,%n%n,%s", true, true, 0, V, "RT-10", "RT10", 0, "%S"}),
    [](const auto& info) { return std::string(info.param.name); });

// Every name of the model table, as a live reply gives it.
struct ModelName {
    const char* name;
    int family;
    const char* typeTag;
};

// Instantiated as "AllNames/ModelTable", so the plain test further down, registered under
// "ModelTable", does not clash with it.
class ModelTable : public ::testing::TestWithParam<ModelName> {};

TEST_P(ModelTable, EveryNameIdentifiesItsFamily)
{
    const ModelName& m = GetParam();
    CounterIdentity identity;
    // For RT-20L this makes "Veltrane Instruments AB,RT-20L,1001,2.3", which must give family 3,
    // model "RT-20L" and type tag "RT20".
    std::string reply = std::string("Veltrane Instruments AB,") + m.name + ",1001,2.3";
    ASSERT_TRUE(ParseIdentity(reply.c_str(), identity, false)) << reply;
    EXPECT_EQ(identity.family, m.family);
    EXPECT_STREQ(identity.model, m.name);
    EXPECT_STREQ(identity.typeTag, m.typeTag);

    // A second identity, so that the family checked below comes from FindModel and not from the
    // parse above.
    CounterIdentity found;
    EXPECT_TRUE(FindModel(m.name, found));
    EXPECT_EQ(found.family, m.family);
}

// The MX and RT names of a family share its number and type tag, but the model reported is the
// name that was sent.
INSTANTIATE_TEST_SUITE_P(AllNames, ModelTable, ::testing::Values(
    ModelName{"MX410", 0, "RT10"}, ModelName{"RT-10", 0, "RT10"},
    ModelName{"MX411", 1, "RT11"}, ModelName{"RT-11", 1, "RT11"},
    ModelName{"MX415", 2, "RT15"}, ModelName{"RT-15", 2, "RT15"},
    ModelName{"RT-20", 3, "RT20"}, ModelName{"MX420", 3, "RT20"}, ModelName{"RT-20L", 3, "RT20"},
    ModelName{"RT-21", 4, "RT21"}, ModelName{"MX421", 4, "RT21"}));

TEST(ModelTable, TheNameWithCommasOnlyMatchesWhole)
{
    // Never a field of a split reply, but the table entry itself is there.
    CounterIdentity found;
    // The commas and the final blank belong to the key, so the text has to be passed exactly like
    // this.
    EXPECT_TRUE(FindModel("SORVANE, SV1, ", found));
    EXPECT_EQ(found.family, 1);
    EXPECT_FALSE(FindModel("rt-21", found));   // exact, case included
    EXPECT_FALSE(FindModel(nullptr, found));
}

// The key is searched for in the text, not the text in the key: "Veltran" is one letter short of
// the key and finds nothing.
TEST(FindBrand, KeysAreFoundWhateverTheCase)
{
    EXPECT_STREQ(FindBrand("VELTRANE INSTRUMENTS"), "Veltrane Instruments AB");
    EXPECT_STREQ(FindBrand("Veltrane Instruments"), "Veltrane Instruments AB");
    EXPECT_EQ(FindBrand("Veltran"), nullptr);
    EXPECT_EQ(FindBrand(nullptr), nullptr);
}

TEST(ParseIdentity, NullReplyFailsStrictly)
{
    CounterIdentity identity;
    EXPECT_FALSE(ParseIdentity(nullptr, identity, false));
    // The default firmware text is in place even though the parse failed, so it can be shown
    // without checking the result first.
    EXPECT_STREQ(identity.firmware, "n/a");
}

} // namespace
