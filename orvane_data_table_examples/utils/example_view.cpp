/*
 * Builds a sample page around the live sample and keeps its split in step with the body width, the
 * choice of help or code and the dragged divider. Whatever changes the split ends in layoutSplit:
 * the constructor, a body resize caught by the event filter, a theme change, and viewCode or
 * viewHelp. It works from two pieces of state, the optional m_showSidePane and m_weights, which
 * storeWeights refreshes after a drag. The tab order is worked out anew on each show.
 */
#include "utils/example_view.h"

#include "main_app.h"
#include "ov_items_view/ov_undo_stack.h"
#include "ov_text/ov_body_medium.h"
#include "ov_theme/ov_theme.h"
#include "utils/app_bar.h"
#include "utils/brightness_control.h"
#include "utils/code_view.h"
#include "utils/color_box.h"
#include "utils/help_view.h"
#include "utils/router.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QShowEvent>
#include <QSplitter>
#include <QSplitterHandle>
#include <QStackedLayout>
#include <QToolButton>
#include <QUndoStack>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The divider: surfaceContainerHighest, 0xFF666666 while hovered or dragged, with a short
// grip in the theme's divider colour.
class SplitHandle : public QSplitterHandle
{
public:
    SplitHandle(Qt::Orientation orientation, QSplitter *parent)
        : QSplitterHandle(orientation, parent)
    {
        setAccessibleName(QCoreApplication::translate("ExampleView", "Divider between sample and side pane"));
        setAttribute(Qt::WA_Hover);
        // Colours are read while painting, so a repaint is all that a theme change needs.
        connect(OvTheme::instance(), &OvTheme::changed, this, [this] { update(); });
    }

    bool isHighlighted() const { return m_hovered || m_pressed; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(),
            isHighlighted() ? QColor(0xFF666666u) : OvTheme::color(OvColorRole::surfaceContainerHighest));
        if (!isHighlighted()) {
            painter.setRenderHint(QPainter::Antialiasing);
            // Centred, 2 by 24 px: in a handle 6 px wide and 600 px high it covers x 2 to 4 and y
            // 288 to 312.
            const QRectF grip(width() / 2.0 - 1, height() / 2.0 - 12, 2, 24);
            painter.setPen(Qt::NoPen);
            painter.setBrush(OvTheme::color(OvColorRole::outlineVariant));
            painter.drawRoundedRect(grip, 1, 1);
        }
    }
    // Tracks the two highlight flags and passes every event on to the base class, which does the
    // dragging. m_pressed keeps the highlight when the pointer leaves the handle in mid-drag.
    bool event(QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::HoverEnter:
            m_hovered = true;
            update();
            break;
        case QEvent::HoverLeave:
            m_hovered = false;
            update();
            break;
        case QEvent::MouseButtonPress:
            m_pressed = true;
            update();
            break;
        case QEvent::MouseButtonRelease:
            m_pressed = false;
            update();
            break;
        default:
            break;
        }
        return QSplitterHandle::event(event);
    }

private:
    bool m_hovered = false;
    bool m_pressed = false;
};

class Splitter : public QSplitter
{
public:
    using QSplitter::QSplitter;

protected:
    // QSplitter calls this itself when it takes in a widget, so the panes get a SplitHandle
    // without further setup.
    QSplitterHandle *createHandle() override { return new SplitHandle(orientation(), this); }
};

} // namespace

ExampleView::ExampleView(
    const QString &header, const QString &code, QWidget *help, QWidget *child, QWidget *parent)
    : QWidget(parent)
    , m_header(header)
    , m_code(code)
    , m_child(child ? child : new QWidget)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_appBar = new AppBar(header, AppBar::Leading::back, this);
    // What an application's Edit menu offers: the items views' undo stack (value edits, column
    // moves, resizes and fits). The names say what a click undoes or redoes.
    if (QUndoStack *undo = ovDefaultUndoStack()) {
        // Makes a text-only button driven by an action. The action is a child of the page, so it
        // and its connections end with the page.
        auto addStep = [this](const QString &text, bool enabled, auto trigger) {
            auto *action = new QAction(text, this);
            action->setEnabled(enabled);
            connect(action, &QAction::triggered, this, trigger);
            auto *button = new QToolButton;
            button->setDefaultAction(action);
            button->setToolButtonStyle(Qt::ToolButtonTextOnly);
            button->setAutoRaise(true);
            m_appBar->addAction(button, 4);
            return action;
        };
        QAction *undoAction = addStep(tr("Undo"), undo->canUndo(), [undo] { undo->undo(); });
        QAction *redoAction = addStep(tr("Redo"), undo->canRedo(), [undo] { undo->redo(); });
        connect(undo, &QUndoStack::canUndoChanged, undoAction, &QAction::setEnabled);
        connect(undo, &QUndoStack::canRedoChanged, redoAction, &QAction::setEnabled);
        connect(undo, &QUndoStack::undoTextChanged, undoAction, &QAction::setToolTip);
        connect(undo, &QUndoStack::redoTextChanged, redoAction, &QAction::setToolTip);
        // The signals connected above report changes only, so the texts already in the stack are
        // copied once here.
        undoAction->setToolTip(undo->undoText());
        redoAction->setToolTip(undo->redoText());
    }
    m_appBar->addAction(new OvBodyMedium({.text = tr("Brightness:")}), 16);
    m_brightness = new BrightnessControl;
    m_appBar->addAction(m_brightness);
    m_appBar->addSpacing(10);
    connect(m_appBar, &AppBar::leadingClicked, this, [this] {
        if (MainAppState *app = MainApp::find(this))
            app->router()->pop();
    });
    layout->addWidget(m_appBar);

    // The body has no layout: it places the splitter itself so that each resize can set the
    // pane sizes from the weights in the same step.
    m_body = new ColorBox(OvColorRole::surface, this);
    m_body->setObjectName(QStringLiteral("exampleBody"));
    m_body->installEventFilter(this);
    layout->addWidget(m_body, 1);

    m_splitter = new Splitter(Qt::Horizontal, m_body);
    m_splitter->setHandleWidth(kHandleWidth);
    m_splitter->setChildrenCollapsible(true);
    m_splitter->setOpaqueResize(true);
    m_splitter->addWidget(m_child);

    m_rightPane = new QWidget;
    // layoutSplit picks these pages by index: 0 is the side pane, 1 the collapsed holder. The
    // order of the two addWidget calls must stay.
    m_rightStack = new QStackedLayout(m_rightPane);
    m_sidePane = new ColorBox(OvColorRole::surfaceContainerLow);
    m_sideStack = new QStackedLayout(m_sidePane);
    m_helpView = new HelpView(help, [this] { viewCode(); });
    m_sideStack->addWidget(m_helpView);
    m_rightStack->addWidget(m_sidePane);
    auto *collapsedHolder = new QWidget;
    m_collapsedBox = new QWidget(collapsedHolder);
    m_collapsedBox->setFixedWidth(kCollapsedPaneWidth);
    auto *holderLayout = new QHBoxLayout(collapsedHolder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    holderLayout->addWidget(m_collapsedBox);
    holderLayout->addStretch(1);
    m_rightStack->addWidget(collapsedHolder);
    m_splitter->addWidget(m_rightPane);
    // Overrides setChildrenCollapsible for the sample, so a drag cannot squeeze it to nothing. The
    // right pane must stay collapsible because layoutSplit gives it size 0 when hidden. Both calls
    // need their widget to be in the splitter already.
    m_splitter->setCollapsible(0, false);
    m_splitter->setCollapsible(1, true);
    m_rightPane->setMinimumWidth(0);

    // setSizes does not emit splitterMoved, so layoutSplit cannot overwrite the stored weights.
    connect(m_splitter, &QSplitter::splitterMoved, this, [this] { storeWeights(); });
    connect(OvTheme::instance(), &OvTheme::changed, this, [this] { layoutSplit(); });
    // The body has no final width yet; its first resize runs this again.
    layoutSplit();
}

ExampleView::~ExampleView() = default;

void ExampleView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The sample's widgets are made before the frame (and an items view makes its grid when
    // first shown), so Qt's creation order would put them in front of the app bar.
    orderTabChain();
}

// Joins three walks of the focus chain into one list, skipping widgets already in it, and then
// relinks the chain in that order.
void ExampleView::orderTabChain()
{
    auto focusables = [this](QWidget *root) {
        QList<QWidget *> found;
        if (!root)
            return found;
        // The focus chain is a ring, so the walk is over when it comes back to root. Widgets of
        // other windows end it too, as setTabOrder needs both widgets in one window.
        for (QWidget *w = root->nextInFocusChain(); w && w != root && w->window() == window();
             w = w->nextInFocusChain()) {
            if (root->isAncestorOf(w) && w->focusPolicy() != Qt::NoFocus && !found.contains(w))
                found << w;
            if (found.size() > 10000)
                break;
        }
        return found;
    };
    QList<QWidget *> chain = focusables(m_appBar);
    for (QWidget *w : focusables(m_child))
        if (!chain.contains(w))
            chain << w;
    // Walking the whole page last adds only what the first two walks did not find, such as the
    // buttons of the side pane.
    for (QWidget *w : focusables(this))
        if (!chain.contains(w))
            chain << w;
    // Each call puts the second widget right after the first, so the pairs must go front to back:
    // A, B, C is linked as A-B, then B-C.
    for (qsizetype i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

bool ExampleView::eventFilter(QObject *watched, QEvent *event)
{
    // The body already has its new size when this event arrives. The event is not consumed, so the
    // body still handles it.
    if (watched == m_body && event->type() == QEvent::Resize) {
        m_splitter->setGeometry(m_body->rect());
        layoutSplit();
    }
    return QWidget::eventFilter(watched, event);
}

// Setting m_showSidePane ends the width rule for the rest of the page's life, as nothing unsets
// it. The code view is made on first use; later calls rebuild it, which drops edits made in the
// editor.
void ExampleView::viewCode()
{
    m_showSidePane = true;
    m_showCode = true;
    if (!m_codeView) {
        m_codeView = new CodeView(m_code, [this] { viewHelp(); });
        m_sideStack->addWidget(m_codeView);
    } else {
        m_codeView->rebuild();
    }
    m_sideStack->setCurrentWidget(m_codeView);
    layoutSplit();
}

void ExampleView::viewHelp()
{
    m_showSidePane = true;
    m_showCode = false;
    m_sideStack->setCurrentWidget(m_helpView);
    layoutSplit();
}

// Decides whether the side pane shows and turns the weights into pixels. With the starting weights
// a body of 1206 px leaves 1200 beside the 6-px handle: 840 for the sample, 360 for the pane. At
// 806 px, with no choice made yet, the sample gets all 800. A body of exactly 1000 px still hides
// the pane.
void ExampleView::layoutSplit()
{
    const int available = m_body->width();
    m_sidePaneShown = m_showSidePane.value_or(available > kSidePaneMinBodyWidth);
    m_rightStack->setCurrentIndex(m_sidePaneShown ? 0 : 1);

    const int paneSpace = std::max(0, available - m_splitter->handleWidth());
    const double leftWeight = m_sidePaneShown ? m_weights.value(0, 0.7) : 1.0;
    const int left = int(std::lround(paneSpace * leftWeight));
    // The right pane gets the remainder instead of its own rounded share, so the two sizes always
    // add up to paneSpace.
    m_splitter->setSizes({left, paneSpace - left});
}

// Turns the pane sizes, which leave out the handle, into shares of their sum: 900 and 300 become
// 0.75 and 0.25. A sum of zero keeps the old weights and avoids a division by zero.
void ExampleView::storeWeights()
{
    const QList<int> sizes = m_splitter->sizes();
    const double total = double(sizes.value(0) + sizes.value(1));
    if (sizes.size() != 2 || total <= 0)
        return;
    m_weights = {sizes[0] / total, sizes[1] / total};
}
