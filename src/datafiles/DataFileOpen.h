#pragma once
// The Open command's logic, for the frame: the dialog's filters, the capture type of a
// chosen file, and opening it with every message of a failed open.
//
// Filters are numbered from 1 in dialog order: 1 all supported files, then 2 to 6 the
// five kinds (Free Running, Repetitive Sampling, Waveform, Timestamps, Totalize).
// Filter number 0 means "no dialog" (the command line, UM_OPEN_FILE, recent files).

#include <functional>
#include <string>
#include <vector>

class CaptureHost;
class DataFile;

// The texts of the Open dialog's filters in order, as shown.
std::vector<std::string> OpenDialogFilterTexts();

// The file patterns of a filter ({"*.ssd", "*.rsd", ...} for filter 1); empty for an
// unknown number. The texts hold the patterns separated by "; ", which a toolkit that
// splits patterns at blanks would not match: give it these instead.
std::vector<std::string> OpenDialogFilterPatterns(int filterNumber);

// The capture type to read the path as: the selected filter's for filters 2 to 6,
// whatever the extension; otherwise by the last four characters of the path, letter
// case ignored (".ssd" 1, ".rsd" 2, ".wad" 3, ".tsd" 6, ".tot" 7). 0 when neither.
int CaptureTypeForOpen(const std::string& path, int filterNumber);

// Opens a path as the Open command does. An empty path does nothing. An unknown
// extension shows "Invalid file extension.\nCan not read data.". Otherwise the host is
// set busy and the read started; a file that cannot be opened or is not a data file
// shows its message and clears busy. When starting the read throws a system error,
// "Error Code is %d" is shown with its code, clearAll is called (the frame's
// "Clear All") and busy cleared.
// True when the read runs: the frame waits for UM_FILE_LOADED and calls FinishOpen.
bool OpenDataFile(const std::string& path, int filterNumber, CaptureHost& host,
                  const std::function<void()>& clearAll, DataFile& file);

// On UM_FILE_LOADED: finishes the read, shows "Invalid file format or version.\nCan not
// read data." when nothing was read, else the load's warning if it has one; clears
// busy. True when data was loaded (the frame then sets its title with the file and adds
// the path to the recent-file list).
bool FinishOpen(CaptureHost& host, DataFile& file);

// What the last read found wrong with a file it read: a last line without its line
// end, lines skipped as no samples; empty when nothing.
std::string LoadWarningText(const DataFile& file);

// The messages of a failed open.
constexpr const char* kInvalidExtensionText = "Invalid file extension.\nCan not read data.";
constexpr const char* kInvalidFormatText = "Invalid file format or version.\nCan not read data.";
constexpr const char* kCannotOpenText = "File openning error.\nCan not read data.";
constexpr const char* kCutLastLineText = "The last line has no line end: the file may be cut off.";
