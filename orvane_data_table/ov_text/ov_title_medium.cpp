/*
 * Maps a parameter record to the titleMedium style, passing colour, overflow and both paddings
 * through and fixing only the type style and its weight. Construction and setParams() share
 * styleOf(), so both give the same look.
 */
#include "ov_text/ov_title_medium.h"

OvTitleMedium::OvTitleMedium(const OvTitleMediumParams &params, QWidget *parent)
    : OvStyledText(params.text, styleOf(params), parent)
    , m_params(params)
{
}

void OvTitleMedium::setParams(const Params &params)
{
    m_params = params;
    setTextAndStyle(params.text, styleOf(params));
}

OvStyledText::Style OvTitleMedium::styleOf(const Params &params)
{
    return {.textStyle = OvTextStyle::titleMedium,
        .fontWeight = OvTypeScale::weight(OvTextStyle::titleMedium),
        .color = params.color,
        .overflow = params.overflow,
        .paddingTop = params.paddingTop,
        .paddingBottom = params.paddingBottom};
}
