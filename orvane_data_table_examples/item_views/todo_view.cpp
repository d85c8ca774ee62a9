/*
 * Shows a fixed apology text inside the sample frame; the same centring helper builds both the
 * page's content and its empty help text.
 */
#include "item_views/todo_view.h"

#include "ov_text/ov_body_medium.h"
#include "utils/example_view.h"

#include <QVBoxLayout>

namespace {

// A text centred in its box, in the body style.
QWidget *centredText(const QString &text)
{
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    auto *label = new OvBodyMedium({.text = text, .overflow = OvTextOverflow::visible});
    label->setAlignment(Qt::AlignHCenter);
    // Equal stretches above and below share the spare height, which keeps the label in the
    // vertical middle.
    layout->addStretch(1);
    layout->addWidget(label);
    layout->addStretch(1);
    return box;
}

} // namespace

QWidget *ToDoViewHelp::buildHelp()
{
    return centredText(QString());
}

ToDoView::ToDoView(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_frame = new ExampleView(tr("ToDo"), ToDoViewHelp::getCode(), ToDoViewHelp::buildHelp(),
        centredText(tr("Sorry - sample not done yet - we work hard!!!")), this);
    layout->addWidget(m_frame);
}
