#pragma once
// A headline (headlineLarge: 32 px, weight 400 by default).
//
//   new OvHeadlineLarge({.text = "Welcome", .paddingTop = 6, .paddingBottom = 6,
//                         .color = 0xFFFF9800, .fontWeight = 400,
//                         .overflow = OvTextOverflow::ellipsis}, parent);

#include "ov_data_table_export.h"
#include "ov_text/ov_styled_text.h"

struct OvHeadlineLargeParams
{
    QString text = {};
    double paddingTop = 0;
    double paddingBottom = 0;
    std::optional<QRgb> color = std::nullopt; // unset: the scheme's onSurface
    int fontWeight = 400; // 100..900
    OvTextOverflow overflow = OvTextOverflow::ellipsis;
};

class OV_DATA_TABLE_EXPORT OvHeadlineLarge : public OvStyledText
{
    Q_OBJECT
public:
    using Params = OvHeadlineLargeParams;

    explicit OvHeadlineLarge(const OvHeadlineLargeParams &params = {}, QWidget *parent = nullptr);

    const Params &params() const { return m_params; }
    void setParams(const Params &params);

private:
    static Style styleOf(const Params &params);
    Params m_params;
};
