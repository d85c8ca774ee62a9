/*
 * Reads listings from the embedded resources and wraps help markup in a scroll area.
 */
#include "utils/sample_help.h"

#include "ov_text/ov_formated_text.h"

#include <QFile>
#include <QScrollArea>
#include <QVBoxLayout>

QString sampleListing(const QString &relativePath)
{
    QFile file(QStringLiteral(":/listings/") + relativePath);
    // A path with nothing embedded fails here and yields an empty listing instead of an error.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

QWidget *buildSampleHelp(const QString &markup)
{
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // The content follows the viewport's width, which is what lets the horizontal scroll bar stay
    // off.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("sampleHelpContent"));
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(0);
    layout->addWidget(new OvFormatedText({.text = markup}, content));
    // The text starts at the top; the scroll area's spare height stays below it.
    layout->addStretch(1);
    // The scroll area takes ownership of the content, whose layout has to be set before this call
    // for it to show.
    scroll->setWidget(content);
    return scroll;
}
