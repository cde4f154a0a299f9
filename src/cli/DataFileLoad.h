#pragma once
// Reads a measurement data file into the program's DataSet as the Open command does,
// running the event loop until the reader thread has finished. A file that cannot be
// read was reported by its box, and so is what the load found wrong with a file it
// read (a last line without its line end, lines that are no samples). An empty path
// throws UsageError.

#include <string>

class ConsoleSession;

bool LoadDataFile(ConsoleSession& session, const std::string& path);
