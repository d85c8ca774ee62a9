/*
 * Maps body-text parameters to a bodyMedium style and passes it with the text to OvStyledText, at
 * construction and again on setParams.
 */
#include "ov_text/ov_body_medium.h"

OvBodyMedium::OvBodyMedium(const OvBodyMediumArgs &params, QWidget *parent)
    : OvStyledText(params.text, styleOf(params), parent)
    , m_params(params)
{
}

void OvBodyMedium::setParams(const Params &params)
{
    m_params = params;
    setTextAndStyle(params.text, styleOf(params));
}

// The top padding is fixed at 0; only the bottom one is configurable.
OvStyledText::Style OvBodyMedium::styleOf(const Params &params)
{
    return {.textStyle = OvTextStyle::bodyMedium,
        .fontWeight = params.fontWeight,
        .color = params.color,
        .overflow = params.overflow,
        .paddingTop = 0,
        .paddingBottom = params.paddingBottom};
}
