#pragma once
// Items views straight over Qt's own item models: a QFileSystemModel of a folder the page makes
// and fills (and removes when it goes), and beside it a QStandardItemModel of 100,000 people
// that the user edits, sorts by the header and filters.

#include "ov_items_view/ov_model_items_view.h"

#include <QCoreApplication>
#include <QWidget>

#include <functional>
#include <memory>

class BackgroundTask;
class ExampleView;
class ProgressPane;
class QFileSystemModel;
class QLineEdit;
class QStackedLayout;
class QStandardItemModel;
class QTemporaryDir;

class SampleQtModel : public QWidget
{
    Q_OBJECT
public:
    explicit SampleQtModel(QWidget *parent = nullptr, int rowCount = kRowCount);
    ~SampleQtModel() override;

    static constexpr int kRowCount = 100000;
    // Column numbers of the people model.
    enum Column { idColumn, nameColumn, cityColumn, amountColumn, paidColumn, columnCount };

    ExampleView *exampleView() const { return m_frame; }
    // Shown in place of the views while the folder and the rows are being made.
    ProgressPane *progressPane() const { return m_progress; }
    bool isGenerating() const { return m_rowsView == nullptr; }
    // Null while generating.
    OvModelItemsView *filesView() const { return m_filesView; }
    OvModelItemsView *rowsView() const { return m_rowsView; }
    QFileSystemModel *filesModel() const { return m_filesModel.get(); }
    QStandardItemModel *rowsModel() const { return m_rowsModel.get(); }
    QLineEdit *filterField() const { return m_filterField; }
    // The folder the page made; empty when it could not make one.
    QString folderPath() const;

    // A row passes when every word of `text` (split at blanks, case ignored) is in its first
    // name, last name or city.
    static std::function<bool(const QModelIndex &row)> filterFor(const QString &text);

signals:
    // The folder and the rows are there and both views show them.
    void modelsReady();

private:
    void showModels(std::unique_ptr<QStandardItemModel> rows);
    QWidget *buildFilterBar();

    int m_rowCount;
    // Declared before the models: the folder goes after the model that watches it.
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<QFileSystemModel> m_filesModel;
    std::unique_ptr<QStandardItemModel> m_rowsModel;
    ExampleView *m_frame = nullptr;
    QStackedLayout *m_bodyStack = nullptr;
    ProgressPane *m_progress = nullptr;
    OvModelItemsView *m_filesView = nullptr;
    OvModelItemsView *m_rowsView = nullptr;
    QLineEdit *m_filterField = nullptr;
    BackgroundTask *m_task = nullptr;
};

class SampleQtModelHelp
{
    Q_DECLARE_TR_FUNCTIONS(SampleQtModelHelp)
public:
    static QString getCode();
    static QWidget *buildHelp();
};
