#include "item_views/demo-data/demo_item_generator.h"

namespace {

std::mt19937 newUnseededGenerator()
{
    std::random_device device;
    std::seed_seq seed{device(), device(), device(), device()};
    return std::mt19937(seed);
}

// Uniform in [0, bound - 1] without modulo bias; bound >= 1.
int draw(std::mt19937 &random, int bound)
{
    return std::uniform_int_distribution<int>(0, bound - 1)(random);
}

// Items between two progress reports (and two looks at whether to stop).
constexpr int kProgressStep = 16384;

} // namespace

std::mt19937 DemoItemGenerator::newGenerator() const
{
    return m_seed ? std::mt19937(*m_seed) : newUnseededGenerator();
}

std::vector<std::shared_ptr<DemoItem>> DemoItemGenerator::generateItems(
    int count, bool multiline, const DemoGenerationProgress &progress)
{
    std::vector<std::shared_ptr<DemoItem>> items;
    if (count <= 0)
        return items;
    // Two passes over the items: the records, then their texts.
    const qint64 total = 2 * qint64(count);
    auto goOn = [&](qint64 done) { return !progress || progress(done, total); };
    if (!goOn(0))
        return items;
    std::mt19937 random = newGenerator();
    items.reserve(std::size_t(count));
    const QString date = QStringLiteral("2024 1 1"); // one shared copy for every item
    const QString textStart = QStringLiteral("A short Text to show for item ");
    const QString lineStart = QStringLiteral("\r\nAnother Text Line with number ");
    // The records first, then their texts: a million records then lie next to each other in
    // memory, so passes that read one field of every item (filter, row heights, sort keys)
    // stream through it instead of hopping over the texts in between.
    for (int i = 1; i <= count; ++i) {
        items.push_back(std::make_shared<DemoItem>(DemoItem{.index = i, .date = date}));
        if (i % kProgressStep == 0 && !goOn(i))
            return {};
    }
    for (int i = 1; i <= count; ++i) {
        if (i % kProgressStep == 0 && !goOn(count + i))
            return {};
        DemoItem &item = *items[std::size_t(i - 1)];
        QString text = textStart + QString::number(i);
        double rowHeight = 35;
        if (multiline) {
            const int n = draw(random, 6); // 0..5: one line for 0 and 1, otherwise n lines
            for (int j = 1; j < n; ++j) {
                text += lineStart + QString::number(j);
                rowHeight += 20;
            }
        }
        item.pos = QStringLiteral("pos ") + QString::number(i);
        item.text = std::move(text);
        item.rowHeight = rowHeight;
    }
    goOn(total);
    return items;
}

int DemoItemGenerator::generateTreeItems(std::vector<std::shared_ptr<DemoTreeItem>> &items,
    int avgCountPerLevel, int currentLevel, int index, const std::shared_ptr<DemoTreeItem> &parent)
{
    std::mt19937 random = newGenerator();
    return generateTreeLevel(random, items, avgCountPerLevel, currentLevel, index, parent);
}

int DemoItemGenerator::generateTreeLevel(std::mt19937 &random,
    std::vector<std::shared_ptr<DemoTreeItem>> &items, int avgCountPerLevel, int currentLevel, int index,
    const std::shared_ptr<DemoTreeItem> &parent)
{
    if (currentLevel > 2)
        return index;
    const int range = int(2.0 * avgCountPerLevel / 1.5); // whole part; 4 → 5, 8 → 10
    if (range < 1)
        return index; // a draw needs at least one number to choose from
    const int count = draw(random, range) + avgCountPerLevel / 2;
    int r = index;
    for (int i = 0; i < count; ++i) {
        auto item = std::make_shared<DemoTreeItem>(
            DemoItem{.pos = QStringLiteral("Item ") + QString::number(i),
                .index = r,
                .text = QStringLiteral("A short Text to show for item ") + QString::number(r),
                .date = QStringLiteral("2024 1 1"),
                .rowHeight = 52},
            currentLevel);
        if (parent) {
            item->parent = parent;
            parent->children.push_back(item);
        }
        items.push_back(item);
        r = generateTreeLevel(random, items, avgCountPerLevel, currentLevel + 1, r + 1, item);
    }
    return r;
}
