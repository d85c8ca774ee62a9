#pragma once
// The Qt Designer plugin of the library: offers OvModelItemsView in the widget box (group
// "Orvane Data Table") with the properties it declares (row height, header, selection, ...).
// Forms that use it compile with uic against the installed headers; the model is set in code
// after setupUi. Not part of the library's API: Designer and QUiLoader load it at run time.

#include <QObject>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

class OvModelItemsViewDesignerPlugin : public QObject, public QDesignerCustomWidgetInterface
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QDesignerCustomWidgetInterface")
    Q_INTERFACES(QDesignerCustomWidgetInterface)
public:
    explicit OvModelItemsViewDesignerPlugin(QObject *parent = nullptr);

    QString name() const override;
    QString group() const override;
    QString toolTip() const override;
    QString whatsThis() const override;
    QString includeFile() const override;
    QIcon icon() const override;
    bool isContainer() const override;
    QWidget *createWidget(QWidget *parent) override;
    bool isInitialized() const override;
    void initialize(QDesignerFormEditorInterface *core) override;
    QString domXml() const override;

private:
    bool m_initialized = false;
};
