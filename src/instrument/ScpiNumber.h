#pragma once
// Numbers in program messages: the shortest decimal text that reads back as the same
// double ("2e-08", "3e-07", "1.23456789", "100"), a form every SCPI numeric parameter
// accepts. Times and levels keep all their digits, however small or fine they are.

#include <string>

std::string ScpiNumber(double value);
