// The views in forms: a .ui file compiled by uic (tests/ui/people_form.ui, OvModelItemsView
// promoted with the properties Designer offers), the parent-only constructors with the model or
// source given afterwards (also after the view was shown, and a second model in place of the
// first), and the Designer plugin loaded by QUiLoader making the same form at run time.
#include "items_view_probe.h"
#include "ov_drag_utils/ov_held_keys.h"
#include "ov_items_view/ov_items_view_widget.h"
#include "ov_items_view/ov_model_items_view.h"
#include "ov_items_view/ov_row_source.h"
#include "ui_people_form.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QStandardItemModel>
#include <QTest>
#include <QUiLoader>

#include <memory>

namespace {

// A model of `rows` rows with the given captions; cell (r, c) holds "<caption> r".
std::unique_ptr<QStandardItemModel> makeModel(int rows, const QStringList &captions)
{
    auto model = std::make_unique<QStandardItemModel>(rows, int(captions.size()));
    model->setHorizontalHeaderLabels(captions);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < captions.size(); ++c)
            model->setItem(r, c, new QStandardItem(QStringLiteral("%1 %2").arg(captions[c]).arg(r)));
    return model;
}

QStringList headers(const OvColumns &columns)
{
    QStringList list;
    for (const auto &column : columns)
        list << column->header;
    return list;
}

// The label a view without rows shows, when it shows one.
QString shownNoDataText(const QWidget *view)
{
    for (const QLabel *label : view->findChildren<QLabel *>())
        if (label->isVisible())
            return label->text();
    return {};
}

void showAndSettle(QWidget *widget)
{
    widget->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(widget));
    QApplication::processEvents();
}

// ---- a form compiled by uic ---------------------------------------------------------------------

TEST(UiForm, CompiledFormShowsTheModelSetAfterSetupUi)
{
    QWidget host;
    Ui::PeopleForm ui;
    ui.setupUi(&host);
    OvModelItemsView *view = ui.peopleView;
    // The properties of the .ui file reached the settings.
    EXPECT_EQ(view->settings().rowHeight, 30);
    EXPECT_EQ(view->settings().selectionSettings.selectionMode, OvItemsViewSelectionModes::multiple);
    EXPECT_FALSE(view->settings().headerContextMenu);

    // Shown before it has a model: no rows, the form's text for that.
    showAndSettle(&host);
    EXPECT_EQ(view->model(), nullptr);
    EXPECT_EQ(view->displayedCount(), 0);
    EXPECT_EQ(shownNoDataText(view), QStringLiteral("Nobody here yet"));

    auto model = makeModel(3, {QStringLiteral("Name"), QStringLiteral("City")});
    view->setModel(model.get());
    QApplication::processEvents();
    EXPECT_EQ(view->model(), model.get());
    ASSERT_EQ(view->displayedCount(), 3);
    EXPECT_EQ(headers(view->columns()), QStringList({"Name", "City"}));
    EXPECT_EQ(probe::cellText(view, 2, 1), QStringLiteral("City 2"));
    EXPECT_EQ(shownNoDataText(view), QString());

    // Multi selection from the form: a click and a Control click select two rows.
    OvHeldKeys::install();
    probe::clickCell(view, 0, 0);
    QTest::keyPress(probe::grid(view)->viewport(), Qt::Key_Control);
    probe::clickCell(view, 2, 0, Qt::ControlModifier);
    QTest::keyRelease(probe::grid(view)->viewport(), Qt::Key_Control);
    OvHeldKeys::clear();
    EXPECT_EQ(view->selectedCount(), 2);
    EXPECT_TRUE(view->isRowSelected(2));
}

// ---- models and sources given after the constructor -------------------------------------------------

TEST(ModelGivenLater, ASecondModelReplacesRowsAndColumnsWhereverTheViewIs)
{
    for (const bool shownFirst : {false, true}) {
        SCOPED_TRACE(shownFirst ? "replaced after the first show" : "replaced before the first show");
        auto first = makeModel(4, {QStringLiteral("A"), QStringLiteral("B")});
        auto second = makeModel(2, {QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z")});
        OvModelItemsView view;
        view.resize(400, 300);
        view.setModel(first.get());
        if (shownFirst) {
            showAndSettle(&view);
            ASSERT_EQ(view.displayedCount(), 4);
            // A sort, a selection and an open edit on the first model end with it.
            ASSERT_TRUE(view.sortByColumn(view.columns()[0]->id, OvItemsViewSortDirections::desc));
            view.setSourceRowSelected(1, true);
            QTest::mouseDClick(
                probe::grid(&view)->viewport(), Qt::LeftButton, {}, probe::cellCenter(&view, 0, 1));
        }
        view.setModel(second.get());
        showAndSettle(&view);
        ASSERT_EQ(view.displayedCount(), 2);
        EXPECT_EQ(headers(view.columns()), QStringList({"X", "Y", "Z"}));
        EXPECT_EQ(probe::cellText(&view, 1, 2), QStringLiteral("Z 1"));
        EXPECT_EQ(view.selectedCount(), 0);
        EXPECT_EQ(probe::editField(&view), nullptr);
        // The new source follows the new model's changes.
        second->appendRow({new QStandardItem("X 2"), new QStandardItem("Y 2"), new QStandardItem("Z 2")});
        QApplication::processEvents();
        EXPECT_EQ(view.displayedCount(), 3);

        view.setModel(nullptr);
        QApplication::processEvents();
        EXPECT_EQ(view.displayedCount(), 0);
        EXPECT_TRUE(view.columns().empty());
    }
}

TEST(ModelGivenLater, GivenColumnsStayAndReadTheNextModel)
{
    auto first = makeModel(2, {QStringLiteral("A"), QStringLiteral("B")});
    auto second = makeModel(3, {QStringLiteral("C"), QStringLiteral("D")});
    OvModelItemsView view(OvModelItemsView::Args{.model = first.get(),
        .columns = OvColumns{OvModelColumnDef::create({.id = "second", .modelColumn = 1})}});
    showAndSettle(&view);
    EXPECT_EQ(probe::cellText(&view, 1, 0), QStringLiteral("B 1"));
    view.setModel(second.get());
    QApplication::processEvents();
    ASSERT_EQ(view.columns().size(), 1u);
    EXPECT_EQ(view.columns()[0]->id, QStringLiteral("second"));
    EXPECT_EQ(view.displayedCount(), 3);
    EXPECT_EQ(probe::cellText(&view, 2, 0), QStringLiteral("D 2"));
}

// A plain source of `count` rows: n in the one column.
class CountingSource final : public QObject, public OvRowSource
{
public:
    explicit CountingSource(int count)
        : m_count(count)
    {
    }
    int rowCount() const override { return m_count; }
    OvRowKey rowKey(int row) const override { return OvRowKey(row); }
    OvValue cellValue(int row, const OvItemsViewColumnDefBase &) const override { return OvValue(row); }

private:
    int m_count;
};

TEST(SourceGivenLater, ShownOrNotTheViewBuildsOnceItHasASourceAndTakesOnlyOne)
{
    for (const bool shownFirst : {false, true}) {
        SCOPED_TRACE(shownFirst ? "shown before its source" : "given its source, then shown");
        CountingSource source(5);
        CountingSource other(9);
        OvColumns columns{OvItemsViewColumnDefBase::create({.id = "n", .header = "n"})};
        OvItemsViewWidget view;
        view.resize(300, 300);
        if (shownFirst) {
            showAndSettle(&view);
            EXPECT_FALSE(OvItemsViewTestAccess::isBuilt(&view));
            EXPECT_EQ(view.displayedCount(), 0);
        }
        EXPECT_FALSE(view.setSource({.source = &source, .columns = nullptr}));
        EXPECT_TRUE(view.setSource({.source = &source, .columns = &columns}));
        showAndSettle(&view);
        EXPECT_TRUE(OvItemsViewTestAccess::isBuilt(&view));
        EXPECT_EQ(view.displayedCount(), 5);
        EXPECT_EQ(probe::cellText(&view, 4, 0), QStringLiteral("4"));
        // Once only: the view keeps the source it has.
        EXPECT_FALSE(view.setSource({.source = &other, .columns = &columns}));
        EXPECT_EQ(view.displayedCount(), 5);
    }
}

// ---- the Designer plugin in QUiLoader -------------------------------------------------------------

TEST(DesignerPlugin, QUiLoaderFindsTheViewAndBuildsTheFormAtRunTime)
{
    QUiLoader loader;
    loader.clearPluginPaths();
    loader.addPluginPath(QStringLiteral(OV_DESIGNER_PLUGIN_DIR));
    ASSERT_TRUE(loader.availableWidgets().contains(QStringLiteral("OvModelItemsView")))
        << loader.errorString().toStdString();

    QFile file(QStringLiteral(OV_PEOPLE_FORM));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    std::unique_ptr<QWidget> form(loader.load(&file));
    ASSERT_TRUE(form) << loader.errorString().toStdString();
    // The plugin carries its own copy of the library: the view is reached by name and through
    // its meta-object, as an application loading forms at run time reaches it.
    QWidget *view = form->findChild<QWidget *>(QStringLiteral("peopleView"));
    ASSERT_NE(view, nullptr);
    EXPECT_STREQ(view->metaObject()->className(), "OvModelItemsView");
    EXPECT_EQ(view->property("rowHeight").toDouble(), 30);
    EXPECT_EQ(view->property("selectionMode").toInt(), int(OvModelItemsView::MultiSelection));
    EXPECT_EQ(view->property("noDataText").toString(), QStringLiteral("Nobody here yet"));

    auto model = makeModel(3, {QStringLiteral("Name")});
    ASSERT_TRUE(QMetaObject::invokeMethod(view, "setModel", Q_ARG(QAbstractItemModel *, model.get())));
    showAndSettle(form.get());
    EXPECT_EQ(shownNoDataText(view), QString());
    // The rows are painted: the view's picture differs from the same view without rows.
    const QImage withRows = view->grab().toImage();
    ASSERT_TRUE(QMetaObject::invokeMethod(view, "setModel", Q_ARG(QAbstractItemModel *, nullptr)));
    QApplication::processEvents();
    EXPECT_EQ(shownNoDataText(view), QStringLiteral("Nobody here yet"));
    EXPECT_NE(withRows, view->grab().toImage());
}

} // namespace
