/*
 * Maps headline parameters to a headlineLarge style for OvStyledText, at construction and on
 * setParams.
 */
#include "ov_text/ov_headline_large.h"

OvHeadlineLarge::OvHeadlineLarge(const OvHeadlineLargeParams &params, QWidget *parent)
    : OvStyledText(params.text, styleOf(params), parent)
    , m_params(params)
{
}

void OvHeadlineLarge::setParams(const Params &params)
{
    m_params = params;
    setTextAndStyle(params.text, styleOf(params));
}

// Used by both the constructor and setParams, so a new parameter needs mapping only here.
OvStyledText::Style OvHeadlineLarge::styleOf(const Params &params)
{
    return {.textStyle = OvTextStyle::headlineLarge,
        .fontWeight = params.fontWeight,
        .color = params.color,
        .overflow = params.overflow,
        .paddingTop = params.paddingTop,
        .paddingBottom = params.paddingBottom};
}
