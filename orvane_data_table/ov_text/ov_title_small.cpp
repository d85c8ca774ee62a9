/*
 * Maps a parameter record to the titleSmall style, where callers choose just text and overflow.
 * The base is built before m_params exists, so the constructor reads its argument instead.
 */
#include "ov_text/ov_title_small.h"

OvTitleSmall::OvTitleSmall(const OvTitleSmallParams &params, QWidget *parent)
    : OvStyledText(params.text, styleOf(params), parent)
    , m_params(params)
{
}

void OvTitleSmall::setParams(const Params &params)
{
    m_params = params;
    setTextAndStyle(params.text, styleOf(params));
}

OvStyledText::Style OvTitleSmall::styleOf(const Params &params)
{
    return {.textStyle = OvTextStyle::titleSmall,
        .fontWeight = OvTypeScale::weight(OvTextStyle::titleSmall),
        .color = std::nullopt,
        .overflow = params.overflow,
        .paddingTop = 8,
        .paddingBottom = 8};
}
