#pragma once
// The identification parser for "*IDN?" replies (strict) and data file header lines
// (lenient), and the brand and model tables it matches against.

#include "instrument/CounterIdentity.h"

// Strict: manufacturer, model, serial number and firmware split at "," and line feed;
// the brand must be found in the manufacturer and the model must be in the table.
// Lenient: the third field is the model (unknown models give RT-10), then serial number
// and firmware split at ","; the brand is always the first of the table.
// The reply is upper-cased first; leading blanks of the fields are removed.
// On failure out is left with what was recognised so far.
bool ParseIdentity(const char* reply, CounterIdentity& out, bool lenient);

// Display name of the first brand key found in the upper-cased text; null if none.
const char* FindBrand(const char* manufacturer);
// The model table entry equal to the name (case included): its family, model name and
// type tag into out; false when no entry matches.
bool FindModel(const char* modelName, CounterIdentity& out);
