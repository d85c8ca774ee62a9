<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en_US">
<context>
    <name>AppBar</name>
    <message>
        <source>Open navigation menu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Back</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AppCommandLine</name>
    <message>
        <source>Sample pages of the Orvane data table library.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Opens the page at LOCATION at start, e.g. /sample-explorer (default: /).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LOCATION</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The database page browses this database instead of its demo file, e.g. postgresql://user@host:5432/dbname (the password from PGPASSWORD or ~/.pgpass).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>URL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The table or view the database page shows (default: people).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NAME</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BrightnessControl</name>
    <message>
        <source>Brightness</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CodeView</name>
    <message>
        <source>Copy code</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>View help</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DemoDatabaseGenerator</name>
    <message>
        <source>The number of rows cannot be negative.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot create the folder %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot create %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot prepare the table</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot write the rows</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot index and analyse the table</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot move the finished file to %1.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ExampleView</name>
    <message>
        <source>Undo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Redo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Divider between sample and side pane</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brightness:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HelpView</name>
    <message>
        <source>View code</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HomeDrawer</name>
    <message>
        <source>Navigation menu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Intros</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invitation overview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 million rows</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sample Offer (Pro)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Getting started</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Min sample ItemsView</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Min sample DataTable View</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Min sample edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Min sample tree (Pro)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Feature Samples</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reorder with auto scroll</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drag Drop between lists</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drag Drop between trees (Pro)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Jump to Item</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save and apply view state</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Inline (multiline) Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selection modes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Qt Tests</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scroll Test</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scroll Test 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Working with Qt models</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Qt item models</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Database table (10 million rows)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HomePage</name>
    <message>
        <source>Orvane - Data Widgets - Examples</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brightness:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please be aware: All sample data is generated randomly!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wellcome to %1 Orvane DataViews</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Collection of %1 Widgets to display a DataTable, TreeView, TreeListView, ListView and GridView with many options, editing, advanced drag and drop support and much more.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It can display:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ItemsView</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DataTable</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TreeView (Pro)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TreeListView or hierachical DataTable (Pro)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GridView (planned)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>It offers:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>horizontal and vertical scrolling</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>perfect virtualisation - even with individual rowheight per item</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>jump to item or index</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>inline edit and multirow edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>reorder per drag and drop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>drag and drop from and to other Widgets</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>filtering</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>column resize and reorder per drag and drop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>save and apply layout from and to JSON string</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>and much more...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MinSampleDataTableView</name>
    <message>
        <source>Pos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Index</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Min-Sample DataTable</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MinSampleDataTableViewHelp</name>
    <message>
        <source>## Min Sample DataTable View</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This is a simple DataTable with 4 Columns.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>### Things of interest:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- Columns can be reordered and resized</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- Right click a column header to fit columns to their contents or export the rows as CSV</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- Ctrl+Z undoes an edit, a tick, a row drop, a column move, resize, pin or hide (and Undo / Redo in the bar above), Ctrl+Y redoes it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- Hide a column from its header menu; &quot;Show columns…&quot; brings it back (one undo step each)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- Pin a column to the left or right edge from its header menu, or drag its caption onto a pinned group: it stays in sight while the others scroll sideways</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- First column displays a custom Widget</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- Background Color is changed according to the item index (item data)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- This is only a simple sample but it could be anything complicated</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- Just keep in mind, that performance is important while displaying a custom Widget</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>### Be aware:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MinSampleEdit</name>
    <message>
        <source>Index</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Min-Sample DataTable</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MinSampleEditHelp</name>
    <message>
        <source>## Min Sample Inline Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Here you can test editing the second and third column.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>### Things of interest:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- Multi Select with Check Box</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- Extended Multi Select with Keyboard support (shift and CTRL)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- Inline editing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- Multi row editing - just select more items and edit one of them and leave the cell</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>### Keyboard support:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- Tab Key moves right - shift Tab left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- Enter Key moves down - shift Enter up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- First and last Columns can not be edited</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>### Be aware:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MinSampleItemsView</name>
    <message>
        <source>Text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Min-Sample ItemsView</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MinSampleItemsViewHelp</name>
    <message>
        <source>## Min Sample Items View</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This is a DataTable with just one Column and Header is not displayed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This is like a normal Qt ListView, with the advantage of auto virtualisation.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>### Things of interest:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- Single Column without header</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- Column expanded in width to use the whole area</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MinSampleMioRows</name>
    <message>
        <source>Pos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Index</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text 3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text 4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Min-Sample - One Millon Rows</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Generating %L1 rows</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MinSampleMioRowsHelp</name>
    <message>
        <source>## One Millon Rows / Items</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Here you can test performance.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>### Things of interest:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- Performance of vertical scrolling</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- Accurat scroll handling</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- Even with individual row heights</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>## Be aware:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- In debug mode qt is pretty slow, especially wthin a Web Browser. Release Builds have a much better performance!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MinSampleTreeView</name>
    <message>
        <source>Text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Index</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Min-Sample TreeView</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MinSampleTreeViewHelp</name>
    <message>
        <source>## Min Sample TreeView</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This is a DataTable with the first Column as a TreeViewColumnDefinition</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>### Things of interest:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- Expand an collapse items</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- Reorder items view Drag and Drop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- Right click a column header to fit columns to their contents or export the shown rows as CSV</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- Ctrl+Z undoes an edit, a tick, a row drop, a column move, resize, pin or hide (and Undo / Redo in the bar above), Ctrl+Y redoes it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- Hide a column from its header menu; &quot;Show columns…&quot; brings it back (one undo step each)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- Pin a column to the left or right edge from its header menu, or drag its caption onto a pinned group: it stays in sight while the others scroll sideways</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Router</name>
    <message>
        <source>Page not found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No page is registered for the location &quot;%1&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Back</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SampleCommon</name>
    <message>
        <source>Right now there is a performance bug in C++ for windows creating DateTime instances, so the date col is only displaying strings</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SampleDatabase</name>
    <message>
        <source>Sample database table</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Id</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>First name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Street</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zip</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>City</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>State</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Phone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mobile</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot use --database: %1
The demo file can be made instead.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create %L1 people</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create %L1 (quicker)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%L1 rows instead</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancelled: no file was written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rows written</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Writing %L1 people to %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Indexing last names and cities…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%L1 of %L2 rows written</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file could not be made: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filter column</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filter condition</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>contains</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>starts with</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>equals</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>less than</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>greater than</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>is empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filter value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>value, then Enter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filter:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sorting…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sorting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reconnect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The database refused the edit of %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%L1 rows</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>about %L1 rows</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>connecting…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>connected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>connection lost (%1); rows in sight return when it is back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the table cannot be shown: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>seeks from samples</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OFFSET until sampled (%1 %)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%L1 rows held · %2 queries in flight · %3 · %4</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SampleDatabaseHelp</name>
    <message>
        <source>## Sample database table</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ten million people in a SQLite file, browsed as smoothly as a thousand: the view holds only the rows in sight, the database sorts, filters and stores edits.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>### Things of interest:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- Drag the scroll bar thumb anywhere: rows arrive in a moment, placeholders show until then</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- Click a column header to sort (Shift adds a column); last name and city have an index</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- Sorting by a column without an index takes a while: the old order stays meanwhile, a second click cancels it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- The filter bar asks the database; the value is never part of the SQL text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- Edit first name, last name or city in place; a refused edit shows the database&apos;s message</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- Right click a column header to export every shown row as CSV: it is read from the database in the order and with the filter shown, while the window stays live</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- The status line shows rows held, queries in flight and how rows are positioned</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>### Your own database:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- Start the app with --database postgresql://user@host:5432/dbname --table people</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- The password comes from PGPASSWORD or ~/.pgpass and is never shown or stored</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>### Be aware:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- The first visit writes the file to the cache folder (about a minute for ten million rows)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SampleDragDrop1</name>
    <message>
        <source>First name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Street</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>State</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zip</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>City</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sample Drag And Drop between DataTables</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drag items here...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SampleDragDrop1Help</name>
    <message>
        <source>## Drag and drop between data tables</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This are two data tables of random sample address data.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>### Things of interest:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- You can drag and drop items from one table to the other</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- On the left table you can select multiple items and drag them together to the right table </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- Default is, to move the items from one table to the other</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- You can use STRG to copy the items to the other table</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- In both tables you can also reorder the items</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>### Important:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- You have to wrap your complete app or at least the area where you want the drag and drop to work with a OvDragDropProvider</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SampleDragDrop2Trees</name>
    <message>
        <source>Text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Index</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Min-Sample TreeView</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SampleDragDrop2TreesHelp</name>
    <message>
        <source>## Min Sample TreeView</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This is a DataTable with the first Column as a TreeViewColumnDefinition</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>### Things of interest:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- Expand an collapse items</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- Reorder items view Drag and Drop</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SampleExlorerViewHelp</name>
    <message>
        <source>## Offer Calculation Sample</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TreeListView displaying Summary Items and Details.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>### Things of interest:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- You can edit the quantity and item price</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- You can reorder the products using Drag and Drop</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SampleExplorerView</name>
    <message>
        <source>Explorer-Sample</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Path</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SampleFilter</name>
    <message>
        <source>Sample Filter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>First name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Street</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>State</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zip</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>City</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Phone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mobile phone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filter</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SampleFilterHelp</name>
    <message>
        <source>## Invitations Overview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This is a DataTable of random sample address data.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You can search for first name, last name and street</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>### Things of interest:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- Custom filter function</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- In this sample you can type e.g. firstname and lastname with a space in between to filter for both values with logical AND</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- this sample filters for first and last name, street and city, but this is completely customizable</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SampleImageLib</name>
    <message>
        <source>Image Library Sample</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Persons</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Note</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SampleImageLibHelp</name>
    <message>
        <source>## Offer Calculation Sample</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TreeListView displaying Summary Items and Details.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>### Things of interest:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- You can edit the quantity and item price</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- You can reorder the products using Drag and Drop</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SampleInvitations</name>
    <message>
        <source>Invitation status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>First name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Street</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>State</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zip</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>City</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Phone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mobile phone</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sample Invitation Overview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invitation send</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>accepted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>declined</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Address wrong</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invitations send</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invitations accepted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invitations declined</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wrong address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select new invitation status:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SampleInvitationsHelp</name>
    <message>
        <source>## Invitations Overview</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This is a DataTable of random sample address data.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>With a OvStatusBar on the right side.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>### Things of interest:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- You can scroll the DataTable horizontally and vertically</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- You can resize and reorder the columns,</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- You can sort the data via the sort icon of each column,</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- Sorting can be done by multiple columns holding use the shift key,</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- The status column is editable</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- The status column is a custom column type displaying a custom Widget</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- You can see open items in the OvStatusBar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- You can hover on the items in the OvStatusBar to see the name (=custom value)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- You tab or click on items in the OvStatus Bar to jump to the item in the list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- With the settings icon in the OvStatusBar you can control what status levels you want to see</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SampleJumpTo</name>
    <message>
        <source>Pos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Index</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sample Jump to</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Jump to:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>First item</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last item</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Item 50</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Item 550</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Item 950</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SampleJumpToHelp</name>
    <message>
        <source>## Sample jump to</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This sample shows the JumpTo feature build into the OvItemsView. </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The item is highlighted with the &quot;tertiaryContainer color&quot; of material3 theme or the markedBackgroundColor of the OvItemViewTheme if set.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>### Things of interest:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- Use the textbuttons on the top to jump to some picked items</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- Jump to tryies to move the &quot;jump to item&quot; in the middle of the view</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- Of course the last and first couple of items are not displayed in the middle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>### Be aware:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SampleOffer</name>
    <message>
        <source>Products</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Qty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Item price</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Price</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Offer-Calculation-Sample</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Total: </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SampleOfferHelp</name>
    <message>
        <source>## Offer Calculation Sample</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TreeListView displaying Summary Items and Details.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>### Things of interest:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- You can edit the quantity and item price</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- You can reorder the products using Drag and Drop</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SampleQtModel</name>
    <message>
        <source>Sample Qt models</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Id</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>City</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Amount</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paid</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>State: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Making a folder and %L1 rows</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QFileSystemModel: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>name or city</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QStandardItemModel, %L1 rows.  Filter</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SampleQtModelHelp</name>
    <message>
        <source>## Sample Qt models</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OvItemsView shows Qt&apos;s own item models directly: nothing is copied, no adapter is written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>### Things of interest:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- Left: a QFileSystemModel of a folder this page made with a few hundred files. Open the folders with the chevrons: Qt reads them when they open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- Right: a QStandardItemModel of 100,000 people. Tap a name, a city or an amount to edit it; an amount that is no number is refused</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- Sort by the header: the view orders the rows by the model&apos;s values, the model keeps its order (a model that sorts itself, such as a QSortFilterProxyModel, is asked to by default)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- Type into the filter field: names and cities are searched, the model stays as it is</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- Colours, alignment, check boxes and tooltips come from the model&apos;s roles</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>### With your own model:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- auto *view = new OvModelItemsView(&amp;model);</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- Column captions follow the model&apos;s header data; rows follow its signals</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>### Be aware:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- The folder lives in the system&apos;s temporary folder and is removed when you leave the page</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SampleReorderRows</name>
    <message>
        <source>Pos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Index</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sample reorder rows</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Full Row</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DragDrop Icon Only</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DragDrop Mode:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SampleReorderRowsHelp</name>
    <message>
        <source>## Sample reorder rows</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You can reorder rows via drag and drop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>### Things of interest:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- Reorder a single row via drag and drop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- While draging to the bottom or top of the data table, the table is scrolled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- If you move cloaser to the top or bottom the scrolling gets faster</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- You can select multiple rows and drag onw of them =&gt; alle selected rows are draged</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>### Important:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- You have to wrap your complete app or at least the area where you want the drag and drop to work with a OvDragDropProvider</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SampleSaveViewState</name>
    <message>
        <source>Sample Jump to</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saved state required</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please save a state first</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Jump to:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save current state</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Apply saved state</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Apply state 1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Apply state 2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SampleSaveViewStateHelp</name>
    <message>
        <source>## Sample save and apply ViewState</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This sample shows how you can save the current ColumnLayout and how to apply a saved layout</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>### Things of interest:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- First reorder and resize some columns</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- Tap or click on &quot;Save current state&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- Again, reorder and resize some columns</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- Tap or clock in &quot;Apply saved state&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- You can alos use the &quot;Apply state 1/2&quot; buttons to apply some previously definied layouts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>### Be aware:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SampleSelectionModes</name>
    <message>
        <source>Index</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sample selection modes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>None</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Single</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Multiple</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Full Row</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selection column</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selection Mode:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selection Type:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SampleSelectionModesHelp</name>
    <message>
        <source>## Sample selection modes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This sample shows the different selections modes OvItemsView provides</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>### Things of interest:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- Switch the different selection modes and have fun :-)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>- On Platforms with mouse and keyboard you can use the SHIFT and CTRL keys together with klicks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>### Be aware:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ScrollTestView</name>
    <message>
        <source>Qt Test Scroll</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ScrollTestView2</name>
    <message>
        <source>Row %1: Column %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Qt Test Scroll 2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ThemeMode</name>
    <message>
        <source>Light</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ToDoView</name>
    <message>
        <source>ToDo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sorry - sample not done yet - we work hard!!!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
