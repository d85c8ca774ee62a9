#pragma once
// A small title (titleSmall: 14 px, weight 500) in the scheme's onSurface, with 8 px above and
// 8 px below.
//
//   new OvTitleSmall({.text = "Options", .overflow = OvTextOverflow::visible}, parent);

#include "ov_data_table_export.h"
#include "ov_text/ov_styled_text.h"

struct OvTitleSmallParams
{
    QString text = {};
    OvTextOverflow overflow = OvTextOverflow::ellipsis;
};

class OV_DATA_TABLE_EXPORT OvTitleSmall : public OvStyledText
{
    Q_OBJECT
public:
    using Params = OvTitleSmallParams;

    explicit OvTitleSmall(const OvTitleSmallParams &params = {}, QWidget *parent = nullptr);

    const Params &params() const { return m_params; }
    void setParams(const Params &params);

private:
    static Style styleOf(const Params &params);
    Params m_params;
};
