#pragma once
// The frame of every sample page: an app bar (back, header, "Brightness:" and the brightness
// control) and a horizontal split with the live sample at the left and a side pane at the
// right that shows either the help (HelpView) or the source listing (CodeView).
//
//   auto *frame = new ExampleView("Filter", SampleFilterHelp::getCode(),
//                                 SampleFilterHelp::buildHelp(), sampleWidget, page);
//
// The side pane is shown when the body is wider than 1000 px; narrower bodies give the whole
// width to the sample (the divider stays at the right edge over an empty 5-px box). Once the
// user switched between help and code the pane stays shown at any width. The split starts at
// 0.7 / 0.3; when the user drags the divider the new weights are kept and reused after
// resizes and theme changes for as long as the page lives.

#include <QList>
#include <QWidget>

#include <optional>

class AppBar;
class BrightnessControl;
class CodeView;
class HelpView;
class QSplitter;
class QStackedLayout;

class ExampleView : public QWidget
{
    Q_OBJECT
public:
    // Takes ownership of `help` and `child` (either may be nullptr: an empty box stands in).
    ExampleView(
        const QString &header, const QString &code, QWidget *help, QWidget *child, QWidget *parent = nullptr);
    ~ExampleView() override;

    static constexpr int kSidePaneMinBodyWidth = 1000; // the pane shows above this width
    static constexpr int kHandleWidth = 6;
    static constexpr int kCollapsedPaneWidth = 5;

    QString header() const { return m_header; }
    QString code() const { return m_code; }
    QWidget *child() const { return m_child; }
    AppBar *appBar() const { return m_appBar; }
    BrightnessControl *brightnessControl() const { return m_brightness; }
    QSplitter *splitter() const { return m_splitter; }
    QWidget *body() const { return m_body; }

    // unset: decided by the width; true once the user switched between help and code.
    std::optional<bool> showSidePane() const { return m_showSidePane; }
    bool showCode() const { return m_showCode; }
    QList<double> weights() const { return m_weights; }
    bool isSidePaneShown() const { return m_sidePaneShown; }

    HelpView *helpView() const { return m_helpView; }
    // The code pane; nullptr until the code was first shown. It is rebuilt each time it is
    // shown again.
    CodeView *codeView() const { return m_codeView; }

    // What the pane buttons do: show the listing or the help, and keep the pane shown.
    void viewCode();
    void viewHelp();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void layoutSplit();
    // Tab goes as the frame reads: the app bar, then the sample, then the pane at the right.
    void orderTabChain();
    void storeWeights();

    QString m_header;
    QString m_code;
    QWidget *m_child = nullptr;
    AppBar *m_appBar = nullptr;
    BrightnessControl *m_brightness = nullptr;
    QWidget *m_body = nullptr;
    QSplitter *m_splitter = nullptr;
    QWidget *m_rightPane = nullptr;
    QStackedLayout *m_rightStack = nullptr;
    QWidget *m_sidePane = nullptr;
    QStackedLayout *m_sideStack = nullptr;
    QWidget *m_collapsedBox = nullptr;
    HelpView *m_helpView = nullptr;
    CodeView *m_codeView = nullptr;

    std::optional<bool> m_showSidePane;
    bool m_showCode = false;
    QList<double> m_weights{0.7, 0.3};
    bool m_sidePaneShown = false;
};
