#pragma once
// What a sample shows while its data is made off the UI thread: a line of text and a
// determinate progress bar, centred.
//
//   auto *pane = new ProgressPane("Generating 1,000,000 rows", parent);
//   connect(task, &BackgroundTask::progressed, pane, &ProgressPane::setFraction);

#include <QWidget>

class QLabel;
class QProgressBar;

class ProgressPane : public QWidget
{
    Q_OBJECT
public:
    explicit ProgressPane(const QString &text, QWidget *parent = nullptr);

    static constexpr int kSteps = 1000;

    QProgressBar *progressBar() const { return m_bar; }
    // 0 to 1; the bar shows it in kSteps steps.
    void setFraction(double fraction);

private:
    QLabel *m_label = nullptr;
    QProgressBar *m_bar = nullptr;
};
