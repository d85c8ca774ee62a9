#pragma once
// The help-text markup read by OvFormatedText, parsed into blocks without any widget.
//
//   const QList<OvHelpBlock> blocks = ovParseHelpMarkup(QStringLiteral("## Title\n\n- point"));
//   // -> titleMedium "Title" (8 px above and below), gap 15 px, bullet "point"
//
// A leading "\r\n" is dropped, then the text is split at every "\n" (other "\r" stay in their
// line; a final "\n" yields a last empty line). Each line is, by the first rule that matches:
//   ""        gap of 15 px           "# x"  titleLarge x, wraps
//   "## x"    titleMedium x, 8/8 px  "### x" titleSmall x, 8/8 px (x may be empty)
//   "* x"     body x, weight 700, one line with ellipsis
//   "- x"     bullet row with body x, wraps
//   else      the whole line as body text, wraps (also blanks-only lines and "#x", " # x")
// Markers count only at the very start and include their one blank; there is no inline markup.

#include "ov_data_table_export.h"
#include "ov_text/ov_styled_text.h"

#include <QList>
#include <QString>
#include <QStringView>

// What a line of help markup is, by its marker (the table at the top of this header).
enum class OvHelpBlockKind { gap, titleLarge, titleMedium, titleSmall, boldLine, bullet, body };

// One line of help markup as parsed: what OvFormatedText builds its widget from.
struct OvHelpBlock
{
    OvHelpBlockKind kind = OvHelpBlockKind::body; // which marker the line had (none: body)
    QString text = {}; // the line without its marker
    OvTextStyle style = OvTextStyle::bodyMedium; // type-scale style of the text
    int fontWeight = 400; // 100..900: the style's own weight, 700 for a bold line
    OvTextOverflow overflow = OvTextOverflow::visible; // visible (wraps), ellipsis for a bold line
    double paddingTop = 0; // pixels above the text (titleMedium, titleSmall: 8)
    double paddingBottom = 0; // pixels below the text (titleMedium, titleSmall: 8)
    double gapHeight = 0; // gap blocks only

    // Field by field; tests compare parsed blocks with it.
    bool operator==(const OvHelpBlock &) const = default;
};

// One block per line of `markup`, in line order. Never fails: any text (empty, lone surrogates,
// control characters) yields blocks.
OV_DATA_TABLE_EXPORT QList<OvHelpBlock> ovParseHelpMarkup(QStringView markup);
