#pragma once
// Internal to the items view, not part of the API.
//
// Copying rows for a spreadsheet: the rows as tab-separated text and as an HTML table, both
// with a header line of the column captions. Columns are the visible ones that show data (the
// select and reorder columns and hidden columns are left out), in their current order; each cell gives the
// text form of what it shows (OvItemsViewCore::cellText).

#include <QString>

#include <vector>

class OvItemsViewCore;
class QMimeData;

// One field of tab-separated text as spreadsheets read it: a text holding a tab, a line
// break or a double quote is put in double quotes, with its quotes doubled.
QString ovTsvField(const QString &text);

// The displayed rows that are selected, in display order; O(displayed rows).
std::vector<int> ovSelectedDisplayRows(const OvItemsViewCore &state);

// "text/plain" (tab-separated, lines ended by "\n") and "text/html" (a table) for `rows`.
QString ovRowsAsTsv(const OvItemsViewCore &state, const std::vector<int> &rows);
QString ovRowsAsHtml(const OvItemsViewCore &state, const std::vector<int> &rows);
QMimeData *ovRowsMimeData(const OvItemsViewCore &state, const std::vector<int> &rows);

// Ctrl+C of the grid: puts the selected rows on the system clipboard, or the current row when
// nothing is selected (`currentRow` -1: nothing is copied). False when nothing was copied.
bool ovCopyRowsToClipboard(const OvItemsViewCore &state, int currentRow);
