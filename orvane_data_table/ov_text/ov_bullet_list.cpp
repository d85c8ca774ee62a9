/*
 * Stacks one bullet row per string, built once in the constructor.
 */
#include "ov_text/ov_bullet_list.h"

#include "ov_text/ov_body_medium.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

OvBulletList::OvBulletList(const OvBulletListArgs &args, QWidget *parent)
    : QWidget(parent)
    , m_args(args)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 0, 0, 0);
    outer->setSpacing(0);
    // Equal stretches above and below centre the rows in spare height: 30 extra pixels become 15
    // on each side.
    outer->addStretch(1);
    for (const QString &item : m_args.items)
        outer->addWidget(buildRow(item, this));
    outer->addStretch(1);
}

// The caller must still put the returned row into a layout; `parent` only owns it.
QWidget *OvBulletList::buildRow(const QString &text, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The bullet is in the ambient body style; an empty entry gets no bullet but keeps the gap.
    auto *bullet = new OvBodyMedium(
        {.text = text.isEmpty() ? QString() : QStringLiteral("•"), .overflow = OvTextOverflow::visible}, row);
    bullet->setObjectName(QStringLiteral("bullet"));
    // Keeps the bullet at its own size, so spare width goes to the entry, which has stretch 1.
    bullet->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    layout->addWidget(bullet, 0, Qt::AlignTop);
    layout->addSpacing(8);
    auto *entry = new OvBodyMedium(
        {.text = text, .paddingBottom = 0, .overflow = OvTextOverflow::visible, .fontWeight = 400}, row);
    layout->addWidget(entry, 1, Qt::AlignTop);
    return row;
}
