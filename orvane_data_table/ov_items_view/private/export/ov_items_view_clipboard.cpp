/*
 * Turns displayed rows into clipboard data in two forms, tab-separated text and an HTML table. The
 * copy function picks the selected rows, or else the current one, and passes them to the mime
 * builder, which runs both formatters over the same row list. Each formatter collects the column
 * list itself from the const view state, so both forms hold the same columns in the same order.
 * Row numbers here are display positions, not source rows.
 */
#include "ov_items_view/private/export/ov_items_view_clipboard.h"

#include "ov_items_view/private/core/ov_items_view_core.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

std::vector<int> dataColumns(const OvItemsViewCore &state)
{
    std::vector<int> cols;
    for (int c = 0; c < state.columns.columnCount(); ++c) {
        const CdItemsViewColumnTypes type = state.columns.columnAt(c).columnType;
        if (type != CdItemsViewColumnTypes::select && type != CdItemsViewColumnTypes::reorder
            && !state.columns.isHidden(c))
            cols.push_back(c);
    }
    return cols;
}

// Line breaks inside a cell stay inside it as <br>; "\r\n" is one break, not two.
QString htmlCell(const QString &text)
{
    // Escaping comes first: done after the replacements, it would turn the inserted <br> tags into
    // visible text.
    QString escaped = text.toHtmlEscaped();
    escaped.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    escaped.replace(u'\n', QStringLiteral("<br>"));
    escaped.replace(u'\r', QStringLiteral("<br>"));
    return escaped;
}

} // namespace

QString ovTsvField(const QString &text)
{
    bool quote = false;
    for (QChar ch : text) {
        if (ch == u'\t' || ch == u'\n' || ch == u'\r' || ch == u'"') {
            quote = true;
            break;
        }
    }
    if (!quote)
        return text;
    QString quoted = text;
    // Inner quotes are doubled before the outer pair is added, so the outer ones stay single: a"b
    // becomes "a""b".
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

std::vector<int> ovSelectedDisplayRows(const OvItemsViewCore &state)
{
    std::vector<int> rows;
    // With no selection this avoids testing every displayed row.
    if (state.selection.count() == 0)
        return rows;
    const int n = state.pipeline.displayedCount();
    for (int r = 0; r < n; ++r) {
        if (state.selection.isRowSelected(r))
            rows.push_back(r);
    }
    return rows;
}

QString ovRowsAsTsv(const OvItemsViewCore &state, const std::vector<int> &rows)
{
    const std::vector<int> cols = dataColumns(state);
    QString out;
    // The header and the rows share this lambda, so captions get the same quoting and separators
    // as cells; `field` maps a column index to its text.
    auto line = [&](auto field) {
        for (std::size_t i = 0; i < cols.size(); ++i) {
            if (i)
                out += u'\t';
            out += ovTsvField(field(cols[i]));
        }
        out += u'\n';
    };
    line([&](int c) { return state.columns.columnAt(c).header; });
    for (int r : rows)
        line([&](int c) { return state.cellText(r, c); });
    return out;
}

QString ovRowsAsHtml(const OvItemsViewCore &state, const std::vector<int> &rows)
{
    const std::vector<int> cols = dataColumns(state);
    QString out = QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body><table>\n<tr>");
    for (int c : cols)
        out += QStringLiteral("<th>") + htmlCell(state.columns.columnAt(c).header) + QStringLiteral("</th>");
    out += QStringLiteral("</tr>\n");
    for (int r : rows) {
        out += QStringLiteral("<tr>");
        for (int c : cols)
            out += QStringLiteral("<td>") + htmlCell(state.cellText(r, c)) + QStringLiteral("</td>");
        out += QStringLiteral("</tr>\n");
    }
    out += QStringLiteral("</table></body></html>\n");
    return out;
}

QMimeData *ovRowsMimeData(const OvItemsViewCore &state, const std::vector<int> &rows)
{
    auto *data = new QMimeData;
    data->setText(ovRowsAsTsv(state, rows));
    data->setHtml(ovRowsAsHtml(state, rows));
    return data;
}

bool ovCopyRowsToClipboard(const OvItemsViewCore &state, int currentRow)
{
    std::vector<int> rows = ovSelectedDisplayRows(state);
    // The bounds check rejects -1 and an index past the displayed rows.
    if (rows.empty() && currentRow >= 0 && currentRow < state.pipeline.displayedCount())
        rows.push_back(currentRow);
    if (rows.empty())
        return false;
    // The clipboard takes ownership of the mime data, so it must not be deleted here.
    QGuiApplication::clipboard()->setMimeData(ovRowsMimeData(state, rows));
    return true;
}
