// Applies arbitrary texts as column layouts to the data state of a view with five columns.
// Beyond "no crash":
// - a refused text leaves every column exactly as it was (object, position, width bits);
// - an accepted text gives the layout its entries call for: the named columns first in the
//   order of the entries (unknown and repeated ids skipped) with their widths, the others after
//   them in their previous order with theirs;
// - the layout then written reads back unchanged, and writing it again gives the same text.
#include "ov_items_view/ov_column_layout_json.h"
#include "ov_items_view/private/core/ov_items_view_state.h"

#include <QString>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using Item = std::shared_ptr<int>;

struct ColumnShot
{
    const OvItemsViewColumnDefBase *column;
    QString id;
    std::uint64_t width; // bits, so that -0.0 and 0.0 differ
    std::uint64_t resizeWidth;
    bool operator==(const ColumnShot &) const = default;
};
using LayoutShot = std::vector<ColumnShot>;

// The definitions and the view's column state: the width a resize starts from follows a layout.
LayoutShot shoot(const OvColumnDefs<Item> &columns, const OvColumnState &state)
{
    LayoutShot shot;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const auto &c = columns[i];
        shot.push_back({c.get(), c->id, std::bit_cast<std::uint64_t>(c->columnWidth),
            std::bit_cast<std::uint64_t>(state.resizeWidth(int(i)))});
    }
    return shot;
}

QString describe(const LayoutShot &shot)
{
    QString out;
    for (const ColumnShot &c : shot)
        out += QStringLiteral("%1:%2 ").arg(c.id).arg(std::bit_cast<double>(c.width), 0, 'g', 17);
    return out;
}

[[noreturn]] void fail(
    const char *what, const QString &input, const LayoutShot &expected, const LayoutShot &got)
{
    std::fprintf(stderr, "column layout: %s\n  input: %s\n  expected: %s\n  got:      %s\n", what,
        qPrintable(input), qPrintable(describe(expected)), qPrintable(describe(got)));
    std::abort();
}

// The layout the entries call for, from the layout before.
LayoutShot expectedLayout(const LayoutShot &before, const std::vector<OvColumnLayoutEntry> &entries)
{
    LayoutShot rest = before;
    LayoutShot named;
    for (const OvColumnLayoutEntry &entry : entries) {
        for (auto it = rest.begin(); it != rest.end(); ++it) {
            if (it->id != entry.id)
                continue;
            ColumnShot c = *it;
            c.width = c.resizeWidth = std::bit_cast<std::uint64_t>(entry.columnWidth);
            named.push_back(c);
            rest.erase(it);
            break;
        }
    }
    named.insert(named.end(), rest.begin(), rest.end());
    return named;
}

void check(const QString &text)
{
    std::vector<Item> items{std::make_shared<int>(1), std::make_shared<int>(2)};
    OvColumnDefs<Item> columns;
    // Ids a mutated seed reaches easily, an empty one and one outside Latin-1.
    for (auto [id, width] :
        {std::pair{"pos", 80.0}, {"index", 50.5}, {"", 0.0}, {"text", -3.0}, {"\u00fc\U0001F600", 99999.5}})
        columns.push_back(
            OvItemsViewColumnDef<Item>::create({.id = QString::fromUtf8(id), .columnWidth = width}));
    OvItemsViewState<Item> state(
        columns, items, [] {}, nullptr, nullptr);
    auto shoot = [&](const OvColumnDefs<Item> &list) { return ::shoot(list, state.core.columns); };

    const LayoutShot before = shoot(columns);
    QString error;
    const auto entries = ovParseColumnLayoutJson(text, &error);
    const OvColumnLayoutResult result = ovApplyColumnLayoutJson(state.core, text);
    if (result.ok() != entries.has_value())
        fail("the reader and the apply step disagree on the text", text, before, shoot(columns));
    if (!result) {
        if (result.error.isEmpty())
            fail("refused without an error", text, before, shoot(columns));
        if (shoot(columns) != before)
            fail("a refused text changed the layout", text, before, shoot(columns));
        return;
    }
    const LayoutShot applied = shoot(columns);
    const LayoutShot expected = expectedLayout(before, *entries);
    if (applied != expected)
        fail("the accepted layout is not the one its entries call for", text, expected, applied);

    const QString written = ovColumnLayoutJson(state.core);
    const OvColumnLayoutResult again = ovApplyColumnLayoutJson(state.core, written);
    if (!again)
        fail(qPrintable(QStringLiteral("the written layout is refused: ") + again.error), written, applied,
            shoot(columns));
    // Widths the writer clamps or replaces (non-finite, beyond the bound) cannot come from an
    // accepted text, so the layout must read back bit for bit, -0.0 as 0.0 apart.
    LayoutShot reread = shoot(columns);
    LayoutShot expectedReread = applied;
    for (ColumnShot &c : expectedReread) {
        if (std::bit_cast<double>(c.width) == 0)
            c.width = c.resizeWidth = std::bit_cast<std::uint64_t>(0.0);
    }
    if (reread != expectedReread)
        fail("the written layout does not read back to itself", written, expectedReread, reread);
    if (ovColumnLayoutJson(state.core) != written)
        fail("a second save gives another text", written, applied, reread);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    check(QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size)));
    return 0;
}
