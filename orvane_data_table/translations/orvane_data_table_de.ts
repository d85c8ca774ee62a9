<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en_US">
<context>
    <name>OvColumnLayoutJson</name>
    <message>
        <source>not valid JSON: %1 at offset %2</source>
        <translation>kein gültiges JSON: %1 an Position %2</translation>
    </message>
    <message>
        <source>the layout is not a JSON array</source>
        <translation>das Layout ist kein JSON-Array</translation>
    </message>
    <message>
        <source>element %1: </source>
        <translation>Element %1: </translation>
    </message>
    <message>
        <source>not an object</source>
        <translation>kein Objekt</translation>
    </message>
    <message>
        <source>&quot;id&quot; is missing</source>
        <translation>&quot;id&quot; fehlt</translation>
    </message>
    <message>
        <source>&quot;id&quot; is not a string</source>
        <translation>&quot;id&quot; ist keine Zeichenkette</translation>
    </message>
    <message>
        <source>&quot;columnWidth&quot; is missing</source>
        <translation>&quot;columnWidth&quot; fehlt</translation>
    </message>
    <message>
        <source>&quot;columnWidth&quot; is not a number</source>
        <translation>&quot;columnWidth&quot; ist keine Zahl</translation>
    </message>
    <message>
        <source>&quot;columnWidth&quot; is not a finite number</source>
        <translation>&quot;columnWidth&quot; ist keine endliche Zahl</translation>
    </message>
    <message>
        <source>&quot;columnWidth&quot; is larger than %1</source>
        <translation>&quot;columnWidth&quot; ist größer als %1</translation>
    </message>
    <message>
        <source>&quot;pinned&quot; is not &quot;left&quot;, &quot;right&quot; or &quot;none&quot;</source>
        <translation>&quot;pinned&quot; ist weder &quot;left&quot; noch &quot;right&quot; noch &quot;none&quot;</translation>
    </message>
    <message>
        <source>&quot;hidden&quot; is not a boolean</source>
        <translation>&quot;hidden&quot; ist kein Wahrheitswert</translation>
    </message>
    <message>
        <source>the layout hides every column</source>
        <translation>das Layout blendet alle Spalten aus</translation>
    </message>
    <message>
        <source>the view has no source</source>
        <translation>die Ansicht hat keine Quelle</translation>
    </message>
</context>
<context>
    <name>OvCsvExport</name>
    <message>
        <source>The file could not be written.</source>
        <translation>Die Datei konnte nicht geschrieben werden.</translation>
    </message>
    <message>
        <source>There are no columns to export.</source>
        <translation>Es gibt keine Spalten zum Exportieren.</translation>
    </message>
    <message>
        <source>The row count is negative.</source>
        <translation>Die Zeilenzahl ist negativ.</translation>
    </message>
    <message>
        <source>There is no source for the cell texts.</source>
        <translation>Es gibt keine Quelle für die Zelltexte.</translation>
    </message>
    <message>
        <source>The device is not open for writing.</source>
        <translation>Das Gerät ist nicht zum Schreiben geöffnet.</translation>
    </message>
    <message>
        <source>Could not write %1: %2</source>
        <translation>%1 konnte nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>The rows could not be read.</source>
        <translation>Die Zeilen konnten nicht gelesen werden.</translation>
    </message>
    <message>
        <source>The file could not be saved.</source>
        <translation>Die Datei konnte nicht gespeichert werden.</translation>
    </message>
</context>
<context>
    <name>OvDatabase</name>
    <message>
        <source>The database file path is empty.</source>
        <translation>Der Pfad der Datenbankdatei ist leer.</translation>
    </message>
    <message>
        <source>The host address is missing its closing bracket.</source>
        <translation>Der Hostadresse fehlt die schließende Klammer.</translation>
    </message>
    <message>
        <source>Unexpected text after the host address.</source>
        <translation>Unerwarteter Text nach der Hostadresse.</translation>
    </message>
    <message>
        <source>The port must be a number from 1 to 65535.</source>
        <translation>Der Port muss eine Zahl von 1 bis 65535 sein.</translation>
    </message>
    <message>
        <source>A file URL needs an absolute path (three slashes).</source>
        <translation>Eine Datei-URL braucht einen absoluten Pfad (drei Schrägstriche).</translation>
    </message>
    <message>
        <source>Unknown kind of database &quot;%1&quot;: use postgresql:// or a file path.</source>
        <translation>Unbekannte Art von Datenbank „%1“: Geben Sie postgresql:// oder einen Dateipfad an.</translation>
    </message>
    <message>
        <source>The database refused the value.</source>
        <translation>Die Datenbank hat den Wert abgelehnt.</translation>
    </message>
    <message>
        <source>There is no column &quot;%1&quot; to sort by.</source>
        <translation>Es gibt keine Spalte „%1“, nach der sortiert werden kann.</translation>
    </message>
    <message>
        <source>There is no column &quot;%1&quot; to filter by.</source>
        <translation>Es gibt keine Spalte „%1“, nach der gefiltert werden kann.</translation>
    </message>
    <message>
        <source>Unknown filter operator.</source>
        <translation>Unbekannter Filteroperator.</translation>
    </message>
    <message>
        <source>Not connected to the database.</source>
        <translation>Keine Verbindung zur Datenbank.</translation>
    </message>
    <message>
        <source>There is no column %1.</source>
        <translation>Es gibt keine Spalte %1.</translation>
    </message>
    <message>
        <source>Row %1 is not loaded.</source>
        <translation>Zeile %1 ist nicht geladen.</translation>
    </message>
    <message>
        <source>The database could not be read: %1</source>
        <translation>Die Datenbank konnte nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>Interrupted.</source>
        <translation>Abgebrochen.</translation>
    </message>
    <message>
        <source>The database file %1 does not exist.</source>
        <translation>Die Datenbankdatei %1 existiert nicht.</translation>
    </message>
    <message>
        <source>The Qt SQL driver for %1 is not installed.</source>
        <translation>Der Qt-SQL-Treiber für %1 ist nicht installiert.</translation>
    </message>
    <message>
        <source>The database could not be opened.</source>
        <translation>Die Datenbank konnte nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>The connection is closed.</source>
        <translation>Die Verbindung ist geschlossen.</translation>
    </message>
    <message>
        <source>The database file %1 was removed.</source>
        <translation>Die Datenbankdatei %1 wurde entfernt.</translation>
    </message>
    <message>
        <source>The connection to the server was lost.</source>
        <translation>Die Verbindung zum Server ist abgebrochen.</translation>
    </message>
    <message>
        <source>There is no table or view named &quot;%1&quot;.</source>
        <translation>Es gibt keine Tabelle und keine Sicht namens „%1“.</translation>
    </message>
    <message>
        <source>The table &quot;%1&quot; has no columns that can be read.</source>
        <translation>Die Tabelle „%1“ hat keine lesbaren Spalten.</translation>
    </message>
    <message>
        <source>The server ended the connection.</source>
        <translation>Der Server hat die Verbindung beendet.</translation>
    </message>
    <message>
        <source>The row is no longer in the table.</source>
        <translation>Die Zeile ist nicht mehr in der Tabelle.</translation>
    </message>
    <message>
        <source>The connection to the database was lost: %1 Rows in sight come back when it returns.</source>
        <translation>Die Verbindung zur Datenbank ist abgebrochen: %1 Die sichtbaren Zeilen kehren zurück, sobald sie wieder steht.</translation>
    </message>
    <message>
        <source>The table cannot be shown: %1</source>
        <translation>Die Tabelle kann nicht angezeigt werden: %1</translation>
    </message>
    <message>
        <source>The SQLite connection cannot take the library&apos;s text functions.</source>
        <translation>Die SQLite-Verbindung nimmt die Textfunktionen der Bibliothek nicht an.</translation>
    </message>
    <message>
        <source>The server gave no answer.</source>
        <translation>Der Server hat nicht geantwortet.</translation>
    </message>
    <message>
        <source>PostgreSQL text cannot hold the NUL character (U+0000).</source>
        <translation>Text in PostgreSQL kann das NUL-Zeichen (U+0000) nicht enthalten.</translation>
    </message>
    <message>
        <source>Another connection holds a lock on the table (%1). Trying again…</source>
        <translation>Eine andere Verbindung hält eine Sperre auf der Tabelle (%1). Neuer Versuch folgt…</translation>
    </message>
    <message>
        <source>The rows could not be read: %1</source>
        <translation>Die Zeilen konnten nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>The rows could not be read again: %1</source>
        <translation>Die Zeilen konnten nicht erneut gelesen werden: %1</translation>
    </message>
    <message>
        <source>The filter could not be applied: %1</source>
        <translation>Der Filter konnte nicht angewendet werden: %1</translation>
    </message>
    <message>
        <source>The rows could not be sorted: %1</source>
        <translation>Die Zeilen konnten nicht sortiert werden: %1</translation>
    </message>
    <message>
        <source>The rows could not be counted: %1</source>
        <translation>Die Zeilen konnten nicht gezählt werden: %1</translation>
    </message>
    <message>
        <source>Positions in the order could not be sampled: %1</source>
        <translation>Die Positionen in der Reihenfolge konnten nicht erfasst werden: %1</translation>
    </message>
    <message>
        <source>The column &quot;%1&quot; holds numbers: %2 is not one to compare with.</source>
        <translation>Die Spalte „%1“ enthält Zahlen: Mit %2 lässt sich nicht vergleichen.</translation>
    </message>
    <message>
        <source>The column &quot;%1&quot; holds numbers: &quot;%2&quot; is not a number.</source>
        <translation>Die Spalte „%1“ enthält Zahlen: „%2“ ist keine Zahl.</translation>
    </message>
    <message>
        <source>The column &quot;%1&quot; holds true or false: &quot;%2&quot; is neither.</source>
        <translation>Die Spalte „%1“ enthält wahr oder falsch: „%2“ ist keins von beiden.</translation>
    </message>
    <message>
        <source>dates (2024-12-31)</source>
        <translation>Daten (2024-12-31)</translation>
    </message>
    <message>
        <source>times (23:59:00)</source>
        <translation>Uhrzeiten (23:59:00)</translation>
    </message>
    <message>
        <source>dates and times (2024-12-31 23:59:00)</source>
        <translation>Datum und Uhrzeit (2024-12-31 23:59:00)</translation>
    </message>
    <message>
        <source>The column &quot;%1&quot; holds %2: &quot;%3&quot; is not one.</source>
        <translation>Die Spalte „%1“ enthält %2: „%3“ gehört nicht dazu.</translation>
    </message>
    <message>
        <source>PostgreSQL text cannot hold the NUL character (U+0000), so no row holds &quot;%1&quot;: take the NUL out of the value.</source>
        <translation>Text in PostgreSQL kann das NUL-Zeichen (U+0000) nicht enthalten, daher enthält keine Zeile „%1“: Nehmen Sie das NUL aus dem Wert.</translation>
    </message>
    <message>
        <source>The file %1 cannot be read as a SQLite database: %2</source>
        <translation>Die Datei %1 lässt sich nicht als SQLite-Datenbank lesen: %2</translation>
    </message>
    <message>
        <source>The column %1 cannot be edited.</source>
        <translation>Die Spalte %1 kann nicht bearbeitet werden.</translation>
    </message>
</context>
<context>
    <name>OvDesignerPlugin</name>
    <message>
        <source>Items view over a Qt item model</source>
        <translation>Elementansicht über einem Qt-Elementmodell</translation>
    </message>
    <message>
        <source>A virtualised table or tree over a QAbstractItemModel. Set the model in code after setupUi: view-&gt;setModel(model).</source>
        <translation>Eine virtualisierte Tabelle oder ein Baum über einem QAbstractItemModel. Das Modell wird nach setupUi im Code gesetzt: view-&gt;setModel(model).</translation>
    </message>
</context>
<context>
    <name>OvItemsView</name>
    <message>
        <source>Hide column %1</source>
        <translation>Spalte %1 ausblenden</translation>
    </message>
    <message>
        <source>Show column %1</source>
        <translation>Spalte %1 einblenden</translation>
    </message>
    <message numerus="yes">
        <source>Copy %n row</source>
        <translation>
            <numerusform>%n Zeile kopieren</numerusform>
            <numerusform>%n Zeilen kopieren</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Copy %n rows</source>
        <translation>
            <numerusform>%n Zeile kopieren</numerusform>
            <numerusform>%n Zeilen kopieren</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Move %n row</source>
        <translation>
            <numerusform>%n Zeile verschieben</numerusform>
            <numerusform>%n Zeilen verschieben</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Move %n rows</source>
        <translation>
            <numerusform>%n Zeile verschieben</numerusform>
            <numerusform>%n Zeilen verschieben</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Exporting %n row(s) to %1…</source>
        <translation>
            <numerusform>%n Zeile wird nach %1 exportiert…</numerusform>
            <numerusform>%n Zeilen werden nach %1 exportiert…</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Preparing %n row(s) for %1…</source>
        <translation>
            <numerusform>%n Zeile wird für %1 vorbereitet…</numerusform>
            <numerusform>%n Zeilen werden für %1 vorbereitet…</numerusform>
        </translation>
    </message>
    <message>
        <source>Select all</source>
        <translation>Alle auswählen</translation>
    </message>
    <message>
        <source>level %1</source>
        <extracomment>What a screen reader says of a tree cell: its depth, counted from 1</extracomment>
        <translation>Ebene %1</translation>
    </message>
    <message>
        <source>%1 %2 here</source>
        <extracomment>Drag feedback over the free area: %1 Copy or Move, %2 the items</extracomment>
        <translation>%2 hierher %1</translation>
    </message>
    <message>
        <source>%1 %2 %3 %4</source>
        <extracomment>Drag feedback over a row: %1 Copy or Move, %2 the items, %3 above, below or inside, %4 the row</extracomment>
        <translation>%2 %3 %4 %1</translation>
    </message>
    <message>
        <source>Export selected rows as CSV</source>
        <translation>Ausgewählte Zeilen als CSV exportieren</translation>
    </message>
    <message>
        <source>Export as CSV</source>
        <translation>Als CSV exportieren</translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>CSV-Dateien (*.csv)</translation>
    </message>
    <message>
        <source>The rows changed while the export was being prepared; nothing was written. Export again to write the rows shown now.</source>
        <translation>Die Zeilen haben sich geändert, während der Export vorbereitet wurde; es wurde nichts geschrieben. Exportieren Sie erneut, um die jetzt angezeigten Zeilen zu schreiben.</translation>
    </message>
    <message>
        <source>Some rows are not loaded yet; only rows at hand can be exported.</source>
        <translation>Einige Zeilen sind noch nicht geladen; nur vorhandene Zeilen lassen sich exportieren.</translation>
    </message>
    <message>
        <source>The rows could not be exported.</source>
        <translation>Die Zeilen konnten nicht exportiert werden.</translation>
    </message>
    <message>
        <source>Pin to left</source>
        <translation>Links anheften</translation>
    </message>
    <message>
        <source>Pin to right</source>
        <translation>Rechts anheften</translation>
    </message>
    <message>
        <source>Unpin</source>
        <translation>Lösen</translation>
    </message>
    <message>
        <source>Fit to contents</source>
        <translation>An Inhalt anpassen</translation>
    </message>
    <message>
        <source>Fit all columns</source>
        <translation>Alle Spalten anpassen</translation>
    </message>
    <message>
        <source>Hide column</source>
        <translation>Spalte ausblenden</translation>
    </message>
    <message>
        <source>Show columns…</source>
        <translation>Spalten anzeigen…</translation>
    </message>
    <message>
        <source>Export as CSV…</source>
        <translation>Als CSV exportieren…</translation>
    </message>
    <message>
        <source>Export selected rows as CSV…</source>
        <translation>Ausgewählte Zeilen als CSV exportieren…</translation>
    </message>
    <message>
        <source>Show columns</source>
        <translation>Spalten anzeigen</translation>
    </message>
    <message>
        <source>Columns shown:</source>
        <translation>Angezeigte Spalten:</translation>
    </message>
    <message>
        <source>Edit %1</source>
        <translation>%1 bearbeiten</translation>
    </message>
    <message>
        <source>Move column %1</source>
        <translation>Spalte %1 verschieben</translation>
    </message>
    <message>
        <source>Unpin column %1</source>
        <translation>Spalte %1 lösen</translation>
    </message>
    <message>
        <source>Pin column %1</source>
        <translation>Spalte %1 anheften</translation>
    </message>
    <message>
        <source>Resize column %1</source>
        <translation>Breite der Spalte %1 ändern</translation>
    </message>
    <message>
        <source>Fit columns to contents</source>
        <translation>Spalten an Inhalt anpassen</translation>
    </message>
    <message>
        <source>Fit %1 to contents</source>
        <translation>%1 an Inhalt anpassen</translation>
    </message>
    <message>
        <source>Tick %1</source>
        <translation>%1 ankreuzen</translation>
    </message>
    <message>
        <source>Untick %1</source>
        <translation>Kreuz bei %1 entfernen</translation>
    </message>
    <message>
        <source>Apply column layout</source>
        <translation>Spaltenlayout anwenden</translation>
    </message>
    <message numerus="yes">
        <source>, %n item, expanded</source>
        <translation>
            <numerusform>, %n Eintrag, aufgeklappt</numerusform>
            <numerusform>, %n Einträge, aufgeklappt</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>, %n items, expanded</source>
        <translation>
            <numerusform>, %n Eintrag, aufgeklappt</numerusform>
            <numerusform>, %n Einträge, aufgeklappt</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>, %n item, collapsed</source>
        <translation>
            <numerusform>, %n Eintrag, zugeklappt</numerusform>
            <numerusform>, %n Einträge, zugeklappt</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>, %n items, collapsed</source>
        <translation>
            <numerusform>, %n Eintrag, zugeklappt</numerusform>
            <numerusform>, %n Einträge, zugeklappt</numerusform>
        </translation>
    </message>
    <message>
        <source>Retry</source>
        <translation>Erneut versuchen</translation>
    </message>
    <message>
        <source>Clear filter</source>
        <translation>Filter entfernen</translation>
    </message>
    <message>
        <source>Cancel sort</source>
        <translation>Sortierung aufheben</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>Hinweis</translation>
    </message>
    <message>
        <source>The value was not accepted</source>
        <translation>Der Wert wurde nicht angenommen</translation>
    </message>
    <message numerus="yes">
        <source>%n of the selected rows kept the old value: %1</source>
        <translation>
            <numerusform>%n der ausgewählten Zeilen behielt den alten Wert: %1</numerusform>
            <numerusform>%n der ausgewählten Zeilen behielten den alten Wert: %1</numerusform>
        </translation>
    </message>
    <message>
        <source>Column headers</source>
        <extracomment>What a screen reader calls the strip of column captions above the rows</extracomment>
        <translation>Spaltenköpfe</translation>
    </message>
    <message>
        <source>Selection</source>
        <extracomment>What a screen reader calls the column of the rows&apos; selection boxes</extracomment>
        <translation>Auswahl</translation>
    </message>
    <message>
        <source>Row handles</source>
        <extracomment>What a screen reader calls the column of the rows&apos; drag handles</extracomment>
        <translation>Zeilengriffe</translation>
    </message>
    <message>
        <source>not sorted</source>
        <extracomment>What a screen reader says of a sortable column that does not sort now</extracomment>
        <translation>nicht sortiert</translation>
    </message>
    <message>
        <source>sorted ascending</source>
        <translation>aufsteigend sortiert</translation>
    </message>
    <message>
        <source>sorted descending</source>
        <translation>absteigend sortiert</translation>
    </message>
    <message>
        <source>, key %1 of %2</source>
        <extracomment>Said after the sort direction while several columns sort: &quot;key 2 of 3&quot;</extracomment>
        <translation>, Schlüssel %1 von %2</translation>
    </message>
</context>
<context>
    <name>OvItemsViewTextSettings</name>
    <message>
        <source>No data to display...</source>
        <translation>Keine Daten zum Anzeigen...</translation>
    </message>
    <message>
        <source>selected items</source>
        <extracomment>Drag feedback: &quot;3 selected items&quot;</extracomment>
        <translation>ausgewählte Einträge</translation>
    </message>
    <message>
        <source>Copy</source>
        <extracomment>Drag feedback, the mode of a drag that copies</extracomment>
        <translation>kopieren</translation>
    </message>
    <message>
        <source>Move</source>
        <extracomment>Drag feedback, the mode of a drag that moves</extracomment>
        <translation>verschieben</translation>
    </message>
    <message>
        <source>below</source>
        <extracomment>Drag feedback, the drop position below the target row</extracomment>
        <translation>unter</translation>
    </message>
    <message>
        <source>above</source>
        <extracomment>Drag feedback, the drop position above the target row</extracomment>
        <translation>über</translation>
    </message>
    <message>
        <source>inside</source>
        <extracomment>Drag feedback, the drop position inside the target node</extracomment>
        <translation>in</translation>
    </message>
</context>
<context>
    <name>OvModelRowSource</name>
    <message>
        <source>%1 is not a number</source>
        <translation>%1 ist keine Zahl</translation>
    </message>
    <message>
        <source>%1 is not a date (year-month-day, as 2024-05-31)</source>
        <translation>%1 ist kein Datum (Jahr-Monat-Tag, etwa 2024-05-31)</translation>
    </message>
    <message>
        <source>%1 is not a time (hours:minutes, as 14:30)</source>
        <translation>%1 ist keine Uhrzeit (Stunden:Minuten, etwa 14:30)</translation>
    </message>
    <message>
        <source>%1 is not a date and time (as 2024-05-31T14:30)</source>
        <translation>%1 ist kein Zeitpunkt (etwa 2024-05-31T14:30)</translation>
    </message>
    <message>
        <source>%1 is not a whole number</source>
        <translation>%1 ist keine ganze Zahl</translation>
    </message>
    <message>
        <source>%1 cannot be stored as %2</source>
        <translation>%1 lässt sich nicht als %2 speichern</translation>
    </message>
    <message>
        <source>The column shows no cell of the model</source>
        <translation>Die Spalte zeigt keine Zelle des Modells</translation>
    </message>
    <message>
        <source>The row is no longer in the model</source>
        <translation>Die Zeile ist nicht mehr im Modell</translation>
    </message>
    <message>
        <source>The model did not accept the value</source>
        <translation>Das Modell hat den Wert nicht angenommen</translation>
    </message>
    <message>
        <source>The model does not let this box be ticked</source>
        <translation>Das Modell lässt dieses Kästchen nicht ankreuzen</translation>
    </message>
</context>
</TS>
