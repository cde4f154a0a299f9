// Numbers of the sample lines read exactly as from_chars reads them (the same double,
// bit for bit, and the same end), and the lines of a text split as LineReader::Next
// gives them.

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "datafiles/DataFileText.h"
#include "datafiles/LineReader.h"

namespace {

// ScanNumber on text beside from_chars on the same text without its sign.
void ExpectAsFromChars(const std::string& text)
{
    const char* p = text.data();
    const char* const end = p + text.size();
    double value = 0.0;
    ASSERT_TRUE(ScanNumber(p, end, value)) << text;
    const bool negative = text[0] == '-';
    const char* const digits = text.data() + (text[0] == '-' || text[0] == '+');
    double expected = 0.0;
    const auto [stop, error] = std::from_chars(digits, end, expected);
    ASSERT_EQ(error, std::errc()) << text;
    if (negative)
        expected = -expected;
    EXPECT_EQ(std::bit_cast<std::uint64_t>(value), std::bit_cast<std::uint64_t>(expected)) << text;
    EXPECT_EQ(p, stop) << text;
}

} // namespace

TEST(NumberScanTest, HardCasesReadAsFromChars)
{
    const char* const cases[] = {
        // halfway between two doubles (ties to even), and just beside
        "9007199254740993", "9007199254740995", "9007199254740993.0000000001", "9007199254740992.9999999999",
        "4503599627370496.5", "4503599627370497.5", "1.00000000000000011102230246251565404",
        "0.1000000000000000055511151231257827", "2.2250738585072011e-308", "2.2250738585072012e-308",
        // mantissas of 16 to 20 digits, at and past 2^53 and 2^64
        "9999999.999613168", "10000000.00068682", "0.5000000615000001", "9007199254740992",
        "18446744073709551615", "18446744073709551616", "1844674407370955161.5", "1844674407370955.1615e3",
        "12345678901234567890", "123456789012345678901", "0.00000000000000000012345678901234567890",
        "0000000000000000000000001.5", "00000000000000000000000.000000000000000000012",
        // exponents at the edges of each way of reading
        "1e22", "1e23", "9007199254740993e22", "9007199254740993e23", "1e-22", "1e-23", "1e-27", "1e-28",
        "18446744073709551615e-27", "18446744073709551615e-28", "123e-25", "1.7976931348623157e308",
        "4.9e-324", "2.4703282292062328e-324", "1e0000", "1e00001", "1e+5", "1E-5",
        // where the number stops
        "1e", "1e+", "1e-x", "1.", ".5", "0", "00", "0.0", "-0", "-0.0e5", "+1", "1.5.5", "1..2", "2e3.5", "1e5e5",
        "0x", "inf", "-nan", "12 34",
    };
    for (const char* c : cases)
        ExpectAsFromChars(c);

    // Out of range: infinity or zero, as "%lf" reads them.
    struct { const char* text; double value; } outside[] = {
        {"1.7976931348623159e308", HUGE_VAL}, {"-1e400", -HUGE_VAL}, {"1.5e99999", HUGE_VAL},
        {"2.4703282292062327e-324", 0.0}, {"1e-400", 0.0}, {"-12345e-10000000000000", -0.0},
    };
    for (const auto& c : outside) {
        const char* p = c.text;
        double value = 42.0;
        ASSERT_TRUE(ScanNumber(p, p + std::char_traits<char>::length(c.text), value)) << c.text;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(value), std::bit_cast<std::uint64_t>(c.value)) << c.text;
        EXPECT_EQ(*p, '\0') << c.text;
    }

    // What is not a number stays unread.
    for (const char* c : {"", ".", "+", "-", "+-1", "--1", "e5", " ", "x1"}) {
        const char* p = c;
        double value = 42.0;
        EXPECT_FALSE(ScanNumber(p, p + std::char_traits<char>::length(c), value)) << c;
        EXPECT_EQ(p, c);
        EXPECT_EQ(value, 42.0);
    }
}

// Numbers as the files hold them and as people write them: random doubles of every
// magnitude in 15 to 17 digits, and random digit strings with random exponents.
TEST(NumberScanTest, RandomNumbersReadAsFromChars)
{
    std::mt19937_64 random(11);
    std::uniform_int_distribution<std::uint64_t> bits;
    std::uniform_int_distribution<int> digits(1, 22), exponent(-40, 40), precision(15, 17), form(0, 3);
    char text[96];
    for (int i = 0; i < 200000; ++i) {
        double v = std::bit_cast<double>(bits(random));
        if (!std::isfinite(v))
            continue;
        if (i % 2)
            v = std::ldexp(std::fmod(v, 1.0) + 1.0, exponent(random));   // near 1: the common range
        std::snprintf(text, sizeof text, form(random) ? "%.*g" : "%.*e", precision(random), v);
        ExpectAsFromChars(text);

        std::string made;
        const int n = digits(random);
        const int point = std::uniform_int_distribution<int>(0, n)(random);
        for (int d = 0; d < n; ++d) {
            if (d == point && form(random) != 0)
                made += '.';
            made += char('0' + bits(random) % 10);
        }
        if (form(random) == 0)
            made += "e" + std::to_string(exponent(random));
        ExpectAsFromChars(made);
    }
}

// Decimals of up to 19 digits and exponents -1 to -27 (read by a multiplication with a
// reciprocal unless its error could change the rounding): random ones, and the exact
// halfway points between two doubles that 19 digits hold (m = (2M + 1) * 5^r, r <= 3)
// with their neighbours.
TEST(NumberScanTest, ScaledDownDecimalsAndHalfwayPointsReadAsFromChars)
{
    std::mt19937_64 random(17);
    std::uniform_int_distribution<std::uint64_t> below19Digits(1, 9999999999999999999ULL);
    std::uniform_int_distribution<std::uint64_t> mantissa(std::uint64_t(1) << 52, (std::uint64_t(1) << 53) - 1);
    std::uniform_int_distribution<int> k(1, 27), r(1, 3), shift(0, 63);
    for (int i = 0; i < 50000; ++i) {
        ExpectAsFromChars(std::to_string(below19Digits(random)) + "e-" + std::to_string(k(random)));
        ExpectAsFromChars(std::to_string(below19Digits(random) >> shift(random)) + "e-" + std::to_string(k(random)));
        const int places = r(random);
        std::uint64_t halfway = 2 * mantissa(random) + 1;
        for (int j = 0; j < places; ++j)
            halfway *= 5;
        if (halfway > 9999999999999999997ULL)
            continue;
        for (std::uint64_t m = halfway - 1; m <= halfway + 1; ++m)
            ExpectAsFromChars(std::to_string(m) + "e-" + std::to_string(places));
    }
}

namespace {

// Every line (and whether the last one was unended) by Next, and by NextText and
// SplitLine, each text split from cuts after line ends as well as whole.
void ExpectSameLines(const std::string& text, bool viaFile)
{
    std::FILE* first = nullptr;
    std::FILE* second = nullptr;
    if (viaFile) {
        first = std::tmpfile();
        second = std::tmpfile();
        ASSERT_TRUE(first && second);
        for (std::FILE* f : {first, second}) {
            ASSERT_EQ(std::fwrite(text.data(), 1, text.size(), f), text.size());
            std::rewind(f);
        }
    }
    LineReader byLine = viaFile ? LineReader(first) : LineReader(std::string_view(text));
    LineReader byText = viaFile ? LineReader(second) : LineReader(std::string_view(text));
    std::vector<std::string> expected, got;
    std::string_view line;
    while (byLine.Next(line))
        expected.emplace_back(line);
    LineReader::Text chunk;
    while (byText.NextText(chunk)) {
        const char* p = chunk.text.data();
        const char* const end = p + chunk.text.size();
        ASSERT_LT(p, end);
        while (p < end) {
            const std::string_view taken = LineReader::SplitLine(p, end, chunk);
            ASSERT_LE(taken.size(), LineReader::kMaxPiece);
            got.emplace_back(taken);
        }
        ASSERT_EQ(p, end);
    }
    EXPECT_EQ(byText.LastLineUnended(), byLine.LastLineUnended());
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i)
        ASSERT_EQ(got[i], expected[i]) << "line " << i;
    if (first)
        std::fclose(first);
    if (second)
        std::fclose(second);
}

} // namespace

TEST(NumberScanTest, TextsSplitIntoTheLinesNextGives)
{
    const std::string small[] = {
        "", "a", "a\n", "a\nb", "a\r\nb\r\n", "a\r\nb\r", "a\rb\rc", "a\rb\r\nc\r", "\n\n\r\n", "\r", "\r\n",
        std::string(5000, 'x') + "\nshort\n" + std::string(8192, 'y'), std::string(4096, 'z') + "\r\n",
        std::string(4095, 'z') + "\r\n" + std::string(4097, 'w') + "\r",
    };
    for (const std::string& text : small) {
        ExpectSameLines(text, false);
        ExpectSameLines(text, true);
    }

    // Files larger than the reader's buffer, so lines and line ends fall across its
    // refills: short and long lines, blank ones, "\n", "\r\n", and lone "\r" ends.
    std::mt19937_64 random(5);
    std::uniform_int_distribution<int> length(0, 60), longLength(4000, 9000), pick(0, 99);
    for (const char* ends : {"\n", "\r\n", "\r"}) {
        std::string text;
        while (text.size() < (std::size_t(21) << 20)) {
            const int kind = pick(random);
            text.append(std::size_t(kind == 0 ? longLength(random) : length(random)), char('a' + kind % 26));
            text += kind == 1 && ends[0] == '\n' ? "\r\n" : ends;
        }
        text += "last\r";
        ExpectSameLines(text, true);
    }
}
