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

// The parameters of OvBulletList.
struct OvBulletListArgs
{
    QStringList items = {}; // one row each, in order; empty: an empty widget
};

// A column of bullet rows (see the top of this header); the rows are made once, by the
// constructor.
class OV_DATA_TABLE_EXPORT OvBulletList : public QWidget
{
    Q_OBJECT
public:
    // See OvBulletListArgs.
    using Args = OvBulletListArgs;

    // Builds one row per item; extra height goes equally above and below the rows.
    explicit OvBulletList(const OvBulletListArgs &args = {}, QWidget *parent = nullptr);

    // As given to the constructor; there is no setter, make a new list for other items.
    const Args &args() const { return m_args; }

    // One bullet row as described above, owned by `parent`. OvFormatedText uses it for "- ".
    static QWidget *buildRow(const QString &text, QWidget *parent);

private:
    Args m_args;
};
