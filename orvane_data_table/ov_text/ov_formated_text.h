#pragma once
// Renders a help text written in the help markup (see ov_help_markup.h) as a left-aligned
// column with 8 px of padding at the left, vertically centred in any extra height.
//
//   auto *help = new OvFormatedText({.text = "## Usage\n\n- drag a row\n- drop it"}, parent);
//   scrollArea->setWidget(help);     // wrapping blocks report their height for a width
//
// Every block is one child widget, in line order (see blockWidgets()).

#include "ov_data_table_export.h"
#include "ov_text/ov_help_markup.h"

#include <QWidget>

class QVBoxLayout;

// The parameters of OvFormatedText.
struct OvFormatedTextArgs
{
    QString text = {}; // help markup (ov_help_markup.h); any text is valid
};

// A help text in the help markup, one child widget per block (see the top of this header).
class OV_DATA_TABLE_EXPORT OvFormatedText : public QWidget
{
    Q_OBJECT
public:
    // See OvFormatedTextArgs.
    using Args = OvFormatedTextArgs;

    // Builds the blocks of args.text at once.
    explicit OvFormatedText(const OvFormatedTextArgs &args = {}, QWidget *parent = nullptr);

    // The markup as given, before parsing.
    QString text() const { return m_text; }
    // Parses `text` and builds its blocks anew: the old block widgets are deleted, so
    // pointers from blockWidgets() do not survive the call.
    void setText(const QString &text);

    // ovParseHelpMarkup(text()): one block per line.
    const QList<OvHelpBlock> &blocks() const { return m_blocks; }
    // The widget built for each block, same order as blocks().
    const QList<QWidget *> &blockWidgets() const { return m_blockWidgets; }

private:
    QWidget *buildBlock(const OvHelpBlock &block);

    QString m_text;
    QList<OvHelpBlock> m_blocks;
    QList<QWidget *> m_blockWidgets;
    QVBoxLayout *m_column = nullptr;
};
