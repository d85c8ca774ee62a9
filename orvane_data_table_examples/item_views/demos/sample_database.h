#pragma once
// A database table larger than memory in the items view: ten million people in a SQLite file
// (made once, in the cache folder), or a PostgreSQL table named on the command line. Only the
// rows in sight are held; the database sorts (header click), filters (the filter bar) and
// writes edits of the name and city columns. The status line shows what the fetcher is doing.

#include "ov_database/ov_database_connection.h"
#include "ov_items_view/ov_items_view_column_def.h"
#include "ov_items_view/ov_source_view_settings.h"

#include <QCoreApplication>
#include <QWidget>

class BackgroundTask;
class ExampleView;
class OvDatabaseRowSource;
class OvItemsViewWidget;
class ProgressPane;
class QAbstractButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QStackedLayout;
class QVBoxLayout;

class SampleDatabase : public QWidget
{
    Q_OBJECT
public:
    struct Options
    {
        QString database; // empty: the demo file; else a URL or a file path (--database)
        QString table; // empty: "people" (--table)
        QString cacheFolder; // where the demo file lives; empty: the user's cache folder
        int rows = 10'000'000; // people in the demo file
        int quickRows = 1'000'000; // the quicker first try
    };

    // Options from the application's command line.
    explicit SampleDatabase(QWidget *parent = nullptr);
    explicit SampleDatabase(Options options, QWidget *parent = nullptr);
    // Stops a generation (its half-written file goes) and the table's queries.
    ~SampleDatabase() override;

    ExampleView *exampleView() const { return m_frame; }
    // Null until the table is open.
    OvItemsViewWidget *itemsView() const { return m_view; }
    OvDatabaseRowSource *rowSource() const { return m_source; }
    QString databaseFilePath() const { return m_filePath; }

    // While the demo file is written.
    bool isGenerating() const { return m_task != nullptr; }
    ProgressPane *progressPane() const { return m_progress; }
    QLabel *progressText() const { return m_progressText; }
    QAbstractButton *cancelButton() const { return m_cancel; }
    QAbstractButton *quickerButton() const { return m_quicker; }
    // After a cancel or a failure: make the file (full size or quick).
    QAbstractButton *createButton() const { return m_create; }
    QAbstractButton *createQuickButton() const { return m_createQuick; }
    QLabel *choiceText() const { return m_choiceText; }

    // Browsing.
    QLabel *countLabel() const { return m_count; }
    QComboBox *filterColumn() const { return m_filterColumn; }
    QComboBox *filterCondition() const { return m_filterCondition; }
    QLineEdit *filterValue() const { return m_filterValue; }
    QAbstractButton *clearFilterButton() const { return m_clearFilter; }
    QLabel *statusLabel() const { return m_status; }
    QLabel *messageLabel() const { return m_message; }
    QProgressBar *sortProgress() const { return m_sortProgress; }
    QAbstractButton *reconnectButton() const { return m_reconnect; }

signals:
    // The view shows the table (a turn of the event loop after it took its place).
    void tableShown();

private:
    void startGenerating(int rows);
    void showChoice(const QString &text);
    void openDatabase(const OvDatabaseConnection &connection, const QString &table);
    void showTable();
    void applyFilter();
    void clearFilter();
    void updateStatus();
    QWidget *buildChoicePane();
    QWidget *buildProgressPane();
    QWidget *buildBrowsePane();

    Options m_options;
    QString m_filePath;
    ExampleView *m_frame = nullptr;
    QStackedLayout *m_stack = nullptr;

    QWidget *m_choicePane = nullptr;
    QLabel *m_choiceText = nullptr;
    QAbstractButton *m_create = nullptr;
    QAbstractButton *m_createQuick = nullptr;

    QWidget *m_progressPage = nullptr;
    ProgressPane *m_progress = nullptr;
    QLabel *m_progressText = nullptr;
    QAbstractButton *m_cancel = nullptr;
    QAbstractButton *m_quicker = nullptr;
    BackgroundTask *m_task = nullptr;
    int m_generatingRows = 0;

    QWidget *m_browsePane = nullptr;
    QVBoxLayout *m_browseLayout = nullptr;
    QLabel *m_count = nullptr;
    QComboBox *m_filterColumn = nullptr;
    QComboBox *m_filterCondition = nullptr;
    QLineEdit *m_filterValue = nullptr;
    QAbstractButton *m_clearFilter = nullptr;
    QLabel *m_status = nullptr;
    QLabel *m_message = nullptr;
    QProgressBar *m_sortProgress = nullptr;
    QAbstractButton *m_reconnect = nullptr;

    OvDatabaseRowSource *m_source = nullptr;
    OvSourceViewSettings m_settings;
    OvColumns m_columns;
    OvItemsViewWidget *m_view = nullptr;
};

class SampleDatabaseHelp
{
    Q_DECLARE_TR_FUNCTIONS(SampleDatabaseHelp)
public:
    static QString getCode();
    static QWidget *buildHelp();
};
