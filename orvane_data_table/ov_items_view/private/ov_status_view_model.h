#pragma once
// Internal to the items view, not part of the API.
//
// The status side bar's view of an items view of item type T: the categories of the settings'
// statusViewSettings (read at each call, so the application may swap the record) and the
// view's displayed rows.

#include "ov_items_view/ov_status_view_settings.h"
#include "ov_items_view/private/ov_prefetch.h"
#include "ov_items_view/private/ov_status_view.h"

#include <algorithm>
#include <cstddef>
#include <vector>

template <class T> class _OvStatusViewModelFor final : public OvStatusViewModel
{
public:
    explicit _OvStatusViewModelFor(OvItemsView<T> *view)
        : m_view(view)
    {
    }

    int categoryCount() const override
    {
        const OvStatusViewSettings<T> *s = settings();
        return s ? int(s->itemsDef.size()) : 0;
    }
    QString categoryText(int c) const override { return def(c) ? def(c)->text : QString(); }
    QRgb categoryColor(int c) const override { return def(c) ? def(c)->color : 0; }
    bool isCategoryDisplayed(int c) const override { return def(c) && def(c)->displayItems; }
    void setCategoryDisplayed(int c, bool displayed) override
    {
        if (OvStatusViewItemsDef<T> *d = def(c))
            d->displayItems = displayed;
    }
    int displayedCount() const override
    {
        const auto *state = m_view->state();
        return state ? int(state->displayedItems.size()) : 0;
    }
    void collectRows(const std::vector<int> &categories, std::vector<std::vector<int> *> &out, int from,
        int to) const override
    {
        const auto *state = m_view->state();
        const OvStatusViewSettings<T> *s = settings();
        if (!state || !s)
            return;
        std::vector<const std::function<bool(const T &)> *> tests;
        for (int c : categories)
            tests.push_back(&s->itemsDef[std::size_t(c)].showItem);
        const auto &rows = state->displayedItems;
        const std::size_t n = std::min(rows.size(), std::size_t(std::max(0, to)));
        const std::size_t k = tests.size();
        for (std::size_t row = std::size_t(std::max(0, from)); row < n; ++row) {
            // The tests read every item once: a million separately allocated items make this
            // pass wait on memory unless the loads are started ahead.
            if (row + kOvPrefetchDistance < n)
                ovPrefetchItem(rows[row + kOvPrefetchDistance]);
            const T &item = rows[row];
            for (std::size_t i = 0; i < k; ++i) {
                if (*tests[i] && (*tests[i])(item))
                    out[i]->push_back(int(row));
            }
        }
    }
    int firstRowIn(int category, int from, int to) const override
    {
        const OvStatusViewItemsDef<T> *d = def(category);
        const auto *state = m_view->state();
        if (!d || !d->showItem || !state)
            return -1;
        const auto &rows = state->displayedItems;
        const int n = int(std::min(rows.size(), std::size_t(std::max(0, to))));
        for (int row = std::max(0, from); row < n; ++row) {
            if (d->showItem(rows[std::size_t(row)]))
                return row;
        }
        return -1;
    }
    QString tooltipText(int c, int row) const override
    {
        const OvStatusViewItemsDef<T> *d = def(c);
        const auto *state = m_view->state();
        if (!d || !d->tooltipText || !state || row < 0 || std::size_t(row) >= state->displayedItems.size())
            return QString();
        return d->tooltipText(state->displayedItems[std::size_t(row)]);
    }
    void jumpTo(int row) override
    {
        const OvStatusViewSettings<T> *s = settings();
        const auto *state = m_view->state();
        if (!s || !s->itemsView || !state || row < 0 || std::size_t(row) >= state->displayedItems.size())
            return;
        // A copy: the jump may change the rows the reference points into.
        const T item = state->displayedItems[std::size_t(row)];
        s->itemsView->jumpTo(item);
    }

private:
    OvStatusViewSettings<T> *settings() const
    {
        const auto *state = m_view->state();
        return state && state->settings ? state->settings->statusViewSettings.get() : nullptr;
    }
    OvStatusViewItemsDef<T> *def(int c) const
    {
        OvStatusViewSettings<T> *s = settings();
        if (!s || c < 0 || std::size_t(c) >= s->itemsDef.size())
            return nullptr;
        return &s->itemsDef[std::size_t(c)];
    }

    OvItemsView<T> *m_view;
};
