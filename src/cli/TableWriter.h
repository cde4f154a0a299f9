#pragma once
// The output of the commands that print tables, in the format asked for with --format:
// "table" (tab-separated, each table under an optional "# title" line, then a blank
// line), "csv" (one header row per table, fields quoted as CSV needs, tables apart by a
// blank line) or "json" (one object per run: each table an array of row objects under
// its key, next to the single fields). Table and CSV are written as they come, the JSON
// document by Finish().

#include <optional>
#include <string>
#include <vector>

#include "cli/CommandLine.h"

enum class OutputFormat { Table, Csv, Json };

// --format table|csv|json on a command's line; OutputFormatOf throws UsageError for
// another value.
void DeclareOutputFormat(CommandLine& line);
OutputFormat OutputFormatOf(const CommandLine& line);

// One value: a text, or a number (its shortest round-trip text; JSON null when not finite).
struct TableCell {
    TableCell(std::string text) : text(std::move(text)) {}
    TableCell(const char* text) : text(text) {}
    TableCell(double number);
    std::string text;
    std::optional<double> number;
};

class TableWriter {
public:
    explicit TableWriter(OutputFormat format) : format_(format) {}
    OutputFormat Format() const { return format_; }

    // A table of these columns under key (JSON) and title (the table format; none when
    // empty). A column's JSON name is its header unless jsonNames gives one.
    void BeginTable(const std::string& key, const std::string& title, std::vector<std::string> headers,
                    std::vector<std::string> jsonNames = {});
    void AddRow(const std::vector<TableCell>& cells);
    // Closes the table: the blank line after it in the table format when blankLine.
    void EndTable(bool blankLine = true);

    // A single field of the JSON object.
    void AddField(const std::string& key, const TableCell& value);
    void AddField(const std::string& key, bool value);

    // Writes the JSON document on standard output (nothing for the other formats).
    void Finish();

private:
    void Write(const std::string& text) const;
    void AddMember(const std::string& key, const std::string& json);

    OutputFormat format_;
    std::vector<std::string> jsonNames_;
    std::string json_;        // the members written so far
    std::string rows_;        // the current table's rows (JSON)
    std::string tableKey_;
    bool tablesWritten_ = false;
};

// A text as a JSON string literal: quotes, backslash and control characters escaped; a
// byte that is no part of valid UTF-8 is taken as Latin-1.
std::string JsonString(const std::string& text);
// A text as one CSV field: quoted when it holds a comma, a quote or a line break.
std::string CsvField(const std::string& text);
