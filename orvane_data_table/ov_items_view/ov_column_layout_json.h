#pragma once
// The column-layout JSON of an items view: order, widths and hidden columns as a text an
// application can keep and apply again.
//
//   QString saved = view->getColumnLayoutJson();
//   // [{"id":"pos","columnWidth":80.0},{"id":"text","columnWidth":250.0,"hidden":true}]
//   OvColumnLayoutResult r = view->setColumnLayoutFromJson(saved);
//   if (!r) qWarning() << r.error;      // e.g. element 2: "columnWidth" is not a number
//
// Writer: compact, one object per column left to right with "id" and "columnWidth", then
// "pinned" ("left" or "right") only for a pinned column and "hidden": true only for a hidden
// one (its width is the one it shows with again), so a layout without pins or hidden columns
// is written as it always was.
// Ids escape, besides quote and backslash, every unit a reader may drop or refuse raw (C0
// controls, U+FEFF, U+2028, U+2029, lone surrogates), so any id reads back unchanged and the
// text survives UTF-8. Widths as the shortest decimal that reads back to the same double,
// ".0" on whole numbers; zero of either sign as 0.0, so a second save gives the same text.
// JSON has no NaN or infinity: a non-finite width is written as 100.0, the width a view
// gives a column without one; a width above kOvMaxColumnWidth is written as that bound.
// Negative widths are written as they are (a view with two or more columns resets them to
// 100 at its next build).
//
// Reader: the whole text is checked before anything changes. It must be a JSON array whose
// elements are objects with a string "id" and a finite number "columnWidth" no larger than
// kOvMaxColumnWidth (whole numbers are fine), an optional "pinned" of "left", "right" or
// "none", and an optional boolean "hidden" (other members are ignored). Any violation refuses
// the text, leaves the layout as it was, and names the first offending element by its index in
// the array, from 0. Raw control characters inside strings are tolerated.
// Accepted: the named columns come first in the order of the array with their widths and pins
// (none where "pinned" is missing), hidden where "hidden" says true and shown where it is false
// or missing (the select and reorder columns follow the settings and ignore it); unknown ids
// and repeated ids are skipped; columns the text does not name follow in their previous order
// with their widths, pins and hidden state; then the pinned columns go to their groups
// (left-pinned first, right-pinned last, each group in the order above); the column offset
// cache is emptied. A text that would leave no data column shown is refused as a whole ("the
// layout hides every column"): one always stays shown.

#include "ov_data_table_export.h"
#include "ov_items_view/ov_items_view_types.h"

#include <QString>

#include <optional>
#include <vector>

// One element of a layout text, as read and checked by ovParseColumnLayoutJson().
struct OvColumnLayoutEntry
{
    QString id{}; // the column's id, exactly; an unknown id is skipped when applied
    double columnWidth = 0; // logical pixels: finite, at most kOvMaxColumnWidth once parsed
    OvColumnPin pinned = OvColumnPin::none; // none where "pinned" is missing
    bool hidden = false; // "hidden": true; a missing member means shown
};

// The validated entries of a layout text, or nullopt with `error` set.
OV_DATA_TABLE_EXPORT std::optional<std::vector<OvColumnLayoutEntry>> ovParseColumnLayoutJson(
    const QString &json, QString *error);

// "…" with JSON escapes (quote, backslash, control characters, U+FEFF, U+2028, U+2029, lone
// surrogates).
OV_DATA_TABLE_EXPORT QString ovJsonQuote(const QString &text);
// A width as the layout writes it (see above).
OV_DATA_TABLE_EXPORT QString ovLayoutWidthText(double width);
