#pragma once
// Text pieces of the measurement data files: time values, input names, sample lines,
// written and read. Reading is independent of the process locale.

#include <cstddef>
#include <string>
#include <string_view>

// "%.9g %s": the value scaled by powers of 1000 into [1, 1000) with "ps", "ns", "us",
// "ms" or "s"; 0 is "0 s". Magnitudes of 1000 s and more stay in seconds, those below
// 1 ps in picoseconds; a value that is not finite is written in seconds.
std::string FormatTimeValue(double seconds);

// Channel names of the header: 1 "A", 2 "B", 3 "C", 4 "E", 5 "D", 6 "F", 7 "G";
// 0 and any other number give an empty name.
std::string_view InputName(int channel);

// Room for one sample line of any kind.
constexpr std::size_t kMaxSampleLine = 64;

// Writes "%.16lg %.16lg\n" (withSlope false) or "%.16lg %.16lg %c\n" with '+' for a
// set slope, '-' otherwise, into out (kMaxSampleLine bytes); returns the length.
std::size_t FormatSampleLine(char* out, double x, double y, bool withSlope, bool slope);

// Reads a number as "%lf" does: white space, an optional sign, then a decimal or
// hexadecimal number, "inf" or "nan" (a value out of range gives infinity or zero).
// Advances p past the number; false (p unchanged) when there is none.
bool ScanNumber(const char*& p, const char* end, double& value);

// "%ld" into an int: white space, an optional sign, digits; what follows is ignored.
// False when there is no number or it does not fit.
bool ScanInteger(std::string_view text, int& value);

// A time value: a number, optional blanks or tabs, then one of the units "ps", "ns",
// "us", "ms", "s" (scaled to seconds), or a bare number (seconds). Anything else, or
// a value that is not finite, is unreadable: false.
bool ParseTimeValue(std::string_view text, double& seconds);

// A sample line as "%lf %lf" reads it (withSlope false), or "%lf %lf %c" with the
// slope set when the character is '+'. False when not all items are there or anything
// but blanks follows them: a line cut short or run together is no sample.
bool ParseSampleLine(std::string_view line, bool withSlope, double& x, double& y, bool& slope);
