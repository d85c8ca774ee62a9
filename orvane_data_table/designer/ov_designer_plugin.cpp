#include "ov_designer_plugin.h"

#include "ov_items_view/ov_model_items_view.h"

#include <QCoreApplication>
#include <QIcon>

OvModelItemsViewDesignerPlugin::OvModelItemsViewDesignerPlugin(QObject *parent)
    : QObject(parent)
{
}

QString OvModelItemsViewDesignerPlugin::name() const
{
    return QStringLiteral("OvModelItemsView");
}

QString OvModelItemsViewDesignerPlugin::group() const
{
    return QStringLiteral("Orvane Data Table");
}

QString OvModelItemsViewDesignerPlugin::toolTip() const
{
    return QCoreApplication::translate("OvDesignerPlugin", "Items view over a Qt item model");
}

QString OvModelItemsViewDesignerPlugin::whatsThis() const
{
    return QCoreApplication::translate("OvDesignerPlugin",
        "A virtualised table or tree over a QAbstractItemModel. Set the model in code after "
        "setupUi: view->setModel(model).");
}

QString OvModelItemsViewDesignerPlugin::includeFile() const
{
    return QStringLiteral("ov_items_view/ov_model_items_view.h");
}

QIcon OvModelItemsViewDesignerPlugin::icon() const
{
    return {};
}

bool OvModelItemsViewDesignerPlugin::isContainer() const
{
    return false;
}

QWidget *OvModelItemsViewDesignerPlugin::createWidget(QWidget *parent)
{
    return new OvModelItemsView(parent);
}

bool OvModelItemsViewDesignerPlugin::isInitialized() const
{
    return m_initialized;
}

void OvModelItemsViewDesignerPlugin::initialize(QDesignerFormEditorInterface *)
{
    m_initialized = true;
}

QString OvModelItemsViewDesignerPlugin::domXml() const
{
    // What a new instance dropped on a form starts with.
    return QStringLiteral(R"(<ui language="c++">
 <widget class="OvModelItemsView" name="itemsView">
  <property name="geometry">
   <rect><x>0</x><y>0</y><width>400</width><height>300</height></rect>
  </property>
  <property name="toolTip"><string>Items view over a Qt item model</string></property>
 </widget>
</ui>
)");
}
