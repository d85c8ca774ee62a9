#pragma once
// A column of bullet points, left-aligned with 8 px of padding at the left.
//
//   new OvBulletList({.items = {"ItemsView", "DataTable", "TreeView (Pro)"}}, parent);
//
// Each row is "•" (empty for an empty entry), an 8-px gap and the entry as wrapping OvBodyMedium
// filling the rest of the width; the parts align at their tops.

#include "ov_data_table_export.h"

#include <QStringList>
#include <QWidget>

struct OvBulletListArgs
{
    QStringList items = {};
};

class OV_DATA_TABLE_EXPORT OvBulletList : public QWidget
{
    Q_OBJECT
public:
    using Args = OvBulletListArgs;

    explicit OvBulletList(const OvBulletListArgs &args = {}, QWidget *parent = nullptr);

    const Args &args() const { return m_args; }

    // One bullet row as described above, owned by `parent`. OvFormatedText uses it for "- ".
    static QWidget *buildRow(const QString &text, QWidget *parent);

private:
    Args m_args;
};
