#pragma once
// The placeholder page at "todo-view": the sample frame around an apology, standing in for
// every sample page that is not written yet.

#include <QCoreApplication>
#include <QString>
#include <QWidget>

class ExampleView;

class ToDoView : public QWidget
{
    Q_OBJECT
public:
    explicit ToDoView(QWidget *parent = nullptr);

    ExampleView *exampleView() const { return m_frame; }

private:
    ExampleView *m_frame;
};

// Companion of ToDoView. The placeholder shows no listing: its code is the empty text.
class ToDoViewHelp
{
    Q_DECLARE_TR_FUNCTIONS(ToDoViewHelp)
public:
    static QString getCode() { return {}; }
    static QWidget *buildHelp();
};
