/*
 * Builds a page that moves between three panes of one stacked layout: a choice of demo file size,
 * the progress of writing that file, and the browser with its filter bar, status line and table.
 * The constructor builds all panes, then picks the way in: a database the user named, a demo file
 * made before, or the choice. A background task writes the file and its finish handler goes on to
 * openDatabase, which creates the row source; showTable adds the table widget once that source is
 * open. From then on the filter bar sends conditions to the source, whose signals drive
 * updateStatus. m_source stays null until a database is opened, so the filter and status handlers
 * test it first.
 */
#include "item_views/demos/sample_database.h"

#include "app_command_line.h"
#include "item_views/demo-data/demo_database_generator.h"
#include "item_views/sample_common.h"
#include "ov_database/ov_database_row_source.h"
#include "ov_items_view/ov_items_view_widget.h"
#include "ov_theme/ov_theme.h"
#include "ov_theme/ov_type_scale.h"
#include "utils/background_task.h"
#include "utils/example_view.h"
#include "utils/material_button.h"
#include "utils/progress_pane.h"
#include "utils/sample_help.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QStackedLayout>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Stands in for an empty Options::table. It matters only together with a named database: the demo
// file is opened with the generator's own table name.
const QString kDefaultTable = QStringLiteral("people");

// Captions (the translation's sources) and widths of the demo table's columns; other tables show their column
// names.
const QHash<QString, QString> kHeaders{{"id", QT_TRANSLATE_NOOP("SampleDatabase", "Id")},
    {"first_name", QT_TRANSLATE_NOOP("SampleDatabase", "First name")},
    {"last_name", QT_TRANSLATE_NOOP("SampleDatabase", "Last name")},
    {"street", QT_TRANSLATE_NOOP("SampleDatabase", "Street")},
    {"zip", QT_TRANSLATE_NOOP("SampleDatabase", "Zip")},
    {"city", QT_TRANSLATE_NOOP("SampleDatabase", "City")},
    {"state", QT_TRANSLATE_NOOP("SampleDatabase", "State")},
    {"phone", QT_TRANSLATE_NOOP("SampleDatabase", "Phone")},
    {"mobile", QT_TRANSLATE_NOOP("SampleDatabase", "Mobile")}};
// Keyed by column name like the captions, in pixels; the whole hash goes to the source's column
// options in showTable.
const QHash<QString, double> kWidths{{"id", 100}, {"first_name", 130}, {"last_name", 140}, {"street", 200},
    {"zip", 70}, {"city", 150}, {"state", 60}, {"phone", 140}, {"mobile", 140}};
// The columns whose cells can be edited, where the table has them.
const QStringList kEditable{"first_name", "last_name", "name", "city"};

// Plain text is forced because these labels also show database errors, file paths and user input:
// a "<" in them must appear as typed and not start rich text.
QLabel *bodyLabel(const QString &text = {})
{
    auto *label = new QLabel(text);
    label->setFont(OvTypeScale::font(OvTextStyle::bodyMedium));
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

// Takes only the database and the table from the command line; the cache folder and both row
// counts keep the defaults of Options.
SampleDatabase::SampleDatabase(QWidget *parent)
    : SampleDatabase(Options{appDatabaseOptions().database, appDatabaseOptions().table}, parent)
{
}

// Fills in the defaults first, then builds the widgets, then decides what to show. The last step
// calls openDatabase or showChoice, which write to labels of the panes, so the panes must exist by
// then.
SampleDatabase::SampleDatabase(Options options, QWidget *parent)
    : QWidget(parent)
    , m_options(std::move(options))
{
    if (m_options.table.isEmpty())
        m_options.table = kDefaultTable;
    if (m_options.cacheFolder.isEmpty())
        m_options.cacheFolder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);

    // The first widget added to a stacked layout becomes the current one, so the choice pane shows
    // until something else is selected.
    auto *body = new QWidget;
    m_stack = new QStackedLayout(body);
    m_stack->addWidget(buildChoicePane());
    m_stack->addWidget(buildProgressPane());
    m_stack->addWidget(buildBrowsePane());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_frame = new ExampleView(tr("Sample database table"), SampleDatabaseHelp::getCode(),
        SampleDatabaseHelp::buildHelp(), body, this);
    layout->addWidget(m_frame);

    // This branch returns in both outcomes, so a named database that cannot be parsed does not
    // fall through to a demo file made earlier: the user sees the error and decides.
    if (!m_options.database.isEmpty()) {
        // A table the user named: nothing is generated, nothing is written.
        const auto parsed = OvDatabaseConnection::fromUrl(m_options.database);
        if (parsed)
            openDatabase(*parsed, m_options.table);
        else
            showChoice(
                tr("Cannot use --database: %1\nThe demo file can be made instead.").arg(parsed.error()));
        return;
    }
    // A file made before is used at once, the full one first.
    QString path = DemoDatabaseGenerator::existingFile(m_options.cacheFolder, m_options.rows);
    if (path.isEmpty())
        path = DemoDatabaseGenerator::existingFile(m_options.cacheFolder, m_options.quickRows);
    if (!path.isEmpty())
        openDatabase(
            {.driver = OvDatabaseDriver::sqlite, .filePath = path}, DemoDatabaseGenerator::tableName());
    else // nothing is written before the user says so; the quick table is the default choice
        showChoice(tr("This page browses a table of generated people in a SQLite file, written once "
                      "to %1.\n%L2 rows take a few seconds; %L3 rows take a few minutes and about 1.2 GB.")
                       .arg(QDir::toNativeSeparators(m_options.cacheFolder))
                       .arg(m_options.quickRows)
                       .arg(m_options.rows));
}

// The explicit deletes matter for lifetime: m_columns and m_settings are destroyed before
// QWidget's destructor would delete the remaining children, and the view holds pointers to both.
// The task goes first because its handlers write to widgets inside the frame. Each pointer may
// still be null, which delete accepts.
SampleDatabase::~SampleDatabase()
{
    // The generation stops and removes its half-written file; the view goes before its source,
    // and the source interrupts its running statement.
    delete m_task;
    delete m_frame;
    delete m_source;
}

// ---- the demo file ------------------------------------------------------------------------------

QWidget *SampleDatabase::buildChoicePane()
{
    m_choicePane = new QWidget;
    auto *layout = new QVBoxLayout(m_choicePane);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->addStretch(1);
    m_choiceText = bodyLabel();
    m_choiceText->setAlignment(Qt::AlignCenter);
    m_choiceText->setWordWrap(true);
    layout->addWidget(m_choiceText);
    // %L1 writes the number with the locale's group separators, so 10000000 reads 10,000,000 in
    // English. The caption and the click handler use the same option, so the button makes the size
    // it names.
    m_create
        = new MaterialButton(MaterialButton::Variant::outlined, tr("Create %L1 people").arg(m_options.rows));
    m_createQuick = new MaterialButton(
        MaterialButton::Variant::outlined, tr("Create %L1 (quicker)").arg(m_options.quickRows));
    connect(m_create, &QAbstractButton::clicked, this, [this] { startGenerating(m_options.rows); });
    connect(m_createQuick, &QAbstractButton::clicked, this, [this] { startGenerating(m_options.quickRows); });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_createQuick); // the default: first on the screen and in the Tab chain
    buttons->addSpacing(8);
    buttons->addWidget(m_create);
    buttons->addStretch(1);
    layout->addSpacing(16);
    layout->addLayout(buttons);
    // Needed in addition to the layout order: without it the Tab chain would follow the order of
    // creation, where m_create comes first.
    QWidget::setTabOrder(m_createQuick, m_create);
    layout->addStretch(1);
    return m_choicePane;
}

// Builds the pane that startGenerating fills and shows. Both buttons end the running task: Cancel
// returns to the choice, the other starts again with the smaller size.
QWidget *SampleDatabase::buildProgressPane()
{
    // Bar, label and buttons as one group in the middle of the page.
    m_progressPage = new QWidget;
    auto *layout = new QVBoxLayout(m_progressPage);
    layout->addStretch(1);
    m_progress = new ProgressPane(QString(), m_progressPage);
    // A maximum height keeps the bar from taking the spare space, which leaves it to the stretches
    // above and below that centre the group.
    m_progress->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    // The share goes in the label below, in the page's text colour: a style's text on the
    // bar's fill may not read in every theme.
    m_progress->progressBar()->setTextVisible(false);
    m_progress->progressBar()->setMinimumWidth(320);
    layout->addWidget(m_progress);
    m_progressText = bodyLabel();
    m_progressText->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_progressText);
    m_cancel = new MaterialButton(MaterialButton::Variant::outlined, tr("Cancel"));
    m_quicker = new MaterialButton(
        MaterialButton::Variant::outlined, tr("%L1 rows instead").arg(m_options.quickRows));
    // Deleting the task here is allowed because the button, not the task, is the sender. Its
    // finish handler is not relied on after that, so this handler resets the pointer and changes
    // the pane itself.
    connect(m_cancel, &QAbstractButton::clicked, this, [this] {
        delete m_task; // stops within a few thousand rows; the half-written file goes
        m_task = nullptr;
        showChoice(tr("Cancelled: no file was written."));
    });
    connect(m_quicker, &QAbstractButton::clicked, this, [this] { startGenerating(m_options.quickRows); });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    buttons->addSpacing(8);
    buttons->addWidget(m_quicker);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    layout->addStretch(1);
    return m_progressPage;
}

// The common way back to the two create buttons, used for the first offer, a bad database
// argument, a cancel and a failed generation; only the text differs.
void SampleDatabase::showChoice(const QString &text)
{
    m_choiceText->setText(text);
    m_stack->setCurrentWidget(m_choicePane);
}

// Starts writing a demo file in the background and shows its progress. At most one task exists at
// a time, and m_task is non-null exactly while one runs, which isGenerating() reports.
void SampleDatabase::startGenerating(int rows)
{
    delete m_task; // a generation of the other size stops first
    m_generatingRows = rows;
    m_task = new BackgroundTask(this);
    // Shared by the worker, which fills it, and the finish handler, which reads it, so the result
    // lives until the last of the two lets go. The handler reads it only after the work is done.
    auto result = std::make_shared<DemoDatabaseResult>();
    m_progress->setFraction(0);
    m_progress->progressBar()->setAccessibleName(tr("Rows written"));
    m_progressText->setText(tr("Writing %L1 people to %2").arg(rows).arg(m_options.cacheFolder));
    // Offering the quick size makes no sense while that size is being written.
    m_quicker->setVisible(rows != m_options.quickRows);
    m_cancel->setEnabled(true);
    // Turns the fraction back into rows: 0.256 of 1,000,000 gives 256,000 rows and 25 %. The
    // percentage is rounded down so that it does not reach 100 early; a fraction of 1 means all
    // rows are written and switches the text to the indexing step.
    connect(m_task, &BackgroundTask::progressed, this, [this](double fraction) {
        m_progress->setFraction(fraction);
        const qint64 done = std::llround(fraction * m_generatingRows);
        m_progressText->setText(fraction >= 1 ? tr("Indexing last names and cities…")
                                              : tr("%L1 of %L2 rows written (%3 %)")
                                                    .arg(done)
                                                    .arg(m_generatingRows)
                                                    .arg(int(std::floor(fraction * 100))));
    });
    // The task is the sender here, so it is released with deleteLater rather than destroyed during
    // its own signal. The pointer is cleared before the next pane opens, so isGenerating() is
    // already false there.
    connect(m_task, &BackgroundTask::finished, this, [this, result] {
        m_task->deleteLater();
        m_task = nullptr;
        if (result->ok)
            openDatabase({.driver = OvDatabaseDriver::sqlite, .filePath = result->filePath},
                DemoDatabaseGenerator::tableName());
        else
            showChoice(tr("The file could not be made: %1").arg(result->error));
    });
    // The worker gets copies of the folder and the row count and does not touch this widget, which
    // belongs to the GUI thread.
    const QString folder = m_options.cacheFolder;
    // The return value of report goes back to the generator with each progress call, which is how
    // a stop request reaches its loop.
    m_task->start([result, folder, rows](BackgroundTask::Progress &progress) {
        *result = DemoDatabaseGenerator::generate(
            folder, rows, [&progress](qint64 done, qint64 total) { return progress.report(done, total); });
    });
    m_stack->setCurrentWidget(m_progressPage);
}

// ---- browsing -----------------------------------------------------------------------------------

QWidget *SampleDatabase::buildBrowsePane()
{
    m_browsePane = new QWidget;
    m_browseLayout = new QVBoxLayout(m_browsePane);
    m_browseLayout->setContentsMargins(0, 0, 0, 0);
    m_browseLayout->setSpacing(0);

    m_count = bodyLabel();
    m_count->setContentsMargins(16, 0, 16, 0);
    // Keeps the filter controls from shifting while the count changes between shorter texts.
    m_count->setMinimumWidth(170);
    m_filterColumn = new QComboBox;
    m_filterColumn->setAccessibleName(tr("Filter column"));
    m_filterCondition = new QComboBox;
    m_filterCondition->setAccessibleName(tr("Filter condition"));
    const QList<QPair<QString, OvDatabaseCondition::Operator>> conditions{
        {tr("contains"), OvDatabaseCondition::contains}, {tr("starts with"), OvDatabaseCondition::startsWith},
        {tr("equals"), OvDatabaseCondition::equals}, {tr("less than"), OvDatabaseCondition::lessThan},
        {tr("greater than"), OvDatabaseCondition::greaterThan},
        {tr("is empty"), OvDatabaseCondition::isEmpty}};
    // The operator travels as the item's data, so applyFilter does not depend on the translated
    // text or on the order of the list.
    for (const auto &[text, op] : conditions)
        m_filterCondition->addItem(text, int(op));
    m_filterValue = new QLineEdit;
    m_filterValue->setAccessibleName(tr("Filter value"));
    m_filterValue->setPlaceholderText(tr("value, then Enter"));
    m_filterValue->setFixedWidth(180);
    connect(m_filterValue, &QLineEdit::returnPressed, this, &SampleDatabase::applyFilter);
    auto *apply = new MaterialButton(MaterialButton::Variant::text, tr("Filter"));
    connect(apply, &QAbstractButton::clicked, this, &SampleDatabase::applyFilter);
    m_clearFilter = new MaterialButton(MaterialButton::Variant::text, tr("Clear"));
    connect(m_clearFilter, &QAbstractButton::clicked, this, &SampleDatabase::clearFilter);
    auto *spacer = new QWidget;
    spacer->setFixedWidth(8);
    m_browseLayout->addWidget(
        buildSampleToolBar({m_count, toolbarLabel(tr("Filter:")), m_filterColumn, m_filterCondition, spacer,
                               m_filterValue, apply, m_clearFilter},
            56));

    // What the fetcher does, and the database's word on a refused edit.
    auto *statusRow = new QWidget;
    auto *statusLayout = new QHBoxLayout(statusRow);
    statusLayout->setContentsMargins(16, 4, 8, 4);
    m_status = bodyLabel();
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    statusLayout->addWidget(m_status, 1);
    m_sortProgress = new QProgressBar;
    m_sortProgress->setRange(0, 0); // busy: the database does not say how far its sort got
    m_sortProgress->setFixedWidth(140);
    m_sortProgress->setFormat(tr("Sorting…"));
    m_sortProgress->setAccessibleName(tr("Sorting"));
    m_sortProgress->hide();
    statusLayout->addWidget(m_sortProgress);
    m_reconnect = new MaterialButton(MaterialButton::Variant::outlined, tr("Reconnect"));
    // Hidden until updateStatus finds the connection lost or failed.
    m_reconnect->hide();
    connect(m_reconnect, &QAbstractButton::clicked, this, [this] {
        if (m_source)
            m_source->reconnect();
    });
    statusLayout->addWidget(m_reconnect);
    m_browseLayout->addWidget(statusRow);
    m_message = bodyLabel();
    m_message->setContentsMargins(16, 0, 16, 4);
    m_message->setWordWrap(true);
    m_message->hide();
    m_browseLayout->addWidget(m_message);
    // Must stay the last item of this layout: showTable removes the last item and puts the view
    // there.
    m_browseLayout->addStretch(1); // the view takes this place once the table is open
    return m_browsePane;
}

// Creates the row source and shows the browse pane at once, with the status line reporting the
// connection; the table appears later, when the source emits opened. The source is used by raw
// pointer in the other methods, and this widget owns it.
void SampleDatabase::openDatabase(const OvDatabaseConnection &connection, const QString &table)
{
    // Only SQLite has a file to report; for another driver databaseFilePath() is empty.
    m_filePath = connection.driver == OvDatabaseDriver::sqlite ? connection.filePath : QString();
    m_source = new OvDatabaseRowSource(connection, table, {}, this);
    connect(m_source, &OvDatabaseRowSource::opened, this, &SampleDatabase::showTable);
    connect(m_source, &OvDatabaseRowSource::statusChanged, this, &SampleDatabase::updateStatus);
    connect(m_source->table(), &OvDatabaseTable::readErrorChanged, this, &SampleDatabase::updateStatus);
    // "Clear filter" of the view's notice clears the filter bar too.
    connect(m_source, &OvDatabaseRowSource::conditionsChanged, this, [this] {
        if (m_source->conditions().isEmpty())
            m_filterValue->clear();
    });
    m_stack->setCurrentWidget(m_browsePane);
    // Fills the status line right away instead of waiting for the first change signal.
    updateStatus();
}

// Finishes the browse pane once the columns are known: captions, filter choices, then the view. It
// expects to run once for a widget, since it appends to the filter box and takes the placeholder
// out of the layout.
void SampleDatabase::showTable()
{
    // kHeaders holds untranslated sources because it is initialised before main, when no
    // translator is installed. The lookup happens here, with the same context name as in the
    // QT_TRANSLATE_NOOP entries; a different one would find no translation.
    QHash<QString, QString> headers;
    for (auto it = kHeaders.begin(); it != kHeaders.end(); ++it)
        headers.insert(
            it.key(), QCoreApplication::translate("SampleDatabase", it.value().toUtf8().constData()));
    OvDatabaseRowSource::ColumnArgs options{.headers = headers, .widths = kWidths};
    for (const OvDatabaseTable::Column &c : m_source->table()->columns()) {
        if (kEditable.contains(c.name))
            options.editable << c.name;
        // The visible text is the caption, or the plain name for a column without one: "zip" shows
        // as "Zip", while "email" would stay "email". The data is the real column name, which
        // applyFilter sends to the source.
        m_filterColumn->addItem(headers.value(c.name, c.name), c.name);
    }
    // findData gives -1 when the table has no such column; the first column then stays selected.
    if (const int city = m_filterColumn->findData(QStringLiteral("city")); city >= 0)
        m_filterColumn->setCurrentIndex(city);
    // Columns and settings are members because the view is given their addresses below, so they
    // must outlive this call.
    m_columns = m_source->columns(options);
    m_settings.rowHeight = 36;
    m_settings.multiLineEdit = false;
    m_settings.headerSettings = OvItemsViewHeaderSettings::qtLike(); // sorting as in Qt's views
    m_view = new OvItemsViewWidget(
        {.source = m_source, .columns = &m_columns, .settings = &m_settings, .debugName = "database"});
    // The stretch held the place; the view takes it.
    delete m_browseLayout->takeAt(m_browseLayout->count() - 1);
    m_browseLayout->addWidget(m_view, 1);
    // Prefers the reason sent with the signal and falls back to the source's last error when that
    // is empty. The message stays until a later edit succeeds or a filter is applied.
    connect(
        m_view, &OvItemsViewWidget::editFailed, this, [this](int, const QString &column, const QString &why) {
            m_message->setText(tr("The database refused the edit of %1: %2")
                                   .arg(column, why.isEmpty() ? m_source->errorString() : why));
            m_message->show();
        });
    connect(m_view, &OvItemsViewWidget::valueEdited, this, [this] { m_message->hide(); });
    // Queued, so that listeners hear of the table only after control has returned to the event
    // loop.
    QMetaObject::invokeMethod(this, &SampleDatabase::tableShown, Qt::QueuedConnection);
}

// Replaces the current filter with the one condition in the filter bar; conditions do not add up.
// Does nothing before showTable has filled the column box.
void SampleDatabase::applyFilter()
{
    if (!m_source || m_filterColumn->count() == 0)
        return;
    const QString column = m_filterColumn->currentData().toString();
    const auto op = OvDatabaseCondition::Operator(m_filterCondition->currentData().toInt());
    const QString text = m_filterValue->text();
    // An empty value means no filter, except for "is empty", which needs no value. Choosing
    // "contains" and pressing Enter in an empty box thus shows all rows again.
    if (op != OvDatabaseCondition::isEmpty && text.isEmpty()) {
        clearFilter();
        return;
    }
    // The text goes to the database as a bound value; a number column reads it as a number,
    // and one that is none ("abc" for the id) is refused before any SQL is made.
    if (m_source->setConditions({{.column = column, .op = op, .value = text}})) {
        m_message->hide();
    } else {
        m_message->setText(tr("The filter was not applied: %1").arg(m_source->errorString()));
        m_message->show();
    }
}

// Removes the condition but leaves the chosen column and operator, ready for the next value.
void SampleDatabase::clearFilter()
{
    m_filterValue->clear();
    if (m_source)
        m_source->setConditions({});
}

// Rebuilds the whole status area from the source's current state instead of tracking changes, so
// it can be called at any time and in any order. It runs on status and read error signals and once
// from openDatabase.
void SampleDatabase::updateStatus()
{
    if (!m_source)
        return;
    const OvDatabaseTable::Status s = m_source->status();
    const int rows = m_source->rowCount();
    // The count may be an estimate; "about" stays in front of it until the source marks it exact.
    m_count->setText(s.rowCountExact ? tr("%L1 rows").arg(rows) : tr("about %L1 rows").arg(rows));
    QString connection;
    bool trouble = false;
    switch (s.connection) {
    case OvDatabaseTable::ConnectionState::opening:
        connection = tr("connecting…");
        break;
    case OvDatabaseTable::ConnectionState::connected:
        connection = tr("connected");
        break;
    case OvDatabaseTable::ConnectionState::disconnected:
        // Only the first line of the error is kept, because the status is a single line:
        // "timeout\ndetails" becomes "timeout".
        connection = tr("connection lost (%1); rows in sight return when it is back")
                         .arg(m_source->errorString().section(u'\n', 0, 0));
        trouble = true;
        break;
    case OvDatabaseTable::ConnectionState::failed:
        connection = tr("the table cannot be shown: %1").arg(m_source->errorString());
        trouble = true;
        break;
    }
    // The share is cut to a whole number, so 0.375 shows as 37 %. It is shown only until
    // positioning switches to samples.
    const QString positioning = s.positioning == OvDatabaseTable::Positioning::sampled
        ? tr("seeks from samples")
        : tr("OFFSET until sampled (%1 %)").arg(int(s.sampledFraction * 100));
    // The last two values go in with one arg call, which replaces both in a single pass; a "%1"
    // inside an error text is then not mistaken for a placeholder. A quiet table reads like "200
    // rows held · 0 queries in flight · seeks from samples · connected".
    QString text = tr("%L1 rows held · %2 queries in flight · %3 · %4")
                       .arg(s.rowsHeld)
                       .arg(s.queriesInFlight)
                       .arg(positioning, connection);
    // What failed, as the view's notice says it (with its ways out).
    if (const OvDatabaseTable::ReadError error = m_source->table()->readError()) {
        text += (error.waiting ? tr(" · waiting: %1") : tr(" · read failed: %1")).arg(error.message);
        trouble = true;
    } else if (s.refreshing) {
        text += tr(" · reading the rows in sight again");
    }
    m_status->setText(text);
    // The colour is set on every call, in both directions, so the line returns to normal after a
    // problem and takes the theme's current colours at the next update.
    QPalette palette = m_status->palette();
    palette.setColor(QPalette::WindowText,
        trouble ? OvTheme::color(OvColorRole::error) : OvTheme::color(OvColorRole::onSurfaceVariant));
    m_status->setPalette(palette);
    m_sortProgress->setVisible(s.sortInProgress);
    // Shown only in the two states that offer a way back by hand, not while connecting.
    m_reconnect->setVisible(s.connection == OvDatabaseTable::ConnectionState::disconnected
        || s.connection == OvDatabaseTable::ConnectionState::failed);
}

// ---- help ---------------------------------------------------------------------------------------

QString SampleDatabaseHelp::getCode()
{
    return sampleListing("item_views/demos/sample_database.cpp");
}

// The texts are Markdown, one tr call per line, so a translation can be made and changed line by
// line. Empty strings separate the blocks.
QWidget *SampleDatabaseHelp::buildHelp()
{
    return buildSampleHelp(helpText({
        tr("## Sample database table"),
        tr("Ten million people in a SQLite file, browsed as smoothly as a thousand: the view holds only "
           "the rows in sight, the database sorts, filters and stores edits."),
        "",
        tr("### Things of interest:"),
        tr("- Drag the scroll bar thumb anywhere: rows arrive in a moment, placeholders show until then"),
        tr("- Click a column header to sort (Shift adds a column); last name and city have an index"),
        tr("- Sorting by a column without an index takes a while: the old order stays meanwhile, a "
           "second click cancels it"),
        tr("- The filter bar asks the database; the value is never part of the SQL text, and one that is "
           "no value of its column (\"abc\" for the id) is refused with a message"),
        tr("- A read the database refuses shows a notice above the rows with Retry (and Clear filter or "
           "Cancel sort where they fit)"),
        tr("- Another program changed the file? Come back to the table (click into it): the rows in sight "
           "are read again"),
        tr("- Edit first name, last name or city in place; a refused edit shows the database's message"),
        tr("- Right click a column header to export every shown row as CSV: it is read from the "
           "database in the order and with the filter shown, while the window stays live"),
        tr("- The status line shows rows held, queries in flight and how rows are positioned"),
        "",
        tr("### Your own database:"),
        tr("- Start the app with --database postgresql://user@host:5432/dbname --table people"),
        tr("- The password comes from PGPASSWORD or ~/.pgpass and is never shown or stored"),
        "",
        tr("### Be aware:"),
        tr("- The first visit writes the file to the cache folder (about a minute for ten million rows)"),
    }));
}
