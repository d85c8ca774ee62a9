#pragma once
// The help pane of the sample frame: the sample's help widget on the scheme's surface, 56 px
// below the top, with an outlined "View code" button in the top right corner.
//
//   auto *help = new HelpView(SampleFilterHelp::buildHelp(), [this] { showCode(); }, pane);

#include <QWidget>

#include <functional>

class QAbstractButton;

class HelpView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kBandHeight = 56;

    // Takes ownership of `help`; `onViewCode` may be empty.
    HelpView(QWidget *help, std::function<void()> onViewCode, QWidget *parent = nullptr);

    QWidget *help() const { return m_help; }
    QAbstractButton *viewCodeButton() const { return m_viewCode; }

private:
    QWidget *m_help;
    QAbstractButton *m_viewCode;
};
