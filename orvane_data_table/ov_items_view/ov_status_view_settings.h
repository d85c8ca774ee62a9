#pragma once
// The status side bar of an items view: a 30-px strip at the view's right edge that draws, per
// status category, a short coloured tick at the height of every matching displayed item.
// Hovering a tick shows a tooltip in the category's colour, tapping it jumps the view to the
// item; the settings button at the top opens a popup that chooses which categories are drawn.
//
//   settings.statusViewSettings = std::make_shared<OvStatusViewSettings<Item>>(OvStatusViewSettings<Item>{
//       .itemsDef = {{.text = "Wrong address", .color = 0xFFF44336,
//                     .showItem = [](const Item &i) { return i->status == Status::addressWrong; },
//                     .tooltipText = [](const Item &i) { return i->name; }}}});
//
// The bar follows the view's displayed rows (filter and sort), not the source. It only chooses
// which ticks are drawn; it never filters the view. After changing items or categories in
// place, refresh the view.

#include <QPointer>
#include <QRgb>
#include <QString>

#include <functional>
#include <vector>

template <class T> class OvItemsView;

template <class T> struct OvStatusViewItemsDef
{
    QString text; // category name, shown in the filter popup
    QRgb color = 0xFF000000; // ticks and their tooltips (ARGB)
    std::function<bool(const T &)> showItem; // the item belongs to the category
    bool displayItems = true; // the ticks are drawn; the filter popup toggles it
    std::function<QString(const T &)> tooltipText;
};

template <class T> struct OvStatusViewSettings
{
    std::vector<OvStatusViewItemsDef<T>> itemsDef; // the categories, in drawing order
    // Set by the view that shows the bar (tapping a tick jumps it); null while none does.
    QPointer<OvItemsView<T>> itemsView;
};
