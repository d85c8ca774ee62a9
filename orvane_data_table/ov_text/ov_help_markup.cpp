#include "ov_text/ov_help_markup.h"

#include "ov_theme/ov_type_scale.h"

namespace {

OvHelpBlock blockForLine(QStringView line)
{
    if (line.isEmpty())
        return {.kind = OvHelpBlockKind::gap, .gapHeight = 15};
    if (line.startsWith(u"# "))
        return {.kind = OvHelpBlockKind::titleLarge,
            .text = line.mid(2).toString(),
            .style = OvTextStyle::titleLarge,
            .fontWeight = OvTypeScale::weight(OvTextStyle::titleLarge)};
    if (line.startsWith(u"## "))
        return {.kind = OvHelpBlockKind::titleMedium,
            .text = line.mid(3).toString(),
            .style = OvTextStyle::titleMedium,
            .fontWeight = OvTypeScale::weight(OvTextStyle::titleMedium),
            .paddingTop = 8,
            .paddingBottom = 8};
    if (line.startsWith(u"### "))
        return {.kind = OvHelpBlockKind::titleSmall,
            .text = line.mid(4).toString(),
            .style = OvTextStyle::titleSmall,
            .fontWeight = OvTypeScale::weight(OvTextStyle::titleSmall),
            .paddingTop = 8,
            .paddingBottom = 8};
    if (line.startsWith(u"* "))
        return {.kind = OvHelpBlockKind::boldLine,
            .text = line.mid(2).toString(),
            .fontWeight = 700,
            .overflow = OvTextOverflow::ellipsis};
    if (line.startsWith(u"- "))
        return {.kind = OvHelpBlockKind::bullet, .text = line.mid(2).toString()};
    return {.kind = OvHelpBlockKind::body, .text = line.toString()};
}

} // namespace

QList<OvHelpBlock> ovParseHelpMarkup(QStringView markup)
{
    if (markup.startsWith(u"\r\n"))
        markup = markup.mid(2);
    QList<OvHelpBlock> blocks;
    for (QStringView line : markup.split(u'\n'))
        blocks << blockForLine(line);
    return blocks;
}
