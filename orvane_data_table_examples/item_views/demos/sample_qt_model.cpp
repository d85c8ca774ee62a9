/*
 * Runs slow work on a background task and then shows its results in two items views. The
 * constructor puts a progress pane into a stacked layout and starts the work, which writes the
 * sample files first and then builds the people model; both steps report into one progress count.
 * When the task finishes, showModels takes over the people model, makes the file system model,
 * builds a view for each and switches the stack to them. The filter field afterwards only changes
 * the row filter of the people view. Destruction runs in a fixed order, because the views use the
 * models and the file system model uses the folder.
 */
#include "item_views/demos/sample_qt_model.h"

#include "item_views/sample_common.h"
#include "ov_random_data_generators/addresses/ov_random_address_generator.h"
#include "ov_text/ov_body_medium.h"
#include "ov_theme/ov_theme.h"
#include "ov_theme/ov_type_scale.h"
#include "utils/background_task.h"
#include "utils/example_view.h"
#include "utils/progress_pane.h"
#include "utils/sample_help.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QStackedLayout>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QThread>
#include <QVBoxLayout>

#include <random>

namespace {

// The folder: a few hundred small files in nested folders, as a user's documents might be.
struct FolderPart
{
    // Relative to the root folder; an empty path means the root itself.
    const char *path;
    const char *stem;
    const char *suffix;
    // How many files this part gets; their names are numbered from 1.
    int files;
};
// The counts add up to 312 files. They also feed the progress total through fileCount, so a
// changed row here needs no change elsewhere.
constexpr FolderPart kFolder[] = {
    {"", "notes", ".txt", 12},
    {"Documents/Letters", "letter", ".txt", 40},
    {"Documents/Invoices/2023", "invoice", ".pdf", 36},
    {"Documents/Invoices/2024", "invoice", ".pdf", 30},
    {"Photos/Summer", "IMG_", ".jpg", 60},
    {"Photos/Winter", "IMG_", ".jpg", 48},
    {"Projects/orvane/src", "module", ".cpp", 44},
    {"Projects/orvane/docs", "chapter", ".md", 18},
    {"Music/Live", "track", ".ogg", 24},
};

// Sums the table, so that the work knows its total before the first file is written: 12 + 40 + 36
// + 30 + 60 + 48 + 44 + 18 + 24 = 312.
constexpr int fileCount()
{
    int n = 0;
    for (const FolderPart &part : kFolder)
        n += part.files;
    return n;
}

// Writes the folder's files; false when the work was cancelled.
bool writeFolder(const QString &root, const std::function<bool(int done)> &report)
{
    const QDir dir(root);
    // Runs on across the parts, not per part: it drives both the progress and the file sizes. The
    // first file reports 0 and the last one 311, so the people can go on from 312.
    int done = 0;
    for (const FolderPart &part : kFolder) {
        const QString sub = QString::fromLatin1(part.path);
        // mkpath creates missing parents too and accepts a folder that is already there. It needs
        // a path that is not empty, so the root is passed as ".".
        dir.mkpath(sub.isEmpty() ? QStringLiteral(".") : sub);
        for (int i = 0; i < part.files; ++i, ++done) {
            // The number is padded with zeros to three digits: stem "notes" with i = 0 gives
            // "notes001.txt", and "IMG_" with i = 59 gives "IMG_060.jpg".
            const QString name = QStringLiteral("%1%2%3")
                                     .arg(QString::fromLatin1(part.stem))
                                     .arg(i + 1, 3, 10, QLatin1Char('0'))
                                     .arg(QString::fromLatin1(part.suffix));
            QFile file(dir.filePath(sub.isEmpty() ? name : sub + u'/' + name));
            // A file that cannot be opened is skipped but still counted, so the progress reaches
            // the same total. The size follows from the running count: file 1 gets 7919 + 100 =
            // 8019 bytes, file 4 gets 31676 % 24000 + 100 = 7776.
            if (file.open(QIODevice::WriteOnly))
                file.write(QByteArray((done * 7919) % 24000 + 100, 'x')); // sizes from 100 B to 24 kB
            // Asked after each file, so a cancel takes effect within one file. The files written
            // so far stay until the temporary folder is removed.
            if (!report(done))
                return false;
        }
    }
    return true;
}

// The people: an id, a name, a city (its state as the tooltip), an amount (negative ones in
// red, right-aligned) and a check box. Made on the work's thread; null when cancelled.
std::unique_ptr<QStandardItemModel> makePeople(int count, const std::function<bool(int done)> &report)
{
    // Has no parent: the unique_ptr frees it when the work is cancelled, and an object with a
    // parent could not be moved to another thread later.
    auto model = std::make_unique<QStandardItemModel>(0, SampleQtModel::columnCount);
    // The captions stand in the order of the Column enum. A free function has no tr(), so the
    // class name is given as the translation context.
    model->setHorizontalHeaderLabels({QCoreApplication::translate("SampleQtModel", "Id"),
        QCoreApplication::translate("SampleQtModel", "Name"),
        QCoreApplication::translate("SampleQtModel", "City"),
        QCoreApplication::translate("SampleQtModel", "Amount"),
        QCoreApplication::translate("SampleQtModel", "Paid")});
    const QStringList &first = RandomAddressGenerator::_firstNamesUs();
    const QStringList &last = RandomAddressGenerator::_lastNamesUs();
    const QStringList &cities = RandomAddressGenerator::_citiesUs();
    const QStringList &states = RandomAddressGenerator::_statesUs();
    // The fixed seed gives the same sequence of numbers on every run. Each row draws six of them,
    // so a draw added or removed shifts the values of all the rows after it.
    std::mt19937 random(20240611);
    // The list must not be empty: the remainder by its size would divide by zero.
    auto pick = [&random](const QStringList &list) { return list.at(int(random() % unsigned(list.size()))); };
    const QColor red(0xC6, 0x28, 0x28);
    for (int r = 0; r < count; ++r) {
        auto *id = new QStandardItem;
        // Stored as a number, not as text, so that 10 can sort after 9.
        id->setData(r + 1, Qt::DisplayRole);
        id->setEditable(false);
        auto *name = new QStandardItem(pick(first) + u' ' + pick(last));
        auto *city = new QStandardItem(pick(cities));
        city->setToolTip(QCoreApplication::translate("SampleQtModel", "State: %1").arg(pick(states)));
        auto *amount = new QStandardItem;
        // Gives -1000.00 to 2999.99: a draw of 50000 becomes -50000 and then -500.00, shown in
        // red. The cast comes before the subtraction because the generator's type is unsigned and
        // would wrap instead of going below zero.
        const double value = (int(random() % 400000) - 100000) / 100.0;
        amount->setData(value, Qt::DisplayRole);
        amount->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (value < 0)
            amount->setForeground(red);
        auto *paid = new QStandardItem;
        paid->setCheckable(true);
        paid->setEditable(false);
        // Two of the three possible remainders are not zero, so about two thirds of the people are
        // checked.
        paid->setCheckState(random() % 3 ? Qt::Checked : Qt::Unchecked);
        // The model owns the items from here on. Their order has to match the Column enum, which
        // the filter uses to find name and city.
        model->appendRow({id, name, city, amount, paid});
        // Reports at rows 0, 1000, 2000 and so on, which keeps the overhead small; a cancel is
        // noticed after 1000 rows at the latest. Returning null frees the rows made so far.
        if (r % 1000 == 0 && !report(r))
            return nullptr;
    }
    return model;
}

} // namespace

SampleQtModel::SampleQtModel(QWidget *parent, int rowCount)
    : QWidget(parent)
    , m_rowCount(rowCount)
    , m_folder(std::make_unique<QTemporaryDir>())
{
    // The folder and the people take a moment: the page opens at once with a progress bar and
    // makes them on a thread of its own; leaving the page stops that.
    m_task = new BackgroundTask(this);
    // Carries the model from the work to the finished handler. Both lambdas share the holder, and
    // it stays null when the work returns early.
    auto generated = std::make_shared<std::unique_ptr<QStandardItemModel>>();
    connect(
        m_task, &BackgroundTask::finished, this, [this, generated] { showModels(std::move(*generated)); });

    auto *body = new QWidget;
    m_bodyStack = new QStackedLayout(body);
    m_progress = new ProgressPane(tr("Making a folder and %L1 rows").arg(rowCount), body);
    m_bodyStack->addWidget(m_progress);
    // Connected before the work starts, so that no early progress is missed.
    connect(m_task, &BackgroundTask::progressed, m_progress, &ProgressPane::setFraction);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_frame = new ExampleView(
        tr("Sample Qt models"), SampleQtModelHelp::getCode(), SampleQtModelHelp::buildHelp(), body, this);
    layout->addWidget(m_frame);

    // Read here and captured by value, as are the other things the work needs: the lambda does not
    // touch the page from its thread. Without a valid folder the path is empty, and the work makes
    // only the people.
    const QString folder = m_folder->isValid() ? m_folder->path() : QString();
    QThread *ui = QThread::currentThread();
    m_task->start([generated, folder, rowCount, ui](BackgroundTask::Progress &progress) {
        // Files and rows count as equal steps: 312 + 100,000 = 100,312.
        const qint64 total = fileCount() + qint64(rowCount);
        if (!folder.isEmpty() && !writeFolder(folder, [&](int done) { return progress.report(done, total); }))
            return;
        // The rows continue where the files ended: row 50,000 reports step 50,312.
        std::unique_ptr<QStandardItemModel> model
            = makePeople(rowCount, [&](int done) { return progress.report(fileCount() + done, total); });
        // Null means cancelled, and the holder stays empty. The move below has to happen in this
        // thread: a QObject can be pushed to another thread from the one it lives in, but not
        // pulled.
        if (!model)
            return;
        // The model was made here; the page uses it on the UI thread.
        model->moveToThread(ui);
        *generated = std::move(model);
    });
}

SampleQtModel::~SampleQtModel()
{
    // The work stops first; then the views go, before the models they show and the folder.
    delete m_task;
    // Left to QWidget, the frame would be deleted only after the members, when the models are
    // already gone. After this line the members go in reverse order: people model, file system
    // model, folder.
    delete m_frame;
}

QString SampleQtModel::folderPath() const
{
    return m_folder && m_folder->isValid() ? m_folder->path() : QString();
}

// The words are split once and captured by value, so the filter does not depend on the caller's
// text. Each word may match in either column: "ann spring" passes Ann Lee in Springfield. Text
// made only of blanks gives no words, and then every row passes.
std::function<bool(const QModelIndex &)> SampleQtModel::filterFor(const QString &text)
{
    const QStringList words = text.toLower().split(u' ', Qt::SkipEmptyParts);
    return [words](const QModelIndex &row) {
        const QString name = row.siblingAtColumn(SampleQtModel::nameColumn).data().toString().toLower();
        const QString town = row.siblingAtColumn(SampleQtModel::cityColumn).data().toString().toLower();
        return std::all_of(words.begin(), words.end(),
            [&](const QString &word) { return name.contains(word) || town.contains(word); });
    };
}

// Called when the work has finished. The page takes the people model first, because the view below
// is given only a plain pointer to it. Once m_rowsView is set, isGenerating returns false.
void SampleQtModel::showModels(std::unique_ptr<QStandardItemModel> rows)
{
    m_rowsModel = std::move(rows);

    // The folder as Qt's file system model reads it: folders open below their row and are read
    // when they open.
    m_filesModel = std::make_unique<QFileSystemModel>();
    OvModelItemsView::Args files{.model = m_filesModel.get()};
    // setRootPath returns the index of the folder itself. As the root of the view it makes the
    // folder's content the top level, instead of the drives or the root of the file system.
    files.sourceArgs.rootIndex = m_filesModel->setRootPath(folderPath());
    files.sourceArgs.tree = true;
    files.settings.rowHeight = 36;
    files.settings.selectionSettings.selectionMode = OvItemsViewSelectionModes::single;
    m_filesView = new OvModelItemsView(std::move(files));
    const double fileWidths[] = {200, 84, 104, 150};
    // Stops at the shorter of the two lists: a column without an entry here keeps its width.
    for (std::size_t c = 0; c < m_filesView->columns().size() && c < std::size(fileWidths); ++c)
        m_filesView->columns()[c]->columnWidth = fileWidths[c];

    // The people: edited in place, sorted and filtered by the view; the model keeps its order.
    // QStandardItemModel::sort would do too, but once sorted it looks every item up by a search
    // of its parent's items when it deletes it: leaving the page would take seconds.
    OvModelItemsView::Args people{.model = m_rowsModel.get()};
    people.sourceArgs.sortMode = OvModelRowSource::SortMode::view;
    people.settings.rowHeight = 36;
    people.settings.selectionSettings.selectionMode = OvItemsViewSelectionModes::multiple;
    m_rowsView = new OvModelItemsView(std::move(people));
    // In the order of the Column enum: id, name, city, amount, paid.
    const double rowWidths[] = {64, 160, 130, 96, 56};
    for (std::size_t c = 0; c < m_rowsView->columns().size() && c < std::size(rowWidths); ++c)
        m_rowsView->columns()[c]->columnWidth = rowWidths[c];

    auto *filesColumn = toolbarAbove(
        buildSampleToolBar({toolbarLabel(tr("QFileSystemModel: %1").arg(folderPath()))}, 56), m_filesView);
    auto *rowsColumn = toolbarAbove(buildFilterBar(), m_rowsView);
    auto *divider = new QFrame;
    divider->setFixedWidth(2);
    divider->setAutoFillBackground(true);
    divider->setStyleSheet(QStringLiteral("background: grey;"));
    QWidget *content = sideBySide(filesColumn, rowsColumn, divider);
    // Adding a page to the stack does not show it, hence the explicit switch. The progress pane
    // stays in the stack, hidden, so progressPane() remains usable.
    m_bodyStack->addWidget(content);
    m_bodyStack->setCurrentWidget(content);
    // The views build themselves when shown, on the next turn of the event loop: tell after that.
    QMetaObject::invokeMethod(this, &SampleQtModel::modelsReady, Qt::QueuedConnection);
}

// Creates m_filterField and returns the bar around it. Its handler uses m_rowsView, so showModels
// builds that view first.
QWidget *SampleQtModel::buildFilterBar()
{
    m_filterField = new QLineEdit;
    m_filterField->setFixedWidth(180);
    m_filterField->setFont(OvTypeScale::font(OvTextStyle::bodyMedium));
    m_filterField->setTextMargins(8, 8, 8, 8);
    m_filterField->setPlaceholderText(tr("name or city"));
    // Called once now and again at each theme change, since the style sheet holds fixed colour
    // values. The field is the context of the connection, which therefore ends with it.
    auto restyle = [field = m_filterField] {
        field->setStyleSheet(QStringLiteral("QLineEdit { background: %1; color: %2; border: 1px solid %3;"
                                            " border-radius: 4px; }")
                                 .arg(OvTheme::color(OvColorRole::surface).name(),
                                     OvTheme::color(OvColorRole::onSurface).name(),
                                     OvTheme::color(OvColorRole::outline).name()));
    };
    restyle();
    connect(OvTheme::instance(), &OvTheme::changed, m_filterField, restyle);
    // Every change of the text filters at once, in the view: the model stays as it is.
    connect(m_filterField, &QLineEdit::textChanged, this, [this](const QString &text) {
        // An empty field removes the filter altogether instead of testing each row against no
        // words.
        m_rowsView->source().setRowFilter(text.isEmpty() ? nullptr : filterFor(text));
    });

    auto *fieldBox = new QWidget;
    auto *fieldLayout = new QHBoxLayout(fieldBox);
    fieldLayout->setContentsMargins(4, 4, 4, 4);
    fieldLayout->addWidget(m_filterField);
    return buildSampleToolBar(
        {new OvBodyMedium({.text = tr("QStandardItemModel, %L1 rows.  Filter").arg(m_rowCount)}), fieldBox},
        56);
}

QString SampleQtModelHelp::getCode()
{
    return sampleListing("item_views/demos/sample_qt_model.cpp");
}

QWidget *SampleQtModelHelp::buildHelp()
{
    // The 100,000 in this text is written out and matches kRowCount; it does not follow a rowCount
    // passed to the constructor.
    return buildSampleHelp(helpText({
        tr("## Sample Qt models"),
        tr("OvItemsView shows Qt's own item models directly: nothing is copied, no adapter is written."),
        "",
        tr("### Things of interest:"),
        tr("- Left: a QFileSystemModel of a folder this page made with a few hundred files. Open the "
           "folders with the chevrons: Qt reads them when they open"),
        tr("- Right: a QStandardItemModel of 100,000 people. Tap a name, a city or an amount to edit it; "
           "an amount that is no number is refused"),
        tr("- Sort by the header: the view orders the rows by the model's values, the model keeps its "
           "order (a model that sorts itself, such as a QSortFilterProxyModel, is asked to by default)"),
        tr("- Type into the filter field: names and cities are searched, the model stays as it is"),
        tr("- Colours, alignment, check boxes and tooltips come from the model's roles"),
        "",
        tr("### With your own model:"),
        tr("- auto *view = new OvModelItemsView(&model);"),
        tr("- Column captions follow the model's header data; rows follow its signals"),
        "",
        tr("### Be aware:"),
        tr("- The folder lives in the system's temporary folder and is removed when you leave the page"),
    }));
}
