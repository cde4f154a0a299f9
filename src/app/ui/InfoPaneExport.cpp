#include "app/ui/InfoPaneExport.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QStringList>
#include <QTableWidget>

#include "app/ui/CTabView.h"

namespace {

QString CsvField(const QString& text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString Row(const QStringList& cells, bool csv)
{
    if (!csv)
        return cells.join(QLatin1Char('\t'));
    QStringList fields;
    for (const QString& c : cells)
        fields << CsvField(c);
    return fields.join(QLatin1Char(','));
}

void AppendTable(QStringList& lines, const QString& title, const QTableWidget& table, bool csv)
{
    if (!lines.isEmpty())
        lines << QString();
    lines << Row({title.simplified()}, csv);
    QStringList header;
    bool named = false;
    for (int c = 0; c < table.columnCount(); ++c) {
        const QTableWidgetItem* item = table.horizontalHeaderItem(c);
        header << (item ? item->text() : QString());
        named = named || (item && !item->text().isEmpty());
    }
    if (named && !table.horizontalHeader()->isHidden())
        lines << Row(header, csv);
    for (int r = 0; r < table.rowCount(); ++r) {
        if (table.isRowHidden(r))
            continue;
        QStringList cells;
        bool any = false;
        for (int c = 0; c < table.columnCount(); ++c) {
            const QTableWidgetItem* item = table.item(r, c);
            cells << (item ? item->text().trimmed() : QString());
            any = any || !cells.back().isEmpty();
        }
        if (any)
            lines << Row(cells, csv);
    }
}

} // namespace

QString InfoTablesText(const CTabView& pane, bool csv)
{
    QStringList lines;
    AppendTable(lines, QStringLiteral("Cursors Readout"), *pane.ReadoutList(), csv);
    AppendTable(lines, pane.StatisticsTitle(), *pane.StatisticsList(), csv);
    if (pane.StabilityList()->rowCount() > 0)
        AppendTable(lines, pane.StabilityTitle(), *pane.StabilityList(), csv);
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

void CopyInfoTables(const CTabView& pane, bool csv)
{
    QGuiApplication::clipboard()->setText(InfoTablesText(pane, csv));
}
