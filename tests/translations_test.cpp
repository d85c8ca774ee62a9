// The translations: every .ts file of the repository complete (no unfinished, vanished or empty
// entry, the same placeholders as the source text), and German where a user sees it: the
// library's header menu, its default texts and its undo texts, the application's home page,
// catalogue and a sample page after installAppTranslations("de"), and English again for "en"
// or a language without a translation. The command line's --lang is read before the parser.
#include "app_command_line.h"
#include "app_translations.h"
#include "home_drawer.h"
#include "home_page.h"
#include "items_view_probe.h"
#include "main_app.h"
#include "ov_items_view/ov_items_view.h"
#include "utils/app_bar.h"
#include "utils/example_view.h"
#include "utils/router.h"
#include "utils/system_theme_detector.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>
#include <QXmlStreamReader>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

// ---- the .ts files --------------------------------------------------------------------------------

struct TsMessage
{
    QString context;
    QString source;
    bool numerus = false;
    QString translationType; // "" when finished
    QStringList forms; // the translation, or its numerus forms
};

// The messages of a .ts file, each with its context and its translation's forms.
std::vector<TsMessage> readAll(const QString &path, QString *error)
{
    std::vector<TsMessage> messages;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return messages;
    }
    QXmlStreamReader xml(&file);
    QString context;
    std::optional<TsMessage> open;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == u"name" && !open)
                context = xml.readElementText();
            else if (xml.name() == u"message")
                open = TsMessage{.context = context,
                    .numerus = xml.attributes().value(QStringLiteral("numerus")) == QStringLiteral("yes")};
            else if (open && xml.name() == u"source")
                open->source = xml.readElementText();
            else if (open && xml.name() == u"translation") {
                open->translationType = xml.attributes().value(QStringLiteral("type")).toString();
                if (!open->numerus)
                    open->forms = {xml.readElementText()};
            } else if (open && xml.name() == u"numerusform")
                open->forms << xml.readElementText();
        } else if (xml.isEndElement() && xml.name() == u"message" && open) {
            messages.push_back(*open);
            open.reset();
        }
    }
    if (xml.hasError())
        *error = xml.errorString();
    return messages;
}

// %1 .. %99, %L1 and %n, as a set: the translation may reorder them, not lose or add one.
QSet<QString> placeholders(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("%(L?[0-9]+|n)"));
    QSet<QString> found;
    for (const QRegularExpressionMatch &m : pattern.globalMatch(text))
        found << m.captured(0);
    return found;
}

class TranslationFile : public ::testing::TestWithParam<const char *>
{
};

TEST_P(TranslationFile, EveryTextIsTranslatedWithTheSamePlaceholders)
{
    QString error;
    const std::vector<TsMessage> messages = readAll(QString::fromUtf8(GetParam()), &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_GT(messages.size(), 50u) << "the file holds the texts of the code";
    QStringList faults;
    for (const TsMessage &m : messages) {
        const QString where = m.context + QStringLiteral(": \"") + m.source + u'"';
        if (!m.translationType.isEmpty())
            faults << where + QStringLiteral(" is ") + m.translationType;
        else if (m.forms.isEmpty() || m.forms.contains(QString()))
            faults << where + QStringLiteral(" has an empty translation");
        else if (m.numerus && m.forms.size() != 2)
            faults << where + QStringLiteral(" has ") + QString::number(m.forms.size())
                    + QStringLiteral(" plural forms, German has 2");
        for (const QString &form : m.forms) {
            if (placeholders(form) != placeholders(m.source))
                faults << where + QStringLiteral(" -> \"") + form
                        + QStringLiteral("\" changes the placeholders");
        }
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(German, TranslationFile, ::testing::Values(OV_LIBRARY_TS, OV_APP_TS),
    [](const ::testing::TestParamInfo<const char *> &info) {
        return std::string(info.index == 0 ? "Library" : "ExamplesApp");
    });

// ---- German where users see it ------------------------------------------------------------------

// Mouse events through the window, as the platform delivers them: a right press becomes a
// context menu event.
void rightClick(QWidget *w, QPoint pos)
{
    QTest::mouseClick(w->window()->windowHandle(), Qt::RightButton, {}, w->mapTo(w->window(), pos));
}

QString shownLabel(const QWidget *view)
{
    for (const QLabel *label : view->findChildren<QLabel *>())
        if (label->isVisible())
            return label->text();
    return {};
}

struct Row
{
    QString name;
    QString toString() const { return name; }
};
using RowPtr = std::shared_ptr<Row>;

class German : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(installAppTranslations(QStringLiteral("de")), QStringLiteral("de")); }
    void TearDown() override { installAppTranslations(QStringLiteral("en")); }
};

TEST_F(German, TheLibraryShowsItsMenuDefaultsAndUndoStepsInGerman)
{
    std::vector<RowPtr> rows{std::make_shared<Row>(Row{"a"}), std::make_shared<Row>(Row{"b"})};
    std::vector<RowPtr> none;
    OvColumnDefs<RowPtr> columns{OvItemsViewColumnDef<RowPtr>::create({.id = "name", .header = "Name"})};
    OvColumnDefs<RowPtr> emptyColumns{OvItemsViewColumnDef<RowPtr>::create({.id = "name", .header = "Name"})};
    OvItemsView<RowPtr> view({.itemsSource = &rows, .columnDefs = &columns});
    OvItemsView<RowPtr> empty({.itemsSource = &none, .columnDefs = &emptyColumns});
    QUndoStack undo;
    view.setUndoStack(&undo);
    view.resize(400, 300);
    empty.resize(400, 300);
    view.show();
    empty.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&empty));

    // The default text stays the English source in the settings; the view shows its translation.
    OvItemsViewTextSettings defaults;
    EXPECT_EQ(defaults.noDataToDisplay, QStringLiteral("No data to display..."));
    EXPECT_EQ(shownLabel(&empty), QStringLiteral("Keine Daten zum Anzeigen..."));

    QWidget *caption = probe::header(&view)->headerCell(0)->caption();
    rightClick(caption, QPoint(8, caption->height() / 2));
    QMenu *menu = probe::openMenu();
    ASSERT_TRUE(menu);
    EXPECT_EQ(probe::menuEntries(menu),
        QStringList({"Links anheften", "Rechts anheften", "--", "An Inhalt anpassen", "Alle Spalten anpassen",
            "--", "Spalte ausblenden", "Spalten anzeigen…", "--", "Als CSV exportieren…",
            "Ausgewählte Zeilen als CSV exportieren…"}));
    probe::choose(menu, QStringLiteral("Links anheften"));
    ASSERT_EQ(undo.count(), 1);
    EXPECT_EQ(undo.text(0), QStringLiteral("Spalte Name anheften"));
}

class StubDetector : public SystemThemeDetector
{
public:
    OvBrightness brightness() const override { return OvBrightness::light; }
};

TEST_F(German, TheAppShowsItsHomePageCatalogueAndSamplePagesInGerman)
{
    static QTemporaryDir cache; // the database page would write to the user's cache folder
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
    MainApp app(std::make_unique<StubDetector>());
    app.resize(1400, 900);
    app.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&app));
    Router *router = app.state().router();
    auto *home = qobject_cast<HomePage *>(router->homePage());
    ASSERT_TRUE(home);
    EXPECT_EQ(home->appBar()->title(), QStringLiteral("Orvane - Data Widgets - Beispiele"));
    EXPECT_TRUE(home->drawer()->entry(QStringLiteral("Einladungsübersicht")));
    EXPECT_FALSE(home->drawer()->entry(QStringLiteral("Invitation overview")));

    router->go(QStringLiteral("/sample-filter"));
    QApplication::processEvents();
    auto *frame = router->currentPage()->findChild<ExampleView *>();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->appBar()->title(), QStringLiteral("Beispiel Filter"));
    auto *view = router->currentPage()->findChild<OvItemsViewWidget *>();
    ASSERT_TRUE(view);
    QStringList captions;
    for (int c = 0; c < 3; ++c)
        captions << OvItemsViewTestAccess::core(view)->columns.columnAt(c).header;
    EXPECT_EQ(captions, QStringList({"Vorname", "Nachname", "Straße"}));
}

// ---- choosing the language ---------------------------------------------------------------------

TEST(Language, OnlyALanguageWithATranslationIsInstalledAndEnglishNeedsNone)
{
    struct Case
    {
        const char *asked;
        const char *shown;
        const char *homeTitle;
    };
    const Case cases[] = {
        {"de", "de", "Orvane - Data Widgets - Beispiele"},
        {"de_AT", "de", "Orvane - Data Widgets - Beispiele"},
        {"en", "en", "Orvane - Data Widgets - Examples"},
        {"fr", "en", "Orvane - Data Widgets - Examples"}, // no French translation: the source texts
        {"", "en", "Orvane - Data Widgets - Examples"}, // the test's system locale is C
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.asked);
        // Each call replaces what the one before installed.
        installAppTranslations(QStringLiteral("de"));
        EXPECT_EQ(installAppTranslations(QString::fromUtf8(c.asked)), QString::fromUtf8(c.shown));
        EXPECT_EQ(QCoreApplication::translate("HomePage", "Orvane - Data Widgets - Examples"),
            QString::fromUtf8(c.homeTitle));
    }
    installAppTranslations(QStringLiteral("en"));
}

TEST(Language, TheLangArgumentIsReadInBothForms)
{
    const std::pair<QStringList, QString> cases[] = {
        {{"app", "--lang", "de"}, "de"},
        {{"app", "--route", "/sample-filter", "--lang=de"}, "de"},
        {{"app", "--lang"}, ""}, // no value: the parser reports it
        {{"app", "--route", "--lang"}, ""},
        {{"app"}, ""},
    };
    for (const auto &[arguments, language] : cases)
        EXPECT_EQ(languageArgument(arguments), language) << arguments.join(u' ').toStdString();
}

} // namespace
