#pragma once
// A medium title (titleMedium: 16 px, weight 500).
//
//   new OvTitleMedium({.text = "Columns", .overflow = OvTextOverflow::visible,
//                      .paddingTop = 8, .paddingBottom = 8}, parent);

#include "ov_data_table_export.h"
#include "ov_text/ov_styled_text.h"

struct OvTitleMediumParams
{
    QString text = {};
    OvTextOverflow overflow = OvTextOverflow::ellipsis;
    std::optional<QRgb> color = std::nullopt; // unset: the scheme's onSurface
    double paddingTop = 0;
    double paddingBottom = 0;
};

class OV_DATA_TABLE_EXPORT OvTitleMedium : public OvStyledText
{
    Q_OBJECT
public:
    using Params = OvTitleMediumParams;

    explicit OvTitleMedium(const OvTitleMediumParams &params = {}, QWidget *parent = nullptr);

    const Params &params() const { return m_params; }
    void setParams(const Params &params);

private:
    static Style styleOf(const Params &params);
    Params m_params;
};
