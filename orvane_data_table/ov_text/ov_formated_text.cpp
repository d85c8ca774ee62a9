/*
 * Parses help markup into blocks and shows each as a child widget in a vertical column. The
 * constructor only sets up the column and leaves the rest to setText, which discards the old
 * widgets and rebuilds everything from the new text.
 */
#include "ov_text/ov_formated_text.h"

#include "ov_text/ov_body_medium.h"
#include "ov_text/ov_bullet_list.h"
#include "ov_text/ov_title_large.h"
#include "ov_text/ov_title_medium.h"
#include "ov_text/ov_title_small.h"

#include <QVBoxLayout>

OvFormatedText::OvFormatedText(const OvFormatedTextArgs &args, QWidget *parent)
    : QWidget(parent)
{
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(8, 0, 0, 0);
    m_column->setSpacing(0);
    setText(args.text);
}

void OvFormatedText::setText(const QString &text)
{
    m_text = text;
    // Deleting a widget also takes it out of the layout, so the loop below finds only the two
    // stretches left to remove. Without that loop, stretches would pile up with each call.
    qDeleteAll(m_blockWidgets);
    m_blockWidgets.clear();
    while (QLayoutItem *item = m_column->takeAt(0))
        delete item;

    m_blocks = ovParseHelpMarkup(text);
    m_column->addStretch(1);
    for (const OvHelpBlock &block : m_blocks) {
        QWidget *widget = buildBlock(block);
        m_blockWidgets << widget;
        m_column->addWidget(widget);
    }
    m_column->addStretch(1);
}

QWidget *OvFormatedText::buildBlock(const OvHelpBlock &block)
{
    switch (block.kind) {
    case OvHelpBlockKind::gap: {
        auto *gap = new QWidget(this);
        // The height is cut to whole pixels; the parser's 15 stays 15.
        gap->setFixedHeight(int(block.gapHeight));
        gap->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        return gap;
    }
    case OvHelpBlockKind::titleLarge:
        return new OvTitleLarge({.text = block.text, .overflow = block.overflow}, this);
    case OvHelpBlockKind::titleMedium:
        return new OvTitleMedium({.text = block.text,
                                     .overflow = block.overflow,
                                     .paddingTop = block.paddingTop,
                                     .paddingBottom = block.paddingBottom},
            this);
    case OvHelpBlockKind::titleSmall:
        return new OvTitleSmall({.text = block.text, .overflow = block.overflow}, this);
    case OvHelpBlockKind::bullet:
        return OvBulletList::buildRow(block.text, this);
    // Both kinds use the body widget below; the block's own weight and overflow make the
    // difference, such as 700 for a bold line.
    case OvHelpBlockKind::boldLine:
    case OvHelpBlockKind::body:
        break;
    }
    return new OvBodyMedium({.text = block.text,
                                .paddingBottom = block.paddingBottom,
                                .overflow = block.overflow,
                                .fontWeight = block.fontWeight},
        this);
}
