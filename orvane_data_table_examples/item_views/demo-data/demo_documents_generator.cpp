/*
 * Builds a random picture library as a tree that is also a flat list. generateImageLibrary() adds
 * a folder per year and lets generateYear() append the months, events and pictures below it.
 * makeChild() links each new folder into the tree, and the caller then appends the same object to
 * the list, so the order of these calls is what makes the list depth-first. Shapes, name templates
 * and sizes are drawn through `random`, while names and cities come from the address generator.
 */
#include "item_views/demo-data/demo_documents_generator.h"

#include "ov_random_data_generators/addresses/ov_random_address_generator.h"

#include <QDate>

#include <random>

namespace {

QStringList templates()
{
    return {
        QStringLiteral("Images of %"),
        QStringLiteral("Party of %"),
        QStringLiteral("%'s Party'"),
        QStringLiteral("At the house of %"),
        QStringLiteral("Garten party at %"),
        QStringLiteral("House of %"),
        QStringLiteral("Childrens event at %'s house"),
        QStringLiteral("New house of %"),
        QStringLiteral("Vacations with %"),
        QStringLiteral("Beachparty with %"),
        QStringLiteral("Shopping with %"),
        QStringLiteral("Dance with %"),
        QStringLiteral("Sundset at &"),
        QStringLiteral("Golf party at &"),
        QStringLiteral("Sunrise at &"),
        QStringLiteral("Party at &"),
        QStringLiteral("Shopping at &"),
        QStringLiteral("&'s parking lot"),
        QStringLiteral("Merriage at &"),
        QStringLiteral("Trip to &"),
    };
}

// `parent` must not be null. The child is linked both ways and sits one level deeper; adding it to
// the flat list is left to the caller.
DemoImageFolderPtr makeChild(const QString &name, const DemoImageFolderPtr &parent)
{
    auto folder = std::make_shared<DemoImageFolder>(name);
    folder->parent = parent;
    folder->level = parent->level + 1;
    parent->children.push_back(folder);
    return folder;
}

} // namespace

// Passes an empty function, which the other constructor replaces with a seeded engine.
DemoDocumentsGenerator::DemoDocumentsGenerator()
    : DemoDocumentsGenerator(Draw{})
{
}

DemoDocumentsGenerator::DemoDocumentsGenerator(Draw draw)
    : random(std::move(draw))
    , eventNameTemplates(templates())
{
    if (!random) {
        // The engine sits behind a shared pointer, so copies of the function go on with one common
        // sequence instead of each repeating it.
        random = [engine = std::make_shared<std::mt19937_64>(std::random_device{}())](
                     int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(*engine); };
    }
}

QString DemoDocumentsGenerator::monthName(int month) const
{
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    // Year and day only complete the date. `month` runs from 1 to 12; anything else makes an
    // invalid date and an empty text.
    return locale.toString(QDate(2000, month, 1), monthFormat);
}

std::vector<DemoImageFolderPtr> DemoDocumentsGenerator::generateImageLibrary()
{
    std::vector<DemoImageFolderPtr> folders;
    const int currentYear = QDate::currentDate().year();
    // In 2025 this gives 2020 to 2024; the current year is left out.
    for (int year = currentYear - 5; year < currentYear; ++year) {
        auto yearFolder = std::make_shared<DemoImageFolder>(QString::number(year));
        // Appended before its months, which keeps a parent ahead of its children in the list.
        folders.push_back(yearFolder);
        generateYear(folders, yearFolder, year);
    }
    return folders;
}

// `yearFolder` must not refer to an element of `folders`: the list grows here, and a reallocation
// would leave the reference dangling.
void DemoDocumentsGenerator::generateYear(
    std::vector<DemoImageFolderPtr> &folders, const DemoImageFolderPtr &yearFolder, int year)
{
    if (!yearFolder)
        return;
    // Drawn once before the months: 0 to 3 plus 3 gives 3 to 6 events for each month that is kept.
    const int eventCount = random(4) + 3;
    const QString yearText = QString::number(year);
    for (int month = 1; month <= 12; ++month) {
        if (random(3) != 0)
            continue;
        const QString monthText = QString::number(month);
        auto monthFolder = makeChild(monthText + u' ' + monthName(month), yearFolder);
        folders.push_back(monthFolder);

        for (int event = 0; event < eventCount; ++event) {
            const RandomAddress address = RandomAddressGenerator::generateFakeAddressUs();
            // The draw is used as an index, so a supplied `random` must stay below its bound.
            QString name = eventNameTemplates[random(int(eventNameTemplates.size()))];
            // Each template holds one of the two marks, so one of the replacements changes
            // nothing: "Party of %" with Anna becomes "Party of Anna".
            name.replace(u'%', address.firstName).replace(u'&', address.city);
            auto eventFolder = makeChild(name, monthFolder);
            folders.push_back(eventFolder);

            const QString eventText = QString::number(event);
            eventFolder->images.reserve(30);
            for (int picture = 0; picture < 30; ++picture) {
                const QString pictureText = QString::number(picture);
                auto image = std::make_shared<DemoImageFile>();
                // Picture 7 of event 0 in March 2024 is "2024_3_0_7img.jpg"; events and pictures
                // count from 0, and nothing is padded.
                image->name = yearText + u'_' + monthText + u'_' + eventText + u'_' + pictureText
                    + QStringLiteral("img.jpg");
                // Whole KiB: a draw of 500 gives 2500 * 1024 = 2,560,000 bytes.
                image->size = (2000 + qint64(random(3000))) * 1024;
                image->type = QStringLiteral("JPEG");
                QStringList persons;
                for (int p = 0; p < 3; ++p)
                    persons << RandomAddressGenerator::generateFakeAddressUs().firstName;
                image->persons = persons.join(QStringLiteral(", "));
                image->note
                    = QStringLiteral("Note of image ") + yearText + u'_' + eventText + u'_' + pictureText;
                eventFolder->images.push_back(std::move(image));
            }
        }
    }
}
