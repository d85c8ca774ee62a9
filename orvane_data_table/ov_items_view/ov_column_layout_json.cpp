/*
 * Turns a view's column layout into JSON text and back. Writing concatenates one object per
 * column, taken from the columns themselves, while the quoting and width helpers define how
 * strings and numbers appear in such text. Reading goes through Qt's JSON parser and yields plain
 * entries without touching any view. Applying parses first and passes the entries to the view's
 * columns only if the whole text was accepted. The width bound is shared by both directions, so a
 * width the helper has clamped is accepted when read again.
 */
#include "ov_items_view/ov_column_layout_json.h"

#include "ov_items_view/ov_value.h"
#include "ov_items_view/private/core/ov_items_view_core.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <algorithm>
#include <cmath>

QString ovJsonQuote(const QString &text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += u'"';
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        switch (u) {
        case u'"':
            out += QLatin1String("\\\"");
            continue;
        case u'\\':
            out += QLatin1String("\\\\");
            continue;
        case u'\b':
            out += QLatin1String("\\b");
            continue;
        case u'\f':
            out += QLatin1String("\\f");
            continue;
        case u'\n':
            out += QLatin1String("\\n");
            continue;
        case u'\r':
            out += QLatin1String("\\r");
            continue;
        case u'\t':
            out += QLatin1String("\\t");
            continue;
        default:
            break;
        }
        // Raw, some readers lose these: Qt's drops U+FEFF at the start of a string, and
        // JavaScript before ES2019 ends a string literal at U+2028 or U+2029.
        bool escape = u < 0x20 || u == 0xFEFF || u == 0x2028 || u == 0x2029;
        if (c.isHighSurrogate())
            escape = !(i + 1 < n && text.at(i + 1).isLowSurrogate());
        else if (c.isLowSurrogate())
            escape = !(i > 0 && text.at(i - 1).isHighSurrogate());
        if (escape)
            out += QStringLiteral("\\u%1").arg(uint(u), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    out += u'"';
    return out;
}

QString ovLayoutWidthText(double width)
{
    // Must come before the clamp below, which would turn positive infinity into the maximum width
    // and pass NaN on.
    if (!std::isfinite(width))
        return QStringLiteral("100.0");
    // The reader turns "-0.0" into 0, so writing it would change the text on the next save.
    if (width == 0)
        return QStringLiteral("0.0");
    // A wider column would make the whole text refused when applied again.
    return ovDoubleToText(std::min(width, kOvMaxColumnWidth));
}

// Column order in the array is the current order in `state.columns`; with no columns the result is
// "[]".
QString ovColumnLayoutJson(const OvItemsViewCore &state)
{
    QString out = QStringLiteral("[");
    for (int c = 0; c < state.columns.columnCount(); ++c) {
        if (c > 0)
            out += u',';
        out += state.columns.columnAt(c).toJson();
    }
    out += u']';
    return out;
}

std::optional<std::vector<OvColumnLayoutEntry>> ovParseColumnLayoutJson(const QString &json, QString *error)
{
    // `error` may be null and is written only on failure, so a caller's string keeps its old
    // content after a success.
    auto fail = [error](const QString &message) {
        if (error)
            *error = message;
        return std::nullopt;
    };
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8(), &parseError);
    // The reported offset counts bytes of the UTF-8 form, not characters of `json`: an "é" before
    // the fault counts as two.
    if (parseError.error != QJsonParseError::NoError)
        return fail(QCoreApplication::translate("OvColumnLayoutJson", "not valid JSON: %1 at offset %2")
                        .arg(parseError.errorString())
                        .arg(parseError.offset));
    if (!doc.isArray())
        return fail(QCoreApplication::translate("OvColumnLayoutJson", "the layout is not a JSON array"));
    const QJsonArray array = doc.array();
    std::vector<OvColumnLayoutEntry> entries;
    entries.reserve(std::size_t(array.size()));
    for (qsizetype i = 0; i < array.size(); ++i) {
        const QString where = QCoreApplication::translate("OvColumnLayoutJson", "element %1: ").arg(i);
        const QJsonValue element = array.at(i);
        if (!element.isObject())
            return fail(where + QCoreApplication::translate("OvColumnLayoutJson", "not an object"));
        const QJsonObject object = element.toObject();
        const QJsonValue id = object.value(QLatin1String("id"));
        // A missing member reads as undefined, but an explicit null does not, so "id": null gets
        // the "not a string" message instead.
        if (id.isUndefined())
            return fail(where + QCoreApplication::translate("OvColumnLayoutJson", "\"id\" is missing"));
        if (!id.isString())
            return fail(where + QCoreApplication::translate("OvColumnLayoutJson", "\"id\" is not a string"));
        const QJsonValue width = object.value(QLatin1String("columnWidth"));
        if (width.isUndefined())
            return fail(
                where + QCoreApplication::translate("OvColumnLayoutJson", "\"columnWidth\" is missing"));
        if (!width.isDouble())
            return fail(
                where + QCoreApplication::translate("OvColumnLayoutJson", "\"columnWidth\" is not a number"));
        const double w = width.toDouble();
        // NaN and negative infinity would both pass the upper-bound test that follows.
        if (!std::isfinite(w))
            return fail(where
                + QCoreApplication::translate(
                    "OvColumnLayoutJson", "\"columnWidth\" is not a finite number"));
        // The bound itself is accepted, and so are zero and negative widths.
        if (w > kOvMaxColumnWidth)
            return fail(where
                + QCoreApplication::translate("OvColumnLayoutJson", "\"columnWidth\" is larger than %1")
                      .arg(kOvMaxColumnWidth));
        OvColumnPin pin = OvColumnPin::none;
        const QJsonValue pinned = object.value(QLatin1String("pinned"));
        if (!pinned.isUndefined()) {
            // A value that is not a string gives an empty `side`; the test below refuses it, null
            // included.
            const QString side = pinned.toString();
            if (!pinned.isString() || (side != u"left" && side != u"right" && side != u"none"))
                return fail(where
                    + QCoreApplication::translate(
                        "OvColumnLayoutJson", "\"pinned\" is not \"left\", \"right\" or \"none\""));
            pin = side == u"left"  ? OvColumnPin::left
                : side == u"right" ? OvColumnPin::right
                                   : OvColumnPin::none;
        }
        // Optional: written only for hidden columns, so a missing member means shown.
        const QJsonValue hidden = object.value(QLatin1String("hidden"));
        if (!hidden.isUndefined() && !hidden.isBool())
            return fail(
                where + QCoreApplication::translate("OvColumnLayoutJson", "\"hidden\" is not a boolean"));
        entries.push_back({id.toString(), w, pin, hidden.toBool(false)});
    }
    // An empty array gives an engaged optional holding no entries, so callers must test the
    // optional and not the vector's size. Repeated ids are still present here.
    return entries;
}

OvColumnLayoutResult ovApplyColumnLayoutJson(OvItemsViewCore &state, const QString &json)
{
    QString error;
    const auto entries = ovParseColumnLayoutJson(json, &error);
    if (!entries)
        return {error};
    return state.columns.applyLayout(*entries);
}
