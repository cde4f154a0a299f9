#include "datafiles/DataFileText.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

std::string FormatTimeValue(double seconds)
{
    static const char* const kUnits[] = {"s", "ms", "us", "ns", "ps"};
    double value = seconds;
    int unit = 0;
    if (std::isfinite(seconds) && seconds != 0.0) {
        const double magnitude = std::fabs(seconds);
        static const double kScale[] = {1.0, 1e3, 1e6, 1e9, 1e12};
        static const double kLow[] = {1.0, 1e-3, 1e-6, 1e-9, 0.0};
        while (unit < 4 && magnitude < kLow[unit])
            ++unit;
        value = seconds * kScale[unit];
    }
    char text[64];
    std::snprintf(text, sizeof text, "%.9g %s", value, kUnits[unit]);
    return text;
}

std::string_view InputName(int channel)
{
    static const char* const kNames[] = {"", "A", "B", "C", "E", "D", "F", "G"};
    if (channel < 0 || channel > 7)
        return {};
    return kNames[channel];
}

namespace {

#ifdef __SIZEOF_INT128__
using Uint128 = unsigned __int128;

constexpr std::array<Uint128, 32> PowersOfFive()
{
    std::array<Uint128, 32> powers{};
    powers[0] = 1;
    for (std::size_t i = 1; i < powers.size(); ++i)
        powers[i] = powers[i - 1] * 5;
    return powers;
}
constexpr std::array<Uint128, 32> kPowersOfFive = PowersOfFive();
constexpr std::uint64_t kTen15 = 1000000000000000ULL;
constexpr std::uint64_t kTen16 = 10000000000000000ULL;

// "%.16lg" of a value whose magnitude lies in [1e-16, 1e16), by exact integer
// arithmetic: the value m * 2^q times 10^(15 - e), rounded to an integer of 16 digits
// as printf rounds (half to even). Null for any other value.
char* FormatSixteenDigits(char* out, double value)
{
    const double magnitude = std::fabs(value);
    if (!(magnitude >= 1e-16 && magnitude < 1e16))
        return nullptr;
    const auto bits = std::bit_cast<std::uint64_t>(magnitude);
    const std::uint64_t m = (bits & ((std::uint64_t(1) << 52) - 1)) | (std::uint64_t(1) << 52);
    const int q = int(bits >> 52) - 1075;
    // log10(2) ~ 78913 / 2^18: the decimal exponent, or one below it.
    const int binaryExponent = q + 52;
    int e = binaryExponent >= 0 ? (binaryExponent * 78913) >> 18 : -((-binaryExponent * 78913 + (1 << 18) - 1) >> 18);
    std::uint64_t digits = 0;
    for (int attempt = 0;; ++attempt) {
        const int k = 15 - e;
        if (k < 0 || k >= int(kPowersOfFive.size()) || attempt > 3)
            return nullptr;
        const Uint128 scaled = Uint128(m) * kPowersOfFive[std::size_t(k)];   // v * 10^k = scaled * 2^(q + k)
        const int shift = -(q + k);
        Uint128 whole = 0;
        bool roundUp = false;
        if (shift <= 0) {
            whole = scaled << -shift;
        } else {
            whole = scaled >> shift;
            const Uint128 rest = scaled - (whole << shift);
            const Uint128 half = Uint128(1) << (shift - 1);
            roundUp = rest > half || (rest == half && (whole & 1) != 0);
        }
        if (whole >= kTen16) {
            ++e;
            continue;
        }
        if (whole < kTen15) {
            --e;
            continue;
        }
        digits = std::uint64_t(whole) + (roundUp ? 1 : 0);
        if (digits == kTen16) {
            digits = kTen15;
            ++e;
        }
        break;
    }

    static constexpr char kPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    char text[16];
    std::uint32_t halves[2] = {std::uint32_t(digits / 100000000), std::uint32_t(digits % 100000000)};
    for (int h = 0; h < 2; ++h) {
        std::uint32_t n = halves[h];
        for (int i = 6; i >= 0; i -= 2) {
            std::memcpy(text + 8 * h + i, kPairs + 2 * (n % 100), 2);
            n /= 100;
        }
    }
    int length = 16;
    while (length > 1 && text[length - 1] == '0')
        --length;

    char* p = out;
    if (std::signbit(value))
        *p++ = '-';
    if (e < -4) {   // e is below 16 here
        *p++ = text[0];
        if (length > 1) {
            *p++ = '.';
            for (int i = 1; i < length; ++i)
                *p++ = text[i];
        }
        *p++ = 'e';
        *p++ = '-';
        *p++ = char('0' + (-e) / 10);
        *p++ = char('0' + (-e) % 10);
    } else if (e >= 0) {
        for (int i = 0; i <= e; ++i)
            *p++ = text[i];
        if (length > e + 1) {
            *p++ = '.';
            for (int i = e + 1; i < length; ++i)
                *p++ = text[i];
        }
    } else {
        *p++ = '0';
        *p++ = '.';
        for (int i = -1; i > e; --i)
            *p++ = '0';
        for (int i = 0; i < length; ++i)
            *p++ = text[i];
    }
    return p;
}
#else
char* FormatSixteenDigits(char*, double)
{
    return nullptr;
}
#endif

// Same text as "%.16lg": the common range by integer arithmetic, the rest by to_chars.
char* FormatNumber(char* first, char* last, double value)
{
    if (char* end = FormatSixteenDigits(first, value))
        return end;
    return std::to_chars(first, last, value, std::chars_format::general, 16).ptr;
}

} // namespace

std::size_t FormatSampleLine(char* out, double x, double y, bool withSlope, bool slope)
{
    char* const last = out + kMaxSampleLine;
    char* p = FormatNumber(out, last, x);
    *p++ = ' ';
    p = FormatNumber(p, last, y);
    if (withSlope) {
        *p++ = ' ';
        *p++ = slope ? '+' : '-';
    }
    *p++ = '\n';
    return static_cast<std::size_t>(p - out);
}

namespace {

bool IsSpace(char c)
{
    return c == ' ' || unsigned(c - '\t') <= unsigned('\r' - '\t');   // '\t' '\n' '\v' '\f' '\r'
}

bool IsDigit(char c, bool hex)
{
    return (c >= '0' && c <= '9')
           || (hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
}

// Whether a number (without sign and "0x") that does not fit a double is too large
// rather than too small: the position of its first significant digit plus its exponent.
bool TooLarge(std::string_view digits, bool hex)
{
    long long integerDigits = 0, leadingZeros = 0;
    bool significant = false, afterPoint = false;
    std::size_t i = 0;
    for (; i < digits.size(); ++i) {
        const char c = digits[i];
        if (c == '.' && !afterPoint) {
            afterPoint = true;
        } else if (IsDigit(c, hex)) {
            if (c != '0')
                significant = true;
            if (!significant && afterPoint)
                ++leadingZeros;
            else if (significant && !afterPoint)
                ++integerDigits;
        } else {
            break;
        }
    }
    long long exponent = 0;
    if (i < digits.size() && (digits[i] | 0x20) == (hex ? 'p' : 'e')) {
        ++i;
        bool negative = false;
        if (i < digits.size() && (digits[i] == '+' || digits[i] == '-'))
            negative = digits[i++] == '-';
        for (; i < digits.size() && IsDigit(digits[i], false); ++i)
            exponent = std::min(exponent * 10 + (digits[i] - '0'), 1000000000LL);
        if (negative)
            exponent = -exponent;
    }
    const long long order = integerDigits > 0 ? integerDigits : -leadingZeros;
    return (hex ? 4 * order : order) + exponent > 0;
}

constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

#ifdef __SIZEOF_INT128__
int BitLength(Uint128 x)
{
    const auto high = std::uint64_t(x >> 64);
    return high ? 128 - std::countl_zero(high) : 64 - std::countl_zero(std::uint64_t(x));
}

// x * 2^scale rounded to the nearest double, ties to even; sticky: nonzero bits below
// x were dropped. x has more than 53 bits and the result is a normal number.
[[gnu::always_inline]] inline double RoundToDouble(Uint128 x, int scale, bool sticky)
{
    const int shift = BitLength(x) - 53;
    auto mantissa = std::uint64_t(x >> shift);
    const Uint128 rest = x & ((Uint128(1) << shift) - 1);
    const Uint128 half = Uint128(1) << (shift - 1);
    if (rest > half || (rest == half && (sticky || (mantissa & 1) != 0)))
        ++mantissa;   // 2^53 at most: still exact
    const double power = std::bit_cast<double>(std::uint64_t(1023 + scale + shift) << 52);
    return double(mantissa) * power;
}

// m * 10^exponent correctly rounded, m < 2^64 and -27 <= exponent <= 22 (m above 2^53
// when exponent >= 0), by exact integer arithmetic: m * 5^e shifted, or m * 2^s / 5^k with the remainder as the
// sticky bit (a quotient of 63 bits or more).
double ScaleExactly(std::uint64_t m, int exponent)
{
    if (exponent >= 0) {
        return RoundToDouble(Uint128(m) * kPowersOfFive[std::size_t(exponent)], exponent, false);
    }
    const int k = -exponent;
    const auto divisor = std::uint64_t(kPowersOfFive[std::size_t(k)]);
    const int s = (64 - std::countl_zero(divisor)) + 63 - (64 - std::countl_zero(m));
    const Uint128 dividend = Uint128(m) << s;
    // The quotient is below 2^64 (dividend < divisor * 2^64): one 128-by-64 division.
    std::uint64_t quotient, remainder;
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    asm("divq %4" : "=a"(quotient), "=d"(remainder) : "a"(std::uint64_t(dividend)), "d"(std::uint64_t(dividend >> 64)), "rm"(divisor));
#else
    quotient = std::uint64_t(dividend / divisor);
    remainder = std::uint64_t(dividend - Uint128(quotient) * divisor);
#endif
    const bool sticky = remainder != 0;
    return RoundToDouble(quotient, -s - k, sticky);
}

// floor(2^(127 + bit length of 5^k) / 5^k) for k = 0..27: 1 / 5^k in 128 bits, the top
// one set (k = 0 is unused).
constexpr std::array<Uint128, 28> ReciprocalsOfFive()
{
    std::array<Uint128, 28> reciprocals{};
    for (std::size_t k = 1; k < reciprocals.size(); ++k) {
        const auto divisor = std::uint64_t(kPowersOfFive[k]);
        const int e = 127 + (64 - std::countl_zero(divisor));
        Uint128 quotient = 0;
        std::uint64_t remainder = 0;
        for (int bit = e; bit >= 0; --bit) {   // long division of 2^e, one bit at a time
            remainder = remainder * 2 + (bit == e ? 1 : 0);
            quotient <<= 1;
            if (remainder >= divisor) {
                remainder -= divisor;
                quotient |= 1;
            }
        }
        reciprocals[k] = quotient;
    }
    return reciprocals;
}
constexpr std::array<Uint128, 28> kReciprocalsOfFive = ReciprocalsOfFive();

// The powers of two of those reciprocals: 127 + bit length of 5^k.
constexpr std::array<int, 28> ReciprocalShifts()
{
    std::array<int, 28> shifts{};
    for (std::size_t k = 0; k < shifts.size(); ++k)
        shifts[k] = 127 + (64 - std::countl_zero(std::uint64_t(kPowersOfFive[k])));
    return shifts;
}
constexpr std::array<int, 28> kReciprocalShifts = ReciprocalShifts();

// m * 10^-k (0 < m, 1 <= k <= 27) by one multiplication with the top half of the
// reciprocal of 5^k, when the product's error (below three units of its bits above the
// low 128) cannot change the rounding; otherwise by ScaleExactly.
double DivideByPowerOfTen(std::uint64_t m, int k)
{
    const int lz = std::countl_zero(m);
    const std::uint64_t mn = m << lz;
    const auto r = std::uint64_t(kReciprocalsOfFive[std::size_t(k)] >> 64);
    // The exact quotient mn * 2^e / 5^k lies in [h, h + 3) * 2^128, h = mn * r >> 64;
    // mn and r have their top bits set, so h has 63 or 64 bits.
    const auto h = std::uint64_t((Uint128(mn) * r) >> 64);
    const int s = 10 + int(h >> 63);   // bits of h below the 53 (no bit scan)
    const std::uint64_t rest = h & ((std::uint64_t(1) << s) - 1);
    const std::uint64_t half = std::uint64_t(1) << (s - 1);
    // Either way of rounding holds for the whole interval unless it reaches the
    // halfway point or the next mantissa. One test, no branch on the side of the
    // halfway point: that one is taken at random.
    const bool nearHalf = rest - (half - 2) <= 2;   // half - 2 <= rest <= half
    const bool nearNext = rest + 3 > (std::uint64_t(1) << s);
    if (nearHalf | nearNext)
        return ScaleExactly(m, -k);
    const std::uint64_t mantissa = (h >> s) + (rest > half);   // 2^53 at most: still exact
    const int e = kReciprocalShifts[std::size_t(k)];
    const double power = std::bit_cast<double>(std::uint64_t(1023 + 128 + s - e - k - lz) << 52);
    return double(mantissa) * power;
}
#endif

constexpr std::uint64_t kExactPowersOfTenInt[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

// The value of eight digits less '0' each, the first in the lowest byte.
std::uint32_t EightDigitsValue(std::uint64_t digits)
{
    digits = digits * 10 + (digits >> 8);
    digits = ((digits & 0x000000FF000000FF) * (100 + (1000000ULL << 32))
              + ((digits >> 16) & 0x000000FF000000FF) * (1 + (10000ULL << 32))) >> 32;
    return std::uint32_t(digits);
}

// The leading digits of eight bytes (the first in the lowest byte) appended to m;
// their count. The first byte that is no digit is the lowest flagged one (carries only
// reach the bytes above it).
[[gnu::always_inline]] inline int TakeEightBytes(std::uint64_t bytes, std::uint64_t& m)
{
    const std::uint64_t other = ((bytes + 0x4646464646464646) | (bytes - 0x3030303030303030)) & 0x8080808080808080;
    const int n = other ? std::countr_zero(other) >> 3 : 8;
    if (n > 0) {
        const std::uint64_t digits = (bytes - 0x3030303030303030) << (8 * (8 - n));   // as leading zeros
        m = m * kExactPowersOfTenInt[n] + EightDigitsValue(digits);
    }
    return n;
}

// Appends the decimal digits from p on to m (wrapping past 2^64), counting them;
// returns where they end. Eight bytes at a time where eight remain.
[[gnu::always_inline]] inline const char* TakeDigits(const char* p, const char* end, std::uint64_t& m, int& count)
{
    if constexpr (std::endian::native == std::endian::little) {
        while (end - p >= 8) {
            std::uint64_t bytes;
            std::memcpy(&bytes, p, 8);
            if ((((bytes + 0x4646464646464646) | (bytes - 0x3030303030303030)) & 0x8080808080808080) == 0) {
                // Eight digits: the next bytes are known without waiting for their count.
                m = m * 100000000 + EightDigitsValue(bytes - 0x3030303030303030);
                p += 8;
                count += 8;
                continue;
            }
            const int n = TakeEightBytes(bytes, m);
            p += n;
            count += n;
            if (n < 8)
                return p;
        }
    }
    for (; p < end && unsigned(*p - '0') < 10; ++p, ++count)
        m = m * 10 + unsigned(*p - '0');
    return p;
}

// A decimal number (no sign) read as from_chars reads it, when its digits form an
// integer m below 2^64 and its value is m * 10^e with -27 <= e <= 22: below 2^53 and
// |e| <= 22 by one multiplication or division of exact doubles (which rounds
// correctly), else by exact integer arithmetic. Returns where the number ends, or null
// (nothing read) for any other text.
const char* ScanExactDecimal(const char* s, const char* end, double& value)
{
    std::uint64_t m = 0;   // all digits, the point left out (leading zeros add nothing)
    int digits = 0;
    const char* p = TakeDigits(s, end, m, digits);
    int pointShift = 0;    // digits after the point
    if (p < end && *p == '.')
        p = TakeDigits(p + 1, end, m, pointShift);
    digits += pointShift;
    if (digits == 0)
        return nullptr;
    if (digits > 19) {   // 19 significant digits: below 10^19 < 2^64
        for (const char* q = s; q < p && (*q == '0' || *q == '.'); ++q)
            digits -= *q == '0';
        if (digits > 19)
            return nullptr;
    }
    int exponent = 0;
    if (p < end && (*p | 0x20) == 'e') {
        const char* q = p + 1;
        const bool negative = q < end && *q == '-';
        if (q < end && (*q == '-' || *q == '+'))
            ++q;
        if (q < end && unsigned(*q - '0') < 10) {   // else the 'e' is not part of the number
            const char* const first = q;
            for (; q < end && unsigned(*q - '0') < 10 && q - first < 4; ++q)
                exponent = exponent * 10 + (*q - '0');
            if (q < end && unsigned(*q - '0') < 10)
                return nullptr;   // more than four digits
            if (negative)
                exponent = -exponent;
            p = q;
        }
    }
    if (m == 0) {
        value = 0.0;
        return p;
    }
    exponent -= pointShift;
    if (m <= (std::uint64_t(1) << 53) && exponent >= -22 && exponent <= 22) {
        const double mantissa = double(m);
        value = exponent >= 0 ? mantissa * kExactPowersOfTen[exponent] : mantissa / kExactPowersOfTen[-exponent];
        return p;
    }
#ifdef __SIZEOF_INT128__
    if (exponent >= -27 && exponent <= 22) {
        value = exponent < 0 ? DivideByPowerOfTen(m, -exponent) : ScaleExactly(m, exponent);
        return p;
    }
#endif
    return nullptr;
}

} // namespace

namespace {

// The forms ScanExactDecimal leaves: hexadecimal, "inf", "nan", long mantissas, far
// exponents (by from_chars), out of range (by its digits).
[[gnu::noinline]] bool ScanAnyNumber(const char*& p, const char* end, double& value)
{
    const char* s = p;
    while (s < end && IsSpace(*s))
        ++s;
    bool negative = false;
    if (s < end && (*s == '+' || *s == '-'))
        negative = *s++ == '-';
    if (s == end || *s == '+' || *s == '-')
        return false;
    double v = 0.0;
    const char* stop = nullptr;
    const bool hex = end - s >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X');
    if (hex) {
        const char* digits = s + 2;
        auto [ptr, ec] = digits < end && *digits != '-' && *digits != '+'
                             ? std::from_chars(digits, end, v, std::chars_format::hex)
                             : std::from_chars_result{digits, std::errc::invalid_argument};
        if (ec == std::errc::invalid_argument) {
            v = 0.0;   // "0x" without digits reads as the 0
            stop = s + 1;
        } else {
            stop = ptr;
            if (ec == std::errc::result_out_of_range)
                v = TooLarge(std::string_view(digits, std::size_t(ptr - digits)), true) ? HUGE_VAL : 0.0;
        }
    } else {
        auto [ptr, ec] = std::from_chars(s, end, v, std::chars_format::general);
        if (ec == std::errc::invalid_argument)
            return false;
        stop = ptr;
        if (ec == std::errc::result_out_of_range)
            v = TooLarge(std::string_view(s, std::size_t(ptr - s)), false) ? HUGE_VAL : 0.0;
    }
    value = negative ? -v : v;
    p = stop;
    return true;
}

} // namespace

bool ScanNumber(const char*& p, const char* end, double& value)
{
    const char* s = p;
    while (s < end && IsSpace(*s))
        ++s;
    const bool negative = s < end && *s == '-';
    if (s < end && (*s == '+' || *s == '-'))
        ++s;
    double v;
    if (s < end && unsigned(*s - '0') < 10 && !(end - s >= 2 && s[0] == '0' && (s[1] | 0x20) == 'x')) {
        if (const char* const stop = ScanExactDecimal(s, end, v)) {
            value = negative ? -v : v;
            p = stop;
            return true;
        }
    }
    return ScanAnyNumber(p, end, value);
}

bool ScanInteger(std::string_view text, int& value)
{
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end && IsSpace(*p))
        ++p;
    if (p < end && *p == '+' && end - p > 1 && p[1] != '-')
        ++p;
    int v = 0;
    auto [ptr, ec] = std::from_chars(p, end, v);
    if (ec != std::errc())
        return false;
    value = v;
    return true;
}

bool ParseTimeValue(std::string_view text, double& seconds)
{
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end && (*p == ' ' || *p == '\t'))
        ++p;
    const char* const number = p;
    double value = 0.0;
    if (!ScanNumber(p, end, value))
        return false;
    const std::string_view token(number, std::size_t(p - number));
    while (p < end && (*p == ' ' || *p == '\t'))
        ++p;
    std::string_view unit(p, std::size_t(end - p));
    while (!unit.empty() && (unit.back() == ' ' || unit.back() == '\t'))
        unit.remove_suffix(1);

    int exponent = 0;
    if (unit == "ms")
        exponent = 3;
    else if (unit == "us")
        exponent = 6;
    else if (unit == "ns")
        exponent = 9;
    else if (unit == "ps")
        exponent = 12;
    else if (!unit.empty() && unit != "s")
        return false;

    if (exponent != 0) {
        // A plain decimal is scaled in its text, so "100 us" is exactly the double 1e-4.
        if (token.find_first_not_of("+-0123456789.") == std::string_view::npos) {
            std::string scaled(token.substr(token.front() == '+' ? 1 : 0));
            scaled += "e-" + std::to_string(exponent);
            std::from_chars(scaled.data(), scaled.data() + scaled.size(), value);
        } else {
            value /= std::pow(10.0, exponent);
        }
    }
    if (!std::isfinite(value))
        return false;
    seconds = value;
    return true;
}

namespace {

// An optional '-' and a number ScanExactDecimal reads; null when not so.
const char* ScanSignedDecimal(const char* p, const char* end, double& value)
{
    const bool negative = p < end && *p == '-';
    const char* const stop = ScanExactDecimal(p + negative, end, value);
    if (stop && negative)
        value = -value;
    return stop;
}

// A line as the writer makes it: "x y" or "x y +" / "x y -", each number an optional
// '-' and a decimal ScanExactDecimal reads; false (nothing set) for any other line.
// Where true, ScanNumber would read the same.
bool ParseWrittenLine(std::string_view line, bool withSlope, double& x, double& y, bool& slope)
{
    const char* const end = line.data() + line.size();
    double a, b;
    const char* p = ScanSignedDecimal(line.data(), end, a);
    if (!p || p == end || *p != ' ')
        return false;
    p = ScanSignedDecimal(p + 1, end, b);
    if (!p)
        return false;
    if (withSlope) {
        if (end - p != 2 || p[0] != ' ' || (p[1] != '+' && p[1] != '-'))
            return false;
        slope = p[1] == '+';
    } else if (p != end) {
        return false;
    } else {
        slope = false;
    }
    x = a;
    y = b;
    return true;
}

} // namespace

bool ParseSampleLine(std::string_view line, bool withSlope, double& x, double& y, bool& slope)
{
    if (ParseWrittenLine(line, withSlope, x, y, slope))
        return true;
    const char* p = line.data();
    const char* const end = p + line.size();
    if (!ScanNumber(p, end, x) || !ScanNumber(p, end, y))
        return false;
    slope = false;
    while (p < end && IsSpace(*p))
        ++p;
    if (withSlope) {
        if (p == end)
            return false;
        slope = *p++ == '+';
        while (p < end && IsSpace(*p))
            ++p;
    }
    return p == end;
}
