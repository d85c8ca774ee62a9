/*
 * Stacks a fixed band with the "View code" button above the help widget, which takes the remaining
 * height. A click only runs the callback given by the owner; the pane itself switches nothing.
 */
#include "utils/help_view.h"

#include "utils/color_box.h"
#include "utils/material_button.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

HelpView::HelpView(QWidget *help, std::function<void()> onViewCode, QWidget *parent)
    : QWidget(parent)
    , m_help(help ? help : new QWidget)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Top band: the button sits 5 px from the top and right edges, with 4 px of padding.
    auto *band = new QWidget(this);
    band->setFixedHeight(kBandHeight);
    auto *bandLayout = new QHBoxLayout(band);
    bandLayout->setContentsMargins(0, 9, 9, 0);
    bandLayout->addStretch(1);
    m_viewCode = new MaterialButton(MaterialButton::Variant::outlined, tr("View code"), {}, band);
    bandLayout->addWidget(m_viewCode, 0, Qt::AlignTop);
    // The connection holds its own copy of the callback. Calling an empty std::function would
    // throw, hence the test.
    connect(m_viewCode, &QAbstractButton::clicked, this, [onViewCode] {
        if (onViewCode)
            onViewCode();
    });
    layout->addWidget(band);

    auto *box = new ColorBox(OvColorRole::surface, this);
    auto *boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    boxLayout->addWidget(m_help);
    layout->addWidget(box, 1);
}
