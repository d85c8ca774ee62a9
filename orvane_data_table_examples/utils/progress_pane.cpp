/*
 * Centres a label and a progress bar between two equal stretches and maps a fraction onto the
 * bar's integer range.
 */
#include "utils/progress_pane.h"

#include "ov_theme/ov_type_scale.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

ProgressPane::ProgressPane(const QString &text, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->addStretch(1);
    m_label = new QLabel(text, this);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setFont(OvTypeScale::font(OvTextStyle::bodyMedium));
    layout->addWidget(m_label);
    m_bar = new QProgressBar(this);
    m_bar->setRange(0, kSteps);
    m_bar->setValue(0);
    m_bar->setTextVisible(true);
    m_bar->setMaximumWidth(480);
    // The bar is a widget apart from the label, so it carries the text itself for assistive
    // technology.
    m_bar->setAccessibleName(text);
    layout->addWidget(m_bar, 0, Qt::AlignHCenter);
    layout->addStretch(1);
}

void ProgressPane::setFraction(double fraction)
{
    // The finite test comes first because std::clamp passes NaN through. NaN and infinities show
    // as 0, and 0.4567 becomes 457 of 1000.
    const double clamped = std::clamp(std::isfinite(fraction) ? fraction : 0.0, 0.0, 1.0);
    m_bar->setValue(int(std::lround(clamped * kSteps)));
}
