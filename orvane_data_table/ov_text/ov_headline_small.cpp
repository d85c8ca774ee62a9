/*
 * Maps headline parameters to a headlineSmall style for OvStyledText, at construction and on
 * setParams.
 */
#include "ov_text/ov_headline_small.h"

OvHeadlineSmall::OvHeadlineSmall(const OvHeadlineSmallParams &params, QWidget *parent)
    : OvStyledText(params.text, styleOf(params), parent)
    , m_params(params)
{
}

void OvHeadlineSmall::setParams(const Params &params)
{
    m_params = params;
    setTextAndStyle(params.text, styleOf(params));
}

// The single place where parameters become a style, so construction and later updates cannot
// differ.
OvStyledText::Style OvHeadlineSmall::styleOf(const Params &params)
{
    return {.textStyle = OvTextStyle::headlineSmall,
        .fontWeight = params.fontWeight,
        .color = params.color,
        .overflow = params.overflow,
        .paddingTop = params.paddingTop,
        .paddingBottom = params.paddingBottom};
}
