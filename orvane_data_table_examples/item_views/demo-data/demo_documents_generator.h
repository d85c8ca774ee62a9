#pragma once
// A random photo library for the image library sample: year, month and event folders, and
// thirty pictures in every event folder.
//
//   std::vector<DemoImageFolderPtr> folders = DemoDocumentsGenerator().generateImageLibrary();
//   folders[0]->name;                 // the oldest year, e.g. "2020"; the view's tree source
//   folders[2]->images.size();        // 30 when folders[2] is an event folder
//
// The folders come as one flat list in depth-first order (each year, then its months, each
// month then its events), the form an items view takes a tree in. All folders start collapsed.

#include "ov_items_view/ov_items_view_tree_item.h"

#include <QLocale>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

struct DemoImageFile
{
    QString name; // "<year>_<month>_<event>_<picture>img.jpg"
    qint64 size = 0; // bytes, 2 048 000 to 5 118 976
    QString type; // always "JPEG"
    QString persons; // three first names joined with ", "
    QString note; // "Note of image <year>_<event>_<picture>"

    QString toString() const { return name; }
};
using DemoImageFilePtr = std::shared_ptr<DemoImageFile>;

// A year, month or event folder; only event folders hold pictures.
struct DemoImageFolder : OvItemsViewTreeItem<DemoImageFolder>
{
    explicit DemoImageFolder(QString name)
        : name(std::move(name))
    {
    }

    std::vector<DemoImageFilePtr> images; // in picture order
    QString name;

    QString toString() const { return name; }
};
using DemoImageFolderPtr = std::shared_ptr<DemoImageFolder>;

class DemoDocumentsGenerator
{
public:
    // Draws a uniform whole number from 0 to bound - 1.
    using Draw = std::function<int(int bound)>;

    // Draws from a generator seeded from the system's entropy: every library differs.
    DemoDocumentsGenerator();
    // Draws through `draw` instead (a fixed seed, or a library of a chosen shape). The first
    // names and cities still come from the random address generator.
    explicit DemoDocumentsGenerator(Draw draw);

    // The folders of a new library: the five years before the current one, oldest first.
    std::vector<DemoImageFolderPtr> generateImageLibrary();

    // Adds the months (each kept with a chance of one in three, in month order) and their
    // 3 to 6 events (one count for the whole year) below `yearFolder`, and appends each new
    // folder to `folders` (a month before its events). A year may end up without months.
    void generateYear(
        std::vector<DemoImageFolderPtr> &folders, const DemoImageFolderPtr &yearFolder, int year);

    // "March" for 3: the full month name in American English.
    QString monthName(int month) const;

    Draw random;
    // Event folder names: "%" stands for a first name, "&" for a city. The spelling is the
    // sample data's own.
    const QStringList eventNameTemplates;
    const QString monthFormat = QStringLiteral("MMMM"); // in the en_US locale
};
