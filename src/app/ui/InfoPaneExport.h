#pragma once
// The information pane's tables (the cursor readout, the statistics and, when it has
// rows, the stability table) for other programs: each table's title, its header row when
// it has one, then its rows as shown, as tab-separated text or as CSV (tables apart by a
// blank line). Empty rows are left out.

#include <QString>

class CTabView;

QString InfoTablesText(const CTabView& pane, bool csv);
void CopyInfoTables(const CTabView& pane, bool csv);
