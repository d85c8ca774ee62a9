<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en_US">
<context>
    <name>AppBar</name>
    <message>
        <source>Open navigation menu</source>
        <translation>Navigationsmenü öffnen</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
</context>
<context>
    <name>AppCommandLine</name>
    <message>
        <source>Sample pages of the Orvane data table library.</source>
        <translation>Beispielseiten der Bibliothek Orvane Data Table.</translation>
    </message>
    <message>
        <source>Opens the page at LOCATION at start, e.g. /sample-explorer (default: /).</source>
        <translation>Öffnet beim Start die Seite am ORT, z. B. /sample-explorer (Standard: /).</translation>
    </message>
    <message>
        <source>LOCATION</source>
        <translation>ORT</translation>
    </message>
    <message>
        <source>The database page browses this database instead of its demo file, e.g. postgresql://user@host:5432/dbname (the password from PGPASSWORD or ~/.pgpass).</source>
        <translation>Die Datenbankseite zeigt diese Datenbank statt ihrer Demodatei, z. B. postgresql://user@host:5432/dbname (das Passwort aus PGPASSWORD oder ~/.pgpass).</translation>
    </message>
    <message>
        <source>URL</source>
        <translation>URL</translation>
    </message>
    <message>
        <source>The table or view the database page shows (default: people).</source>
        <translation>Die Tabelle oder Sicht, die die Datenbankseite zeigt (Standard: people).</translation>
    </message>
    <message>
        <source>NAME</source>
        <translation>NAME</translation>
    </message>
    <message>
        <source>Shows the application in LANGUAGE, e.g. de, or en for English (default: the system&apos;s language).</source>
        <translation>Zeigt die Anwendung in SPRACHE, z. B. de, oder en für Englisch (Standard: die Sprache des Systems).</translation>
    </message>
    <message>
        <source>LANGUAGE</source>
        <translation>SPRACHE</translation>
    </message>
</context>
<context>
    <name>BrightnessControl</name>
    <message>
        <source>Brightness</source>
        <translation>Helligkeit</translation>
    </message>
</context>
<context>
    <name>CodeView</name>
    <message>
        <source>Copy code</source>
        <translation>Code kopieren</translation>
    </message>
    <message>
        <source>View help</source>
        <translation>Hilfe anzeigen</translation>
    </message>
</context>
<context>
    <name>DemoDatabaseGenerator</name>
    <message>
        <source>The number of rows cannot be negative.</source>
        <translation>Die Zeilenzahl darf nicht negativ sein.</translation>
    </message>
    <message>
        <source>Cannot create the folder %1.</source>
        <translation>Der Ordner %1 kann nicht angelegt werden.</translation>
    </message>
    <message>
        <source>Cannot create %1</source>
        <translation>%1 kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>Cannot prepare the table</source>
        <translation>Die Tabelle kann nicht vorbereitet werden</translation>
    </message>
    <message>
        <source>Cannot write the rows</source>
        <translation>Die Zeilen können nicht geschrieben werden</translation>
    </message>
    <message>
        <source>Cannot index and analyse the table</source>
        <translation>Die Tabelle kann nicht indiziert und analysiert werden</translation>
    </message>
    <message>
        <source>Cannot move the finished file to %1.</source>
        <translation>Die fertige Datei kann nicht nach %1 verschoben werden.</translation>
    </message>
</context>
<context>
    <name>ExampleView</name>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>Divider between sample and side pane</source>
        <translation>Trenner zwischen Beispiel und Seitenbereich</translation>
    </message>
    <message>
        <source>Brightness:</source>
        <translation>Helligkeit:</translation>
    </message>
</context>
<context>
    <name>HelpView</name>
    <message>
        <source>View code</source>
        <translation>Code anzeigen</translation>
    </message>
</context>
<context>
    <name>HomeDrawer</name>
    <message>
        <source>Navigation menu</source>
        <translation>Navigationsmenü</translation>
    </message>
    <message>
        <source>Intros</source>
        <translation>Einführungen</translation>
    </message>
    <message>
        <source>Invitation overview</source>
        <translation>Einladungsübersicht</translation>
    </message>
    <message>
        <source>1 million rows</source>
        <translation>1 Million Zeilen</translation>
    </message>
    <message>
        <source>Sample Offer (Pro)</source>
        <translation>Beispielangebot (Pro)</translation>
    </message>
    <message>
        <source>Getting started</source>
        <translation>Erste Schritte</translation>
    </message>
    <message>
        <source>Min sample ItemsView</source>
        <translation>Minimalbeispiel ItemsView</translation>
    </message>
    <message>
        <source>Min sample DataTable View</source>
        <translation>Minimalbeispiel DataTable-Ansicht</translation>
    </message>
    <message>
        <source>Min sample edit</source>
        <translation>Minimalbeispiel Bearbeiten</translation>
    </message>
    <message>
        <source>Min sample tree (Pro)</source>
        <translation>Minimalbeispiel Baum (Pro)</translation>
    </message>
    <message>
        <source>Feature Samples</source>
        <translation>Funktionsbeispiele</translation>
    </message>
    <message>
        <source>Reorder with auto scroll</source>
        <translation>Umordnen mit automatischem Bildlauf</translation>
    </message>
    <message>
        <source>Drag Drop between lists</source>
        <translation>Ziehen und Ablegen zwischen Listen</translation>
    </message>
    <message>
        <source>Drag Drop between trees (Pro)</source>
        <translation>Ziehen und Ablegen zwischen Bäumen (Pro)</translation>
    </message>
    <message>
        <source>Jump to Item</source>
        <translation>Zum Eintrag springen</translation>
    </message>
    <message>
        <source>Save and apply view state</source>
        <translation>Ansichtszustand speichern und anwenden</translation>
    </message>
    <message>
        <source>Inline (multiline) Edit</source>
        <translation>Direktes (mehrzeiliges) Bearbeiten</translation>
    </message>
    <message>
        <source>Selection modes</source>
        <translation>Auswahlmodi</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>Qt Tests</source>
        <translation>Qt-Tests</translation>
    </message>
    <message>
        <source>Scroll Test</source>
        <translation>Bildlauftest</translation>
    </message>
    <message>
        <source>Scroll Test 2</source>
        <translation>Bildlauftest 2</translation>
    </message>
    <message>
        <source>Working with Qt models</source>
        <translation>Arbeiten mit Qt-Modellen</translation>
    </message>
    <message>
        <source>Qt item models</source>
        <translation>Qt-Elementmodelle</translation>
    </message>
    <message>
        <source>Database table (10 million rows)</source>
        <translation>Datenbanktabelle (10 Millionen Zeilen)</translation>
    </message>
</context>
<context>
    <name>HomePage</name>
    <message>
        <source>Orvane - Data Widgets - Examples</source>
        <translation>Orvane - Data Widgets - Beispiele</translation>
    </message>
    <message>
        <source>Brightness:</source>
        <translation>Helligkeit:</translation>
    </message>
    <message>
        <source>Please be aware: All sample data is generated randomly!</source>
        <translation>Bitte beachten: Alle Beispieldaten werden zufällig erzeugt!</translation>
    </message>
    <message>
        <source>Wellcome to %1 Orvane DataViews</source>
        <translation>Willkommen bei den %1 Orvane DataViews</translation>
    </message>
    <message>
        <source>Collection of %1 Widgets to display a DataTable, TreeView, TreeListView, ListView and GridView with many options, editing, advanced drag and drop support and much more.</source>
        <translation>Sammlung von %1-Widgets zur Anzeige von DataTable, TreeView, TreeListView, ListView und GridView mit vielen Optionen, Bearbeitung, ausgefeiltem Ziehen und Ablegen und vielem mehr.</translation>
    </message>
    <message>
        <source>It can display:</source>
        <translation>Es kann anzeigen:</translation>
    </message>
    <message>
        <source>ItemsView</source>
        <translation>ItemsView</translation>
    </message>
    <message>
        <source>DataTable</source>
        <translation>DataTable</translation>
    </message>
    <message>
        <source>TreeView (Pro)</source>
        <translation>TreeView (Pro)</translation>
    </message>
    <message>
        <source>TreeListView or hierachical DataTable (Pro)</source>
        <translation>TreeListView oder hierarchische DataTable (Pro)</translation>
    </message>
    <message>
        <source>GridView (planned)</source>
        <translation>GridView (geplant)</translation>
    </message>
    <message>
        <source>It offers:</source>
        <translation>Es bietet:</translation>
    </message>
    <message>
        <source>horizontal and vertical scrolling</source>
        <translation>horizontalen und vertikalen Bildlauf</translation>
    </message>
    <message>
        <source>perfect virtualisation - even with individual rowheight per item</source>
        <translation>perfekte Virtualisierung - selbst mit eigener Zeilenhöhe je Eintrag</translation>
    </message>
    <message>
        <source>jump to item or index</source>
        <translation>Sprung zu Eintrag oder Index</translation>
    </message>
    <message>
        <source>inline edit and multirow edit</source>
        <translation>direktes Bearbeiten und Bearbeiten mehrerer Zeilen</translation>
    </message>
    <message>
        <source>reorder per drag and drop</source>
        <translation>Umordnen per Ziehen und Ablegen</translation>
    </message>
    <message>
        <source>drag and drop from and to other Widgets</source>
        <translation>Ziehen und Ablegen von und zu anderen Widgets</translation>
    </message>
    <message>
        <source>filtering</source>
        <translation>Filtern</translation>
    </message>
    <message>
        <source>column resize and reorder per drag and drop</source>
        <translation>Spaltenbreite und -reihenfolge per Ziehen und Ablegen</translation>
    </message>
    <message>
        <source>save and apply layout from and to JSON string</source>
        <translation>Layout als JSON-Text speichern und anwenden</translation>
    </message>
    <message>
        <source>and much more...</source>
        <translation>und vieles mehr...</translation>
    </message>
</context>
<context>
    <name>MinSampleDataTableView</name>
    <message>
        <source>Pos</source>
        <translation>Pos.</translation>
    </message>
    <message>
        <source>Index</source>
        <translation>Index</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Min-Sample DataTable</source>
        <translation>Minimalbeispiel DataTable</translation>
    </message>
</context>
<context>
    <name>MinSampleDataTableViewHelp</name>
    <message>
        <source>## Min Sample DataTable View</source>
        <translation>## Minimalbeispiel DataTable-Ansicht</translation>
    </message>
    <message>
        <source>This is a simple DataTable with 4 Columns.</source>
        <translation>Dies ist eine einfache DataTable mit 4 Spalten.</translation>
    </message>
    <message>
        <source>### Things of interest:</source>
        <translation>### Sehenswert:</translation>
    </message>
    <message>
        <source>- Columns can be reordered and resized</source>
        <translation>- Spalten lassen sich umordnen und in der Breite ändern</translation>
    </message>
    <message>
        <source>- Right click a column header to fit columns to their contents or export the rows as CSV</source>
        <translation>- Ein Rechtsklick auf einen Spaltenkopf passt Spalten an ihren Inhalt an oder exportiert die Zeilen als CSV</translation>
    </message>
    <message>
        <source>- Ctrl+Z undoes an edit, a tick, a row drop, a column move, resize, pin or hide (and Undo / Redo in the bar above), Ctrl+Y redoes it</source>
        <translation>- Strg+Z macht eine Änderung, ein Häkchen, ein Ablegen von Zeilen, das Verschieben, die Breite, das Anheften oder Ausblenden einer Spalte rückgängig (ebenso Rückgängig / Wiederholen in der Leiste oben), Strg+Y wiederholt es</translation>
    </message>
    <message>
        <source>- Hide a column from its header menu; &quot;Show columns…&quot; brings it back (one undo step each)</source>
        <translation>- Eine Spalte lässt sich über ihr Kopfmenü ausblenden; „Spalten anzeigen…“ holt sie zurück (je ein Rückgängig-Schritt)</translation>
    </message>
    <message>
        <source>- Pin a column to the left or right edge from its header menu, or drag its caption onto a pinned group: it stays in sight while the others scroll sideways</source>
        <translation>- Eine Spalte lässt sich über ihr Kopfmenü links oder rechts anheften, oder man zieht ihre Überschrift auf eine angeheftete Gruppe: Sie bleibt sichtbar, während die anderen seitlich rollen</translation>
    </message>
    <message>
        <source>- First column displays a custom Widget</source>
        <translation>- Die erste Spalte zeigt ein eigenes Widget</translation>
    </message>
    <message>
        <source>- Background Color is changed according to the item index (item data)</source>
        <translation>- Die Hintergrundfarbe richtet sich nach dem Index des Eintrags (Daten des Eintrags)</translation>
    </message>
    <message>
        <source>- This is only a simple sample but it could be anything complicated</source>
        <translation>- Dies ist nur ein einfaches Beispiel, es könnte aber beliebig aufwendig sein</translation>
    </message>
    <message>
        <source>- Just keep in mind, that performance is important while displaying a custom Widget</source>
        <translation>- Denken Sie nur daran, dass beim Anzeigen eines eigenen Widgets die Geschwindigkeit zählt</translation>
    </message>
    <message>
        <source>### Be aware:</source>
        <translation>### Zu beachten:</translation>
    </message>
</context>
<context>
    <name>MinSampleEdit</name>
    <message>
        <source>Index</source>
        <translation>Index</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Min-Sample DataTable</source>
        <translation>Minimalbeispiel DataTable</translation>
    </message>
</context>
<context>
    <name>MinSampleEditHelp</name>
    <message>
        <source>## Min Sample Inline Edit</source>
        <translation>## Minimalbeispiel direktes Bearbeiten</translation>
    </message>
    <message>
        <source>Here you can test editing the second and third column.</source>
        <translation>Hier können Sie das Bearbeiten der zweiten und dritten Spalte ausprobieren.</translation>
    </message>
    <message>
        <source>### Things of interest:</source>
        <translation>### Sehenswert:</translation>
    </message>
    <message>
        <source>- Multi Select with Check Box</source>
        <translation>- Mehrfachauswahl mit Kontrollkästchen</translation>
    </message>
    <message>
        <source>- Extended Multi Select with Keyboard support (shift and CTRL)</source>
        <translation>- Erweiterte Mehrfachauswahl mit der Tastatur (Umschalt und Strg)</translation>
    </message>
    <message>
        <source>- Inline editing</source>
        <translation>- Direktes Bearbeiten</translation>
    </message>
    <message>
        <source>- Multi row editing - just select more items and edit one of them and leave the cell</source>
        <translation>- Bearbeiten mehrerer Zeilen - einfach mehrere Einträge auswählen, einen davon bearbeiten und die Zelle verlassen</translation>
    </message>
    <message>
        <source>### Keyboard support:</source>
        <translation>### Tastatur:</translation>
    </message>
    <message>
        <source>- Tab Key moves right - shift Tab left</source>
        <translation>- Tab geht nach rechts - Umschalt+Tab nach links</translation>
    </message>
    <message>
        <source>- Enter Key moves down - shift Enter up</source>
        <translation>- Eingabe geht nach unten - Umschalt+Eingabe nach oben</translation>
    </message>
    <message>
        <source>- First and last Columns can not be edited</source>
        <translation>- Die erste und die letzte Spalte lassen sich nicht bearbeiten</translation>
    </message>
    <message>
        <source>### Be aware:</source>
        <translation>### Zu beachten:</translation>
    </message>
</context>
<context>
    <name>MinSampleItemsView</name>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Min-Sample ItemsView</source>
        <translation>Minimalbeispiel ItemsView</translation>
    </message>
</context>
<context>
    <name>MinSampleItemsViewHelp</name>
    <message>
        <source>## Min Sample Items View</source>
        <translation>## Minimalbeispiel ItemsView</translation>
    </message>
    <message>
        <source>This is a DataTable with just one Column and Header is not displayed.</source>
        <translation>Dies ist eine DataTable mit nur einer Spalte, ohne Spaltenkopf.</translation>
    </message>
    <message>
        <source>This is like a normal Qt ListView, with the advantage of auto virtualisation.</source>
        <translation>Sie gleicht einer gewöhnlichen Qt-ListView, mit dem Vorteil der automatischen Virtualisierung.</translation>
    </message>
    <message>
        <source>### Things of interest:</source>
        <translation>### Sehenswert:</translation>
    </message>
    <message>
        <source>- Single Column without header</source>
        <translation>- Eine Spalte ohne Kopf</translation>
    </message>
    <message>
        <source>- Column expanded in width to use the whole area</source>
        <translation>- Die Spalte nutzt die ganze Breite</translation>
    </message>
</context>
<context>
    <name>MinSampleMioRows</name>
    <message>
        <source>Pos</source>
        <translation>Pos.</translation>
    </message>
    <message>
        <source>Index</source>
        <translation>Index</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Text 2</source>
        <translation>Text 2</translation>
    </message>
    <message>
        <source>Text 3</source>
        <translation>Text 3</translation>
    </message>
    <message>
        <source>Text 4</source>
        <translation>Text 4</translation>
    </message>
    <message>
        <source>Min-Sample - One Millon Rows</source>
        <translation>Minimalbeispiel - Eine Million Zeilen</translation>
    </message>
    <message>
        <source>Generating %L1 rows</source>
        <translation>%L1 Zeilen werden erzeugt</translation>
    </message>
</context>
<context>
    <name>MinSampleMioRowsHelp</name>
    <message>
        <source>## One Millon Rows / Items</source>
        <translation>## Eine Million Zeilen / Einträge</translation>
    </message>
    <message>
        <source>Here you can test performance.</source>
        <translation>Hier können Sie die Geschwindigkeit testen.</translation>
    </message>
    <message>
        <source>### Things of interest:</source>
        <translation>### Sehenswert:</translation>
    </message>
    <message>
        <source>- Performance of vertical scrolling</source>
        <translation>- Geschwindigkeit des vertikalen Bildlaufs</translation>
    </message>
    <message>
        <source>- Accurat scroll handling</source>
        <translation>- Genaue Bildlaufsteuerung</translation>
    </message>
    <message>
        <source>- Even with individual row heights</source>
        <translation>- Auch mit eigener Höhe je Zeile</translation>
    </message>
    <message>
        <source>## Be aware:</source>
        <translation>## Zu beachten:</translation>
    </message>
    <message>
        <source>- In debug mode qt is pretty slow, especially wthin a Web Browser. Release Builds have a much better performance!</source>
        <translation>- Im Debug-Modus ist Qt recht langsam, besonders in einem Webbrowser. Release-Builds sind viel schneller!</translation>
    </message>
    <message>
        <source>- </source>
        <translation>- </translation>
    </message>
</context>
<context>
    <name>MinSampleTreeView</name>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Index</source>
        <translation>Index</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Min-Sample TreeView</source>
        <translation>Minimalbeispiel TreeView</translation>
    </message>
</context>
<context>
    <name>MinSampleTreeViewHelp</name>
    <message>
        <source>## Min Sample TreeView</source>
        <translation>## Minimalbeispiel TreeView</translation>
    </message>
    <message>
        <source>This is a DataTable with the first Column as a TreeViewColumnDefinition</source>
        <translation>Dies ist eine DataTable, deren erste Spalte eine TreeViewColumnDefinition ist</translation>
    </message>
    <message>
        <source>### Things of interest:</source>
        <translation>### Sehenswert:</translation>
    </message>
    <message>
        <source>- Expand an collapse items</source>
        <translation>- Einträge auf- und zuklappen</translation>
    </message>
    <message>
        <source>- Reorder items view Drag and Drop</source>
        <translation>- Einträge per Ziehen und Ablegen umordnen</translation>
    </message>
    <message>
        <source>- Right click a column header to fit columns to their contents or export the shown rows as CSV</source>
        <translation>- Ein Rechtsklick auf einen Spaltenkopf passt Spalten an ihren Inhalt an oder exportiert die angezeigten Zeilen als CSV</translation>
    </message>
    <message>
        <source>- Ctrl+Z undoes an edit, a tick, a row drop, a column move, resize, pin or hide (and Undo / Redo in the bar above), Ctrl+Y redoes it</source>
        <translation>- Strg+Z macht eine Änderung, ein Häkchen, ein Ablegen von Zeilen, das Verschieben, die Breite, das Anheften oder Ausblenden einer Spalte rückgängig (ebenso Rückgängig / Wiederholen in der Leiste oben), Strg+Y wiederholt es</translation>
    </message>
    <message>
        <source>- Hide a column from its header menu; &quot;Show columns…&quot; brings it back (one undo step each)</source>
        <translation>- Eine Spalte lässt sich über ihr Kopfmenü ausblenden; „Spalten anzeigen…“ holt sie zurück (je ein Rückgängig-Schritt)</translation>
    </message>
    <message>
        <source>- Pin a column to the left or right edge from its header menu, or drag its caption onto a pinned group: it stays in sight while the others scroll sideways</source>
        <translation>- Eine Spalte lässt sich über ihr Kopfmenü links oder rechts anheften, oder man zieht ihre Überschrift auf eine angeheftete Gruppe: Sie bleibt sichtbar, während die anderen seitlich rollen</translation>
    </message>
</context>
<context>
    <name>Router</name>
    <message>
        <source>Page not found</source>
        <translation>Seite nicht gefunden</translation>
    </message>
    <message>
        <source>No page is registered for the location &quot;%1&quot;.</source>
        <translation>Für den Ort „%1“ ist keine Seite eingetragen.</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
</context>
<context>
    <name>SampleCommon</name>
    <message>
        <source>Right now there is a performance bug in C++ for windows creating DateTime instances, so the date col is only displaying strings</source>
        <translation>Zurzeit gibt es in C++ unter Windows ein Leistungsproblem beim Erzeugen von DateTime-Objekten, daher zeigt die Datumsspalte nur Texte</translation>
    </message>
</context>
<context>
    <name>SampleDatabase</name>
    <message>
        <source>Sample database table</source>
        <translation>Beispiel Datenbanktabelle</translation>
    </message>
    <message>
        <source>Id</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>First name</source>
        <translation>Vorname</translation>
    </message>
    <message>
        <source>Last name</source>
        <translation>Nachname</translation>
    </message>
    <message>
        <source>Street</source>
        <translation>Straße</translation>
    </message>
    <message>
        <source>Zip</source>
        <translation>PLZ</translation>
    </message>
    <message>
        <source>City</source>
        <translation>Ort</translation>
    </message>
    <message>
        <source>State</source>
        <translation>Bundesstaat</translation>
    </message>
    <message>
        <source>Phone</source>
        <translation>Telefon</translation>
    </message>
    <message>
        <source>Mobile</source>
        <translation>Mobil</translation>
    </message>
    <message>
        <source>Cannot use --database: %1
The demo file can be made instead.</source>
        <translation>--database kann nicht verwendet werden: %1
Stattdessen kann die Demodatei angelegt werden.</translation>
    </message>
    <message>
        <source>Create %L1 people</source>
        <translation>%L1 Personen anlegen</translation>
    </message>
    <message>
        <source>Create %L1 (quicker)</source>
        <translation>%L1 anlegen (schneller)</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>%L1 rows instead</source>
        <translation>Stattdessen %L1 Zeilen</translation>
    </message>
    <message>
        <source>Cancelled: no file was written.</source>
        <translation>Abgebrochen: Es wurde keine Datei geschrieben.</translation>
    </message>
    <message>
        <source>Rows written</source>
        <translation>Geschriebene Zeilen</translation>
    </message>
    <message>
        <source>Writing %L1 people to %2</source>
        <translation>%L1 Personen werden nach %2 geschrieben</translation>
    </message>
    <message>
        <source>Indexing last names and cities…</source>
        <translation>Nachnamen und Orte werden indiziert…</translation>
    </message>
    <message>
        <source>The file could not be made: %1</source>
        <translation>Die Datei konnte nicht angelegt werden: %1</translation>
    </message>
    <message>
        <source>Filter column</source>
        <translation>Filterspalte</translation>
    </message>
    <message>
        <source>Filter condition</source>
        <translation>Filterbedingung</translation>
    </message>
    <message>
        <source>contains</source>
        <translation>enthält</translation>
    </message>
    <message>
        <source>starts with</source>
        <translation>beginnt mit</translation>
    </message>
    <message>
        <source>equals</source>
        <translation>ist gleich</translation>
    </message>
    <message>
        <source>less than</source>
        <translation>kleiner als</translation>
    </message>
    <message>
        <source>greater than</source>
        <translation>größer als</translation>
    </message>
    <message>
        <source>is empty</source>
        <translation>ist leer</translation>
    </message>
    <message>
        <source>Filter value</source>
        <translation>Filterwert</translation>
    </message>
    <message>
        <source>value, then Enter</source>
        <translation>Wert, dann Eingabe</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>Filter:</source>
        <translation>Filter:</translation>
    </message>
    <message>
        <source>Sorting…</source>
        <translation>Sortieren…</translation>
    </message>
    <message>
        <source>Sorting</source>
        <translation>Sortieren</translation>
    </message>
    <message>
        <source>Reconnect</source>
        <translation>Neu verbinden</translation>
    </message>
    <message>
        <source>The database refused the edit of %1: %2</source>
        <translation>Die Datenbank hat die Änderung von %1 abgelehnt: %2</translation>
    </message>
    <message>
        <source>%L1 rows</source>
        <translation>%L1 Zeilen</translation>
    </message>
    <message>
        <source>about %L1 rows</source>
        <translation>etwa %L1 Zeilen</translation>
    </message>
    <message>
        <source>connecting…</source>
        <translation>verbinde…</translation>
    </message>
    <message>
        <source>connected</source>
        <translation>verbunden</translation>
    </message>
    <message>
        <source>connection lost (%1); rows in sight return when it is back</source>
        <translation>Verbindung verloren (%1); die sichtbaren Zeilen kehren zurück, sobald sie wieder steht</translation>
    </message>
    <message>
        <source>the table cannot be shown: %1</source>
        <translation>die Tabelle kann nicht angezeigt werden: %1</translation>
    </message>
    <message>
        <source>seeks from samples</source>
        <translation>Suche ab Stichproben</translation>
    </message>
    <message>
        <source>OFFSET until sampled (%1 %)</source>
        <translation>OFFSET bis zur Stichprobe (%1 %)</translation>
    </message>
    <message>
        <source>%L1 rows held · %2 queries in flight · %3 · %4</source>
        <translation>%L1 Zeilen geladen · %2 Abfragen unterwegs · %3 · %4</translation>
    </message>
    <message>
        <source>This page browses a table of generated people in a SQLite file, written once to %1.
%L2 rows take a few seconds; %L3 rows take a few minutes and about 1.2 GB.</source>
        <translation>Diese Seite zeigt eine Tabelle erzeugter Personen in einer SQLite-Datei, die einmal nach %1 geschrieben wird.
%L2 Zeilen dauern wenige Sekunden; %L3 Zeilen dauern einige Minuten und belegen etwa 1,2 GB.</translation>
    </message>
    <message>
        <source>%L1 of %L2 rows written (%3 %)</source>
        <translation>%L1 von %L2 Zeilen geschrieben (%3 %)</translation>
    </message>
    <message>
        <source>The filter was not applied: %1</source>
        <translation>Der Filter wurde nicht angewendet: %1</translation>
    </message>
    <message>
        <source> · waiting: %1</source>
        <translation> · wartet: %1</translation>
    </message>
    <message>
        <source> · read failed: %1</source>
        <translation> · Lesen fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source> · reading the rows in sight again</source>
        <translation> · die sichtbaren Zeilen werden erneut gelesen</translation>
    </message>
</context>
<context>
    <name>SampleDatabaseHelp</name>
    <message>
        <source>## Sample database table</source>
        <translation>## Beispiel Datenbanktabelle</translation>
    </message>
    <message>
        <source>Ten million people in a SQLite file, browsed as smoothly as a thousand: the view holds only the rows in sight, the database sorts, filters and stores edits.</source>
        <translation>Zehn Millionen Personen in einer SQLite-Datei, so flüssig durchsucht wie tausend: Die Ansicht hält nur die sichtbaren Zeilen, die Datenbank sortiert, filtert und speichert Änderungen.</translation>
    </message>
    <message>
        <source>### Things of interest:</source>
        <translation>### Sehenswert:</translation>
    </message>
    <message>
        <source>- Drag the scroll bar thumb anywhere: rows arrive in a moment, placeholders show until then</source>
        <translation>- Ziehen Sie den Schieber der Bildlaufleiste an eine beliebige Stelle: Die Zeilen kommen gleich, bis dahin stehen Platzhalter</translation>
    </message>
    <message>
        <source>- Click a column header to sort (Shift adds a column); last name and city have an index</source>
        <translation>- Ein Klick auf einen Spaltenkopf sortiert (Umschalt nimmt eine Spalte hinzu); Nachname und Ort haben einen Index</translation>
    </message>
    <message>
        <source>- Sorting by a column without an index takes a while: the old order stays meanwhile, a second click cancels it</source>
        <translation>- Das Sortieren nach einer Spalte ohne Index dauert: Die alte Reihenfolge bleibt so lange, ein zweiter Klick bricht es ab</translation>
    </message>
    <message>
        <source>- Edit first name, last name or city in place; a refused edit shows the database&apos;s message</source>
        <translation>- Vorname, Nachname und Ort lassen sich direkt bearbeiten; eine abgelehnte Änderung zeigt die Meldung der Datenbank</translation>
    </message>
    <message>
        <source>- Right click a column header to export every shown row as CSV: it is read from the database in the order and with the filter shown, while the window stays live</source>
        <translation>- Ein Rechtsklick auf einen Spaltenkopf exportiert alle angezeigten Zeilen als CSV: Sie werden in der gezeigten Reihenfolge und mit dem gezeigten Filter aus der Datenbank gelesen, während das Fenster bedienbar bleibt</translation>
    </message>
    <message>
        <source>- The status line shows rows held, queries in flight and how rows are positioned</source>
        <translation>- Die Statuszeile zeigt geladene Zeilen, laufende Abfragen und wie Zeilen angesteuert werden</translation>
    </message>
    <message>
        <source>### Your own database:</source>
        <translation>### Ihre eigene Datenbank:</translation>
    </message>
    <message>
        <source>- Start the app with --database postgresql://user@host:5432/dbname --table people</source>
        <translation>- Starten Sie die App mit --database postgresql://user@host:5432/dbname --table people</translation>
    </message>
    <message>
        <source>- The password comes from PGPASSWORD or ~/.pgpass and is never shown or stored</source>
        <translation>- Das Passwort kommt aus PGPASSWORD oder ~/.pgpass und wird nie angezeigt oder gespeichert</translation>
    </message>
    <message>
        <source>### Be aware:</source>
        <translation>### Zu beachten:</translation>
    </message>
    <message>
        <source>- The first visit writes the file to the cache folder (about a minute for ten million rows)</source>
        <translation>- Der erste Besuch schreibt die Datei in den Cache-Ordner (etwa eine Minute für zehn Millionen Zeilen)</translation>
    </message>
    <message>
        <source>- The filter bar asks the database; the value is never part of the SQL text, and one that is no value of its column (&quot;abc&quot; for the id) is refused with a message</source>
        <translation>- Die Filterleiste fragt die Datenbank; der Wert ist nie Teil des SQL-Texts, und einer, der kein Wert seiner Spalte ist („abc“ für die ID), wird mit einer Meldung abgelehnt</translation>
    </message>
    <message>
        <source>- A read the database refuses shows a notice above the rows with Retry (and Clear filter or Cancel sort where they fit)</source>
        <translation>- Ein Lesen, das die Datenbank ablehnt, zeigt einen Hinweis über den Zeilen mit „Erneut versuchen“ (und „Filter entfernen“ oder „Sortierung aufheben“, wo sie passen)</translation>
    </message>
    <message>
        <source>- Another program changed the file? Come back to the table (click into it): the rows in sight are read again</source>
        <translation>- Ein anderes Programm hat die Datei geändert? Kehren Sie zur Tabelle zurück (klicken Sie hinein): Die sichtbaren Zeilen werden erneut gelesen</translation>
    </message>
</context>
<context>
    <name>SampleDragDrop1</name>
    <message>
        <source>First name</source>
        <translation>Vorname</translation>
    </message>
    <message>
        <source>Last name</source>
        <translation>Nachname</translation>
    </message>
    <message>
        <source>Street</source>
        <translation>Straße</translation>
    </message>
    <message>
        <source>State</source>
        <translation>Bundesstaat</translation>
    </message>
    <message>
        <source>Zip</source>
        <translation>PLZ</translation>
    </message>
    <message>
        <source>City</source>
        <translation>Ort</translation>
    </message>
    <message>
        <source>Sample Drag And Drop between DataTables</source>
        <translation>Beispiel Ziehen und Ablegen zwischen DataTables</translation>
    </message>
    <message>
        <source>Drag items here...</source>
        <translation>Einträge hierher ziehen...</translation>
    </message>
</context>
<context>
    <name>SampleDragDrop1Help</name>
    <message>
        <source>## Drag and drop between data tables</source>
        <translation>## Ziehen und Ablegen zwischen Datentabellen</translation>
    </message>
    <message>
        <source>This are two data tables of random sample address data.</source>
        <translation>Dies sind zwei Datentabellen mit zufälligen Beispieladressen.</translation>
    </message>
    <message>
        <source>### Things of interest:</source>
        <translation>### Sehenswert:</translation>
    </message>
    <message>
        <source>- You can drag and drop items from one table to the other</source>
        <translation>- Sie können Einträge von einer Tabelle in die andere ziehen</translation>
    </message>
    <message>
        <source>- On the left table you can select multiple items and drag them together to the right table </source>
        <translation>- In der linken Tabelle können Sie mehrere Einträge auswählen und gemeinsam in die rechte Tabelle ziehen </translation>
    </message>
    <message>
        <source>- Default is, to move the items from one table to the other</source>
        <translation>- Standardmäßig werden die Einträge von einer Tabelle in die andere verschoben</translation>
    </message>
    <message>
        <source>- You can use STRG to copy the items to the other table</source>
        <translation>- Mit Strg kopieren Sie die Einträge in die andere Tabelle</translation>
    </message>
    <message>
        <source>- In both tables you can also reorder the items</source>
        <translation>- In beiden Tabellen lassen sich die Einträge auch umordnen</translation>
    </message>
    <message>
        <source>### Important:</source>
        <translation>### Wichtig:</translation>
    </message>
    <message>
        <source>- You have to wrap your complete app or at least the area where you want the drag and drop to work with a OvDragDropProvider</source>
        <translation>- Ihre ganze App oder zumindest der Bereich, in dem Ziehen und Ablegen wirken soll, muss in einem OvDragDropProvider liegen</translation>
    </message>
</context>
<context>
    <name>SampleDragDrop2Trees</name>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Index</source>
        <translation>Index</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Min-Sample TreeView</source>
        <translation>Minimalbeispiel TreeView</translation>
    </message>
</context>
<context>
    <name>SampleDragDrop2TreesHelp</name>
    <message>
        <source>## Min Sample TreeView</source>
        <translation>## Minimalbeispiel TreeView</translation>
    </message>
    <message>
        <source>This is a DataTable with the first Column as a TreeViewColumnDefinition</source>
        <translation>Dies ist eine DataTable, deren erste Spalte eine TreeViewColumnDefinition ist</translation>
    </message>
    <message>
        <source>### Things of interest:</source>
        <translation>### Sehenswert:</translation>
    </message>
    <message>
        <source>- Expand an collapse items</source>
        <translation>- Einträge auf- und zuklappen</translation>
    </message>
    <message>
        <source>- Reorder items view Drag and Drop</source>
        <translation>- Einträge per Ziehen und Ablegen umordnen</translation>
    </message>
</context>
<context>
    <name>SampleExlorerViewHelp</name>
    <message>
        <source>## Offer Calculation Sample</source>
        <translation>## Beispiel Angebotskalkulation</translation>
    </message>
    <message>
        <source>TreeListView displaying Summary Items and Details.</source>
        <translation>TreeListView mit Summenzeilen und Einzelposten.</translation>
    </message>
    <message>
        <source>### Things of interest:</source>
        <translation>### Sehenswert:</translation>
    </message>
    <message>
        <source>- You can edit the quantity and item price</source>
        <translation>- Sie können Menge und Stückpreis bearbeiten</translation>
    </message>
    <message>
        <source>- You can reorder the products using Drag and Drop</source>
        <translation>- Sie können die Produkte per Ziehen und Ablegen umordnen</translation>
    </message>
</context>
<context>
    <name>SampleExplorerView</name>
    <message>
        <source>Explorer-Sample</source>
        <translation>Explorer-Beispiel</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Typ</translation>
    </message>
    <message>
        <source>Path</source>
        <translation>Pfad</translation>
    </message>
</context>
<context>
    <name>SampleFilter</name>
    <message>
        <source>Sample Filter</source>
        <translation>Beispiel Filter</translation>
    </message>
    <message>
        <source>First name</source>
        <translation>Vorname</translation>
    </message>
    <message>
        <source>Last name</source>
        <translation>Nachname</translation>
    </message>
    <message>
        <source>Street</source>
        <translation>Straße</translation>
    </message>
    <message>
        <source>State</source>
        <translation>Bundesstaat</translation>
    </message>
    <message>
        <source>Zip</source>
        <translation>PLZ</translation>
    </message>
    <message>
        <source>City</source>
        <translation>Ort</translation>
    </message>
    <message>
        <source>Phone</source>
        <translation>Telefon</translation>
    </message>
    <message>
        <source>Mobile phone</source>
        <translation>Mobiltelefon</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Filter</translation>
    </message>
</context>
<context>
    <name>SampleFilterHelp</name>
    <message>
        <source>## Invitations Overview</source>
        <translation>## Einladungsübersicht</translation>
    </message>
    <message>
        <source>This is a DataTable of random sample address data.</source>
        <translation>Dies ist eine DataTable mit zufälligen Beispieladressen.</translation>
    </message>
    <message>
        <source>You can search for first name, last name and street</source>
        <translation>Sie können nach Vorname, Nachname und Straße suchen</translation>
    </message>
    <message>
        <source>### Things of interest:</source>
        <translation>### Sehenswert:</translation>
    </message>
    <message>
        <source>- Custom filter function</source>
        <translation>- Eigene Filterfunktion</translation>
    </message>
    <message>
        <source>- In this sample you can type e.g. firstname and lastname with a space in between to filter for both values with logical AND</source>
        <translation>- In diesem Beispiel können Sie z. B. Vorname und Nachname mit einem Leerzeichen dazwischen eingeben, um mit logischem UND nach beiden Werten zu filtern</translation>
    </message>
    <message>
        <source>- this sample filters for first and last name, street and city, but this is completely customizable</source>
        <translation>- dieses Beispiel filtert nach Vor- und Nachname, Straße und Ort, das lässt sich aber beliebig anpassen</translation>
    </message>
</context>
<context>
    <name>SampleImageLib</name>
    <message>
        <source>Image Library Sample</source>
        <translation>Beispiel Bildbibliothek</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Typ</translation>
    </message>
    <message>
        <source>Persons</source>
        <translation>Personen</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Notiz</translation>
    </message>
</context>
<context>
    <name>SampleImageLibHelp</name>
    <message>
        <source>## Offer Calculation Sample</source>
        <translation>## Beispiel Angebotskalkulation</translation>
    </message>
    <message>
        <source>TreeListView displaying Summary Items and Details.</source>
        <translation>TreeListView mit Summenzeilen und Einzelposten.</translation>
    </message>
    <message>
        <source>### Things of interest:</source>
        <translation>### Sehenswert:</translation>
    </message>
    <message>
        <source>- You can edit the quantity and item price</source>
        <translation>- Sie können Menge und Stückpreis bearbeiten</translation>
    </message>
    <message>
        <source>- You can reorder the products using Drag and Drop</source>
        <translation>- Sie können die Produkte per Ziehen und Ablegen umordnen</translation>
    </message>
</context>
<context>
    <name>SampleInvitations</name>
    <message>
        <source>Invitation status</source>
        <translation>Einladungsstatus</translation>
    </message>
    <message>
        <source>First name</source>
        <translation>Vorname</translation>
    </message>
    <message>
        <source>Last name</source>
        <translation>Nachname</translation>
    </message>
    <message>
        <source>Street</source>
        <translation>Straße</translation>
    </message>
    <message>
        <source>State</source>
        <translation>Bundesstaat</translation>
    </message>
    <message>
        <source>Zip</source>
        <translation>PLZ</translation>
    </message>
    <message>
        <source>City</source>
        <translation>Ort</translation>
    </message>
    <message>
        <source>Phone</source>
        <translation>Telefon</translation>
    </message>
    <message>
        <source>Mobile phone</source>
        <translation>Mobiltelefon</translation>
    </message>
    <message>
        <source>Sample Invitation Overview</source>
        <translation>Beispiel Einladungsübersicht</translation>
    </message>
    <message>
        <source>Invitation send</source>
        <translation>Einladung verschickt</translation>
    </message>
    <message>
        <source>accepted</source>
        <translation>angenommen</translation>
    </message>
    <message>
        <source>declined</source>
        <translation>abgelehnt</translation>
    </message>
    <message>
        <source>Address wrong</source>
        <translation>Adresse falsch</translation>
    </message>
    <message>
        <source>Invitations send</source>
        <translation>Einladungen verschickt</translation>
    </message>
    <message>
        <source>Invitations accepted</source>
        <translation>Einladungen angenommen</translation>
    </message>
    <message>
        <source>Invitations declined</source>
        <translation>Einladungen abgelehnt</translation>
    </message>
    <message>
        <source>Wrong address</source>
        <translation>Falsche Adresse</translation>
    </message>
    <message>
        <source>Select new invitation status:</source>
        <translation>Neuen Einladungsstatus wählen:</translation>
    </message>
</context>
<context>
    <name>SampleInvitationsHelp</name>
    <message>
        <source>## Invitations Overview</source>
        <translation>## Einladungsübersicht</translation>
    </message>
    <message>
        <source>This is a DataTable of random sample address data.</source>
        <translation>Dies ist eine DataTable mit zufälligen Beispieladressen.</translation>
    </message>
    <message>
        <source>With a OvStatusBar on the right side.</source>
        <translation>Mit einer OvStatusBar an der rechten Seite.</translation>
    </message>
    <message>
        <source>### Things of interest:</source>
        <translation>### Sehenswert:</translation>
    </message>
    <message>
        <source>- You can scroll the DataTable horizontally and vertically</source>
        <translation>- Sie können die DataTable horizontal und vertikal rollen</translation>
    </message>
    <message>
        <source>- You can resize and reorder the columns,</source>
        <translation>- Sie können die Spalten in der Breite ändern und umordnen,</translation>
    </message>
    <message>
        <source>- You can sort the data via the sort icon of each column,</source>
        <translation>- Sie können die Daten über das Sortiersymbol jeder Spalte sortieren,</translation>
    </message>
    <message>
        <source>- Sorting can be done by multiple columns holding use the shift key,</source>
        <translation>- Mit gedrückter Umschalttaste sortieren Sie nach mehreren Spalten,</translation>
    </message>
    <message>
        <source>- The status column is editable</source>
        <translation>- Die Statusspalte lässt sich bearbeiten</translation>
    </message>
    <message>
        <source>- The status column is a custom column type displaying a custom Widget</source>
        <translation>- Die Statusspalte ist eine eigene Spaltenart, die ein eigenes Widget zeigt</translation>
    </message>
    <message>
        <source>- You can see open items in the OvStatusBar</source>
        <translation>- Offene Einträge sehen Sie in der OvStatusBar</translation>
    </message>
    <message>
        <source>- You can hover on the items in the OvStatusBar to see the name (=custom value)</source>
        <translation>- Fahren Sie mit dem Zeiger über die Einträge der OvStatusBar, um den Namen zu sehen (= eigener Wert)</translation>
    </message>
    <message>
        <source>- You tab or click on items in the OvStatus Bar to jump to the item in the list</source>
        <translation>- Ein Tippen oder Klicken auf Einträge der OvStatusBar springt zum Eintrag in der Liste</translation>
    </message>
    <message>
        <source>- With the settings icon in the OvStatusBar you can control what status levels you want to see</source>
        <translation>- Mit dem Einstellungssymbol der OvStatusBar wählen Sie, welche Statusstufen Sie sehen möchten</translation>
    </message>
</context>
<context>
    <name>SampleJumpTo</name>
    <message>
        <source>Pos</source>
        <translation>Pos.</translation>
    </message>
    <message>
        <source>Index</source>
        <translation>Index</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Sample Jump to</source>
        <translation>Beispiel Springen</translation>
    </message>
    <message>
        <source>Jump to:</source>
        <translation>Springen zu:</translation>
    </message>
    <message>
        <source>First item</source>
        <translation>Erster Eintrag</translation>
    </message>
    <message>
        <source>Last item</source>
        <translation>Letzter Eintrag</translation>
    </message>
    <message>
        <source>Item 50</source>
        <translation>Eintrag 50</translation>
    </message>
    <message>
        <source>Item 550</source>
        <translation>Eintrag 550</translation>
    </message>
    <message>
        <source>Item 950</source>
        <translation>Eintrag 950</translation>
    </message>
</context>
<context>
    <name>SampleJumpToHelp</name>
    <message>
        <source>## Sample jump to</source>
        <translation>## Beispiel Springen</translation>
    </message>
    <message>
        <source>This sample shows the JumpTo feature build into the OvItemsView. </source>
        <translation>Dieses Beispiel zeigt die in OvItemsView eingebaute Sprungfunktion. </translation>
    </message>
    <message>
        <source>The item is highlighted with the &quot;tertiaryContainer color&quot; of material3 theme or the markedBackgroundColor of the OvItemViewTheme if set.</source>
        <translation>Der Eintrag wird mit der Farbe „tertiaryContainer“ des Material-3-Designs hervorgehoben, oder mit der markedBackgroundColor des OvItemViewTheme, wenn sie gesetzt ist.</translation>
    </message>
    <message>
        <source>### Things of interest:</source>
        <translation>### Sehenswert:</translation>
    </message>
    <message>
        <source>- Use the textbuttons on the top to jump to some picked items</source>
        <translation>- Mit den Textschaltflächen oben springen Sie zu ausgewählten Einträgen</translation>
    </message>
    <message>
        <source>- Jump to tryies to move the &quot;jump to item&quot; in the middle of the view</source>
        <translation>- Der Sprung versucht, den Zieleintrag in die Mitte der Ansicht zu rücken</translation>
    </message>
    <message>
        <source>- Of course the last and first couple of items are not displayed in the middle</source>
        <translation>- Die ersten und letzten paar Einträge stehen natürlich nicht in der Mitte</translation>
    </message>
    <message>
        <source>### Be aware:</source>
        <translation>### Zu beachten:</translation>
    </message>
</context>
<context>
    <name>SampleOffer</name>
    <message>
        <source>Products</source>
        <translation>Produkte</translation>
    </message>
    <message>
        <source>Qty</source>
        <translation>Menge</translation>
    </message>
    <message>
        <source>Item price</source>
        <translation>Stückpreis</translation>
    </message>
    <message>
        <source>Price</source>
        <translation>Preis</translation>
    </message>
    <message>
        <source>Offer-Calculation-Sample</source>
        <translation>Beispiel Angebotskalkulation</translation>
    </message>
    <message>
        <source>Total: </source>
        <translation>Summe: </translation>
    </message>
</context>
<context>
    <name>SampleOfferHelp</name>
    <message>
        <source>## Offer Calculation Sample</source>
        <translation>## Beispiel Angebotskalkulation</translation>
    </message>
    <message>
        <source>TreeListView displaying Summary Items and Details.</source>
        <translation>TreeListView mit Summenzeilen und Einzelposten.</translation>
    </message>
    <message>
        <source>### Things of interest:</source>
        <translation>### Sehenswert:</translation>
    </message>
    <message>
        <source>- You can edit the quantity and item price</source>
        <translation>- Sie können Menge und Stückpreis bearbeiten</translation>
    </message>
    <message>
        <source>- You can reorder the products using Drag and Drop</source>
        <translation>- Sie können die Produkte per Ziehen und Ablegen umordnen</translation>
    </message>
</context>
<context>
    <name>SampleQtModel</name>
    <message>
        <source>Sample Qt models</source>
        <translation>Beispiel Qt-Modelle</translation>
    </message>
    <message>
        <source>Id</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>City</source>
        <translation>Ort</translation>
    </message>
    <message>
        <source>Amount</source>
        <translation>Betrag</translation>
    </message>
    <message>
        <source>Paid</source>
        <translation>Bezahlt</translation>
    </message>
    <message>
        <source>State: %1</source>
        <translation>Bundesstaat: %1</translation>
    </message>
    <message>
        <source>Making a folder and %L1 rows</source>
        <translation>Ein Ordner und %L1 Zeilen werden angelegt</translation>
    </message>
    <message>
        <source>QFileSystemModel: %1</source>
        <translation>QFileSystemModel: %1</translation>
    </message>
    <message>
        <source>name or city</source>
        <translation>Name oder Ort</translation>
    </message>
    <message>
        <source>QStandardItemModel, %L1 rows.  Filter</source>
        <translation>QStandardItemModel, %L1 Zeilen.  Filter</translation>
    </message>
</context>
<context>
    <name>SampleQtModelHelp</name>
    <message>
        <source>## Sample Qt models</source>
        <translation>## Beispiel Qt-Modelle</translation>
    </message>
    <message>
        <source>OvItemsView shows Qt&apos;s own item models directly: nothing is copied, no adapter is written.</source>
        <translation>OvItemsView zeigt Qts eigene Elementmodelle direkt: Nichts wird kopiert, kein Adapter geschrieben.</translation>
    </message>
    <message>
        <source>### Things of interest:</source>
        <translation>### Sehenswert:</translation>
    </message>
    <message>
        <source>- Left: a QFileSystemModel of a folder this page made with a few hundred files. Open the folders with the chevrons: Qt reads them when they open</source>
        <translation>- Links: ein QFileSystemModel eines Ordners, den diese Seite mit einigen hundert Dateien angelegt hat. Öffnen Sie die Ordner mit den Pfeilen: Qt liest sie beim Öffnen</translation>
    </message>
    <message>
        <source>- Right: a QStandardItemModel of 100,000 people. Tap a name, a city or an amount to edit it; an amount that is no number is refused</source>
        <translation>- Rechts: ein QStandardItemModel mit 100.000 Personen. Tippen Sie auf einen Namen, einen Ort oder einen Betrag, um ihn zu bearbeiten; ein Betrag, der keine Zahl ist, wird abgelehnt</translation>
    </message>
    <message>
        <source>- Sort by the header: the view orders the rows by the model&apos;s values, the model keeps its order (a model that sorts itself, such as a QSortFilterProxyModel, is asked to by default)</source>
        <translation>- Sortieren über den Kopf: Die Ansicht ordnet die Zeilen nach den Werten des Modells, das Modell behält seine Reihenfolge (ein Modell, das selbst sortiert, etwa ein QSortFilterProxyModel, wird standardmäßig darum gebeten)</translation>
    </message>
    <message>
        <source>- Type into the filter field: names and cities are searched, the model stays as it is</source>
        <translation>- Tippen Sie in das Filterfeld: Namen und Orte werden durchsucht, das Modell bleibt, wie es ist</translation>
    </message>
    <message>
        <source>- Colours, alignment, check boxes and tooltips come from the model&apos;s roles</source>
        <translation>- Farben, Ausrichtung, Kontrollkästchen und Tooltips kommen aus den Rollen des Modells</translation>
    </message>
    <message>
        <source>### With your own model:</source>
        <translation>### Mit Ihrem eigenen Modell:</translation>
    </message>
    <message>
        <source>- auto *view = new OvModelItemsView(&amp;model);</source>
        <translation>- auto *view = new OvModelItemsView(&amp;model);</translation>
    </message>
    <message>
        <source>- Column captions follow the model&apos;s header data; rows follow its signals</source>
        <translation>- Spaltenüberschriften folgen den Kopfdaten des Modells, Zeilen seinen Signalen</translation>
    </message>
    <message>
        <source>### Be aware:</source>
        <translation>### Zu beachten:</translation>
    </message>
    <message>
        <source>- The folder lives in the system&apos;s temporary folder and is removed when you leave the page</source>
        <translation>- Der Ordner liegt im temporären Ordner des Systems und wird entfernt, wenn Sie die Seite verlassen</translation>
    </message>
</context>
<context>
    <name>SampleReorderRows</name>
    <message>
        <source>Pos</source>
        <translation>Pos.</translation>
    </message>
    <message>
        <source>Index</source>
        <translation>Index</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Sample reorder rows</source>
        <translation>Beispiel Zeilen umordnen</translation>
    </message>
    <message>
        <source>Full Row</source>
        <translation>Ganze Zeile</translation>
    </message>
    <message>
        <source>DragDrop Icon Only</source>
        <translation>Nur das Zieh-Symbol</translation>
    </message>
    <message>
        <source>DragDrop Mode:</source>
        <translation>Ziehmodus:</translation>
    </message>
</context>
<context>
    <name>SampleReorderRowsHelp</name>
    <message>
        <source>## Sample reorder rows</source>
        <translation>## Beispiel Zeilen umordnen</translation>
    </message>
    <message>
        <source>You can reorder rows via drag and drop</source>
        <translation>Sie können Zeilen per Ziehen und Ablegen umordnen</translation>
    </message>
    <message>
        <source>### Things of interest:</source>
        <translation>### Sehenswert:</translation>
    </message>
    <message>
        <source>- Reorder a single row via drag and drop</source>
        <translation>- Eine einzelne Zeile per Ziehen und Ablegen umordnen</translation>
    </message>
    <message>
        <source>- While draging to the bottom or top of the data table, the table is scrolled</source>
        <translation>- Beim Ziehen an den unteren oder oberen Rand der Tabelle rollt die Tabelle</translation>
    </message>
    <message>
        <source>- If you move cloaser to the top or bottom the scrolling gets faster</source>
        <translation>- Je näher Sie an den oberen oder unteren Rand kommen, desto schneller rollt sie</translation>
    </message>
    <message>
        <source>- You can select multiple rows and drag onw of them =&gt; alle selected rows are draged</source>
        <translation>- Sie können mehrere Zeilen auswählen und eine davon ziehen =&gt; alle ausgewählten Zeilen werden gezogen</translation>
    </message>
    <message>
        <source>### Important:</source>
        <translation>### Wichtig:</translation>
    </message>
    <message>
        <source>- You have to wrap your complete app or at least the area where you want the drag and drop to work with a OvDragDropProvider</source>
        <translation>- Ihre ganze App oder zumindest der Bereich, in dem Ziehen und Ablegen wirken soll, muss in einem OvDragDropProvider liegen</translation>
    </message>
</context>
<context>
    <name>SampleSaveViewState</name>
    <message>
        <source>Sample Jump to</source>
        <translation>Beispiel Springen</translation>
    </message>
    <message>
        <source>Saved state required</source>
        <translation>Gespeicherter Zustand nötig</translation>
    </message>
    <message>
        <source>Please save a state first</source>
        <translation>Bitte zuerst einen Zustand speichern</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Jump to:</source>
        <translation>Springen zu:</translation>
    </message>
    <message>
        <source>Save current state</source>
        <translation>Aktuellen Zustand speichern</translation>
    </message>
    <message>
        <source>Apply saved state</source>
        <translation>Gespeicherten Zustand anwenden</translation>
    </message>
    <message>
        <source>Apply state 1</source>
        <translation>Zustand 1 anwenden</translation>
    </message>
    <message>
        <source>Apply state 2</source>
        <translation>Zustand 2 anwenden</translation>
    </message>
</context>
<context>
    <name>SampleSaveViewStateHelp</name>
    <message>
        <source>## Sample save and apply ViewState</source>
        <translation>## Beispiel Ansichtszustand speichern und anwenden</translation>
    </message>
    <message>
        <source>This sample shows how you can save the current ColumnLayout and how to apply a saved layout</source>
        <translation>Dieses Beispiel zeigt, wie Sie das aktuelle Spaltenlayout speichern und ein gespeichertes Layout anwenden</translation>
    </message>
    <message>
        <source>### Things of interest:</source>
        <translation>### Sehenswert:</translation>
    </message>
    <message>
        <source>- First reorder and resize some columns</source>
        <translation>- Ordnen Sie zuerst einige Spalten um und ändern Sie ihre Breite</translation>
    </message>
    <message>
        <source>- Tap or click on &quot;Save current state&quot;</source>
        <translation>- Tippen oder klicken Sie auf „Aktuellen Zustand speichern“</translation>
    </message>
    <message>
        <source>- Again, reorder and resize some columns</source>
        <translation>- Ordnen Sie wieder einige Spalten um und ändern Sie ihre Breite</translation>
    </message>
    <message>
        <source>- Tap or clock in &quot;Apply saved state&quot;</source>
        <translation>- Tippen oder klicken Sie auf „Gespeicherten Zustand anwenden“</translation>
    </message>
    <message>
        <source>- You can alos use the &quot;Apply state 1/2&quot; buttons to apply some previously definied layouts</source>
        <translation>- Mit den Schaltflächen „Zustand 1/2 anwenden“ wenden Sie vorab festgelegte Layouts an</translation>
    </message>
    <message>
        <source>### Be aware:</source>
        <translation>### Zu beachten:</translation>
    </message>
</context>
<context>
    <name>SampleSelectionModes</name>
    <message>
        <source>Index</source>
        <translation>Index</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Sample selection modes</source>
        <translation>Beispiel Auswahlmodi</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keine</translation>
    </message>
    <message>
        <source>Single</source>
        <translation>Einfach</translation>
    </message>
    <message>
        <source>Multiple</source>
        <translation>Mehrfach</translation>
    </message>
    <message>
        <source>Full Row</source>
        <translation>Ganze Zeile</translation>
    </message>
    <message>
        <source>Selection column</source>
        <translation>Auswahlspalte</translation>
    </message>
    <message>
        <source>Selection Mode:</source>
        <translation>Auswahlmodus:</translation>
    </message>
    <message>
        <source>Selection Type:</source>
        <translation>Auswahlart:</translation>
    </message>
</context>
<context>
    <name>SampleSelectionModesHelp</name>
    <message>
        <source>## Sample selection modes</source>
        <translation>## Beispiel Auswahlmodi</translation>
    </message>
    <message>
        <source>This sample shows the different selections modes OvItemsView provides</source>
        <translation>Dieses Beispiel zeigt die verschiedenen Auswahlmodi von OvItemsView</translation>
    </message>
    <message>
        <source>### Things of interest:</source>
        <translation>### Sehenswert:</translation>
    </message>
    <message>
        <source>- Switch the different selection modes and have fun :-)</source>
        <translation>- Wechseln Sie zwischen den Auswahlmodi und haben Sie Spaß :-)</translation>
    </message>
    <message>
        <source>- On Platforms with mouse and keyboard you can use the SHIFT and CTRL keys together with klicks</source>
        <translation>- Auf Geräten mit Maus und Tastatur können Sie Umschalt und Strg zusammen mit Klicks verwenden</translation>
    </message>
    <message>
        <source>### Be aware:</source>
        <translation>### Zu beachten:</translation>
    </message>
</context>
<context>
    <name>ScrollTestView</name>
    <message>
        <source>Qt Test Scroll</source>
        <translation>Qt-Bildlauftest</translation>
    </message>
</context>
<context>
    <name>ScrollTestView2</name>
    <message>
        <source>Row %1: Column %2</source>
        <translation>Zeile %1: Spalte %2</translation>
    </message>
    <message>
        <source>Qt Test Scroll 2</source>
        <translation>Qt-Bildlauftest 2</translation>
    </message>
</context>
<context>
    <name>ThemeMode</name>
    <message>
        <source>Light</source>
        <translation>Hell</translation>
    </message>
    <message>
        <source>Dark</source>
        <translation>Dunkel</translation>
    </message>
    <message>
        <source>System</source>
        <translation>System</translation>
    </message>
</context>
<context>
    <name>ToDoView</name>
    <message>
        <source>ToDo</source>
        <translation>Offen</translation>
    </message>
    <message>
        <source>Sorry - sample not done yet - we work hard!!!</source>
        <translation>Entschuldigung - dieses Beispiel ist noch nicht fertig - wir arbeiten daran!!!</translation>
    </message>
</context>
</TS>
