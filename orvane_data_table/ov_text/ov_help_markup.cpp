/*
 * Turns help markup into display blocks, one per line, by matching the start of each line against
 * a small marker table. For example, "# A\n\n- b" gives a large title "A", a 15-pixel gap and a
 * bullet "b".
 */
#include "ov_text/ov_help_markup.h"

#include "ov_theme/ov_type_scale.h"

namespace {

struct Marker
{
    QStringView prefix; // at the very start of the line, with its one blank
    OvHelpBlock block; // what the rest of the line becomes
};

// Uses the same padding above and below; the weight comes from the type scale.
OvHelpBlock title(OvHelpBlockKind kind, OvTextStyle style, double padding)
{
    return {.kind = kind,
        .style = style,
        .fontWeight = OvTypeScale::weight(style),
        .paddingTop = padding,
        .paddingBottom = padding};
}

OvHelpBlock blockForLine(QStringView line)
{
    if (line.isEmpty())
        return {.kind = OvHelpBlockKind::gap, .gapHeight = 15};
    // "# " is no prefix of "## ": the order only matters for the reader.
    static const Marker markers[] = {
        {u"# ", title(OvHelpBlockKind::titleLarge, OvTextStyle::titleLarge, 0)},
        {u"## ", title(OvHelpBlockKind::titleMedium, OvTextStyle::titleMedium, 8)},
        {u"### ", title(OvHelpBlockKind::titleSmall, OvTextStyle::titleSmall, 8)},
        {u"* ", {.kind = OvHelpBlockKind::boldLine, .fontWeight = 700, .overflow = OvTextOverflow::ellipsis}},
        {u"- ", {.kind = OvHelpBlockKind::bullet}},
    };
    for (const Marker &marker : markers) {
        // The blank is part of the match, so "#Usage" or an indented "- x" falls through to body
        // text with its characters kept.
        if (line.startsWith(marker.prefix)) {
            // Works on a copy, as the table is shared by all calls.
            OvHelpBlock block = marker.block;
            block.text = line.sliced(marker.prefix.size()).toString();
            return block;
        }
    }
    return {.kind = OvHelpBlockKind::body, .text = line.toString()};
}

} // namespace

QList<OvHelpBlock> ovParseHelpMarkup(QStringView markup)
{
    if (markup.startsWith(u"\r\n"))
        markup = markup.mid(2);
    QList<OvHelpBlock> blocks;
    // Empty parts are kept, so a trailing newline adds a final gap and empty markup gives a single
    // gap.
    for (QStringView line : markup.split(u'\n'))
        blocks << blockForLine(line);
    return blocks;
}
