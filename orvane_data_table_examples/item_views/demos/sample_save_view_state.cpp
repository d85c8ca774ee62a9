/*
 * Keeps a column layout as JSON text and puts it back on request. One button reads the layout from
 * the view into _viewState; the others pass that text or one of two constants to the view. These
 * all apply the layout with the user as its origin. The saved text lives only in this widget and
 * is lost with it.
 */
#include "item_views/demos/sample_save_view_state.h"

#include "item_views/demo-data/demo_item_generator.h"
#include "item_views/demos/sample_jump_to.h"
#include "utils/alert_dialog.h"
#include "utils/example_view.h"
#include "utils/material_button.h"
#include "utils/sample_help.h"

#include <QVBoxLayout>

// An array with one entry per column, in the order the columns are to appear; the ids name the
// columns. The neighbouring raw literals join into one text, so the comma at the end of the first
// is part of the array.
const QString SampleSaveViewState::_viewState1 = QStringLiteral(
    R"([{"id":"index","columnWidth":69.19999999999993},{"id":"pos","columnWidth":64.80000000000005},)"
    R"({"id":"text","columnWidth":406.0000000000022},{"id":"date","columnWidth":100.0}])");
// Against state 1, date and pos change places and pos grows from about 65 to about 190, so that
// switching between the two shows both order and width.
const QString SampleSaveViewState::_viewState2 = QStringLiteral(
    R"([{"id":"index","columnWidth":92.39999999999985},{"id":"date","columnWidth":93.60000000000002},)"
    R"({"id":"text","columnWidth":406.0000000000022},{"id":"pos","columnWidth":189.60000000000068}])");

SampleSaveViewState::SampleSaveViewState(QWidget *parent)
    : QWidget(parent)
{
    // The same rows and columns as the jump-to sample.
    m_items = DemoItemGenerator().generateItems(1000);
    m_columnDefs = jumpToSampleColumns();
    // Built before the toolbar, whose buttons act on m_view.
    m_view = new OvItemsView<DemoItemPtr>({.itemsSource = &m_items, .columnDefs = &m_columnDefs});

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_frame = new ExampleView(tr("Sample Jump to"), SampleSaveViewStateHelp::getCode(),
        SampleSaveViewStateHelp::buildHelp(), toolbarAbove(buildSampleToolBar(), m_view), this);
    layout->addWidget(m_frame);
}

void SampleSaveViewState::applySavedState()
{
    // Empty means that nothing was saved yet; the layout on screen then stays as it is. Applying
    // does not clear the saved text, so it can be applied again and again.
    if (_viewState.isEmpty()) {
        showAlertDialog(this, tr("Saved state required"), tr("Please save a state first"), tr("OK"));
        return;
    }
    m_view->setColumnLayoutFromJson(_viewState, OvChangeOrigin::user); // the user's button: undoable
}

QWidget *SampleSaveViewState::buildSampleToolBar()
{
    // Makes a text button wired to its action. The action is an auto parameter because every
    // lambda has a type of its own.
    auto button = [this](const QString &label, auto action) {
        auto *b = new MaterialButton(MaterialButton::Variant::text, label);
        connect(b, &QAbstractButton::clicked, this, action);
        return b;
    };
    // The :: calls the free function that this method's name hides. The actions read _viewState
    // when clicked, not now, and each save replaces the one before.
    return ::buildSampleToolBar(
        {toolbarLabel(tr("Jump to:")),
            button(tr("Save current state"), [this] { _viewState = m_view->getColumnLayoutJson(); }),
            button(tr("Apply saved state"), [this] { applySavedState(); }),
            button(tr("Apply state 1"),
                [this] { m_view->setColumnLayoutFromJson(_viewState1, OvChangeOrigin::user); }),
            button(tr("Apply state 2"),
                [this] { m_view->setColumnLayoutFromJson(_viewState2, OvChangeOrigin::user); })},
        56);
}

QString SampleSaveViewStateHelp::getCode()
{
    return sampleListing("item_views/demos/sample_save_view_state.cpp");
}

QWidget *SampleSaveViewStateHelp::buildHelp()
{
    return buildSampleHelp(helpText({
        tr("## Sample save and apply ViewState"),
        tr("This sample shows how you can save the current ColumnLayout and how to apply a saved layout"),
        "",
        tr("### Things of interest:"),
        tr("- First reorder and resize some columns"),
        tr("- Tap or click on \"Save current state\""),
        tr("- Again, reorder and resize some columns"),
        tr("- Tap or clock in \"Apply saved state\""),
        tr("- You can alos use the \"Apply state 1/2\" buttons to apply some previously definied layouts"),
        "",
        tr("### Be aware:"),
        dateNote(),
    }));
}
