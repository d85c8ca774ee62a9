/*
 * Looks up view texts in the application's installed translators, keyed by UTF-8 source text.
 */
#include "ov_items_view/ov_items_view_settings.h"

#include <QCoreApplication>

QString OvItemsViewTextSettings::translated(const QString &text)
{
    if (text.isEmpty())
        return text;
    // Keeps alive the bytes that constData() points to during the lookup.
    const QByteArray source = text.toUtf8();
    return QCoreApplication::translate("OvItemsViewTextSettings", source.constData());
}
