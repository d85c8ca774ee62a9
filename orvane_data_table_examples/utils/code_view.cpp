/*
 * Shows a piece of source text with C++ highlighting under a band holding the help and copy
 * buttons. Colours come in two steps: a lexer style number maps to a token class name, and the
 * name maps to a colour and font flags in a style table; a style without a class takes a base
 * colour chosen against the surface. The constructor sets up the editor once, and rebuild then
 * applies the theme and loads the text, at the start and again when OvTheme reports a change.
 * m_code stays the source throughout: copying takes it, not the editor's content.
 */
#include "utils/code_view.h"

#include "ov_theme/ov_theme.h"
#include "utils/material_button.h"

#include <Qsci/qscilexercpp.h>
#include <Qsci/qsciscintilla.h>

#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

struct TokenClassStyle
{
    const char *tokenClass;
    QRgb color; // 0: keeps the base colour
    bool italic;
    bool bold;
};

// The look of each token class of the highlighting theme. "root" gives the editor's default
// colours, but the pane's own background (surface) and base text colour take precedence.
constexpr TokenClassStyle kTokenClassStyles[] = {
    {"root", 0xFF000000, false, false},
    {"comment", 0xFF008000, false, false},
    {"quote", 0xFF008000, false, false},
    {"variable", 0xFF008000, false, false},
    {"keyword", 0xFF0000FF, false, false},
    {"selector-tag", 0xFF0000FF, false, false},
    {"built_in", 0xFF0000FF, false, false},
    {"name", 0xFF0000FF, false, false},
    {"tag", 0xFF0000FF, false, false},
    {"string", 0xFFA31515, false, false},
    {"title", 0xFFA31515, false, false},
    {"section", 0xFFA31515, false, false},
    {"attribute", 0xFFA31515, false, false},
    {"literal", 0xFFA31515, false, false},
    {"template-tag", 0xFFA31515, false, false},
    {"template-variable", 0xFFA31515, false, false},
    {"type", 0xFFA31515, false, false},
    {"addition", 0xFFA31515, false, false},
    {"deletion", 0xFF2B91AF, false, false},
    {"selector-attr", 0xFF2B91AF, false, false},
    {"selector-pseudo", 0xFF2B91AF, false, false},
    {"meta", 0xFF2B91AF, false, false},
    {"doctag", 0xFF808080, false, false},
    {"attr", 0xFFFF0000, false, false},
    {"symbol", 0xFF00B0E8, false, false},
    {"bullet", 0xFF00B0E8, false, false},
    {"link", 0xFF00B0E8, false, false},
    {"emphasis", 0, true, false},
    {"strong", 0, false, true},
};

// Only the first row matching a style counts, so a style belongs in the list once.
struct LexerTokenClass
{
    int lexerStyle;
    const char *tokenClass;
};

// How the C++ lexer's styles are shown. Styles not listed (default, identifiers, operators)
// are base text. Inactive preprocessor branches (style + 64) use the same classes.
constexpr LexerTokenClass kLexerTokenClasses[] = {
    {QsciLexerCPP::Comment, "comment"},
    {QsciLexerCPP::CommentLine, "comment"},
    {QsciLexerCPP::CommentDoc, "comment"},
    {QsciLexerCPP::CommentLineDoc, "comment"},
    {QsciLexerCPP::PreProcessorComment, "comment"},
    {QsciLexerCPP::PreProcessorCommentLineDoc, "comment"},
    {QsciLexerCPP::CommentDocKeyword, "doctag"},
    {QsciLexerCPP::CommentDocKeywordError, "doctag"},
    {QsciLexerCPP::TaskMarker, "doctag"},
    {QsciLexerCPP::Keyword, "keyword"},
    {QsciLexerCPP::KeywordSet2, "type"},
    {QsciLexerCPP::GlobalClass, "type"},
    {QsciLexerCPP::DoubleQuotedString, "string"},
    {QsciLexerCPP::SingleQuotedString, "string"},
    {QsciLexerCPP::UnclosedString, "string"},
    {QsciLexerCPP::VerbatimString, "string"},
    {QsciLexerCPP::RawString, "string"},
    {QsciLexerCPP::TripleQuotedVerbatimString, "string"},
    {QsciLexerCPP::HashQuotedString, "string"},
    {QsciLexerCPP::Regex, "string"},
    {QsciLexerCPP::EscapeSequence, "string"},
    {QsciLexerCPP::Number, "literal"},
    {QsciLexerCPP::UUID, "literal"},
    {QsciLexerCPP::UserLiteral, "literal"},
    {QsciLexerCPP::PreProcessor, "meta"},
};

constexpr int kInactiveOffset = 64;
// applyTheme styles the numbers from 0 up to this one, and the same range again 64 higher; a lexer
// style above it would miss the colours set there.
constexpr int kLastLexerStyle = QsciLexerCPP::EscapeSequence;

// Compares the characters, not the pointers, because applyTheme passes a name that went through a
// QString. The result points into the static table and stays valid; an unknown name gives nullptr.
const TokenClassStyle *styleOfClass(const char *tokenClass)
{
    for (const TokenClassStyle &style : kTokenClassStyles) {
        if (qstrcmp(style.tokenClass, tokenClass) == 0)
            return &style;
    }
    return nullptr;
}

QFont editorFont()
{
    // QScintilla sizes its styles in points.
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(10);
    return font;
}

} // namespace

CodeView::CodeView(const QString &code, std::function<void()> onViewHelp, QWidget *parent)
    : QWidget(parent)
    , m_code(code)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Top band: the buttons sit 5 px from the top and right edges, with 4 px of padding.
    auto *band = new QWidget(this);
    band->setFixedHeight(kBandHeight);
    auto *bandLayout = new QHBoxLayout(band);
    bandLayout->setContentsMargins(0, 9, 9, 0);
    bandLayout->setSpacing(5);
    bandLayout->addStretch(1);
    m_viewHelp = new MaterialButton(MaterialButton::Variant::outlined, tr("View help"), {}, band);
    m_copy = new MaterialButton(MaterialButton::Variant::outlined, {}, QStringLiteral("content_copy"), band);
    m_copy->setToolTip(tr("Copy code"));
    m_copy->setAccessibleName(tr("Copy code"));
    bandLayout->addWidget(m_viewHelp, 0, Qt::AlignTop);
    bandLayout->addWidget(m_copy, 0, Qt::AlignTop);
    // The callback is copied into the connection; an empty one leaves the button in place with a
    // click that does nothing.
    connect(m_viewHelp, &QAbstractButton::clicked, this, [onViewHelp] {
        if (onViewHelp)
            onViewHelp();
    });
    connect(m_copy, &QAbstractButton::clicked, this, &CodeView::copyCode);
    layout->addWidget(band);

    m_editor = new QsciScintilla(this);
    // Parented to the editor, so the lexer is deleted along with the editor that uses it.
    m_lexer = new QsciLexerCPP(m_editor);
    m_lexer->setFoldComments(true);
    // Blank lines after a block stay visible when the block is folded.
    m_lexer->setFoldCompact(false);
    m_editor->setFrameShape(QFrame::NoFrame);
    // Without UTF-8 mode the editor would hold Latin-1 and lose other characters of the sample
    // text.
    m_editor->setUtf8(true);
    m_editor->setLexer(m_lexer);
    m_editor->setTabWidth(4);
    m_editor->setIndentationsUseTabs(false);
    m_editor->setWrapMode(QsciScintilla::WrapNone);
    // Gutter of 80 px: right-aligned line numbers, a 10-px margin that carries error markers,
    // then the fold handles. No padding between gutter and text.
    m_editor->setMarginType(0, QsciScintilla::NumberMargin);
    // Margin 1 takes the 10 px left out here, so the two together are kGutterWidth wide;
    // applyTheme sets the same width again and has to be changed along with this line.
    m_editor->setMarginWidth(0, kGutterWidth - 10);
    m_editor->setMarginLineNumbers(0, true);
    m_editor->setMarginType(1, QsciScintilla::SymbolMargin);
    m_editor->setMarginWidth(1, 10);
    m_editor->setFolding(QsciScintilla::BoxedTreeFoldStyle, 2);
    m_editor->SendScintilla(QsciScintillaBase::SCI_SETMARGINLEFT, 0, long(0));
    m_editor->SendScintilla(QsciScintillaBase::SCI_SETMARGINRIGHT, 0, long(0));
    layout->addWidget(m_editor, 1);

    connect(OvTheme::instance(), &OvTheme::changed, this, &CodeView::rebuild);
    rebuild();
}

CodeView::~CodeView() = default;

std::optional<QString> CodeView::tokenClassOfLexerStyle(int lexerStyle)
{
    // Style 69 is an inactive keyword: 69 - 64 = 5, which is Keyword, so it gets the class
    // "keyword" like active code.
    if (lexerStyle >= kInactiveOffset)
        lexerStyle -= kInactiveOffset;
    for (const LexerTokenClass &entry : kLexerTokenClasses) {
        if (entry.lexerStyle == lexerStyle)
            return QString::fromLatin1(entry.tokenClass);
    }
    return std::nullopt;
}

// Gives black for a surface lighter than 0.5, such as white at 1.0, and white for one at 0.5 or
// darker. The root entry is read without a null check, so it has to stay in kTokenClassStyles.
QColor CodeView::baseTextColor(const QColor &background)
{
    // White text is unreadable on a light surface; there the "root" text colour stands in.
    if (background.lightnessF() > 0.5)
        return QColor::fromRgba(styleOfClass("root")->color);
    return QColor(0xFF, 0xFF, 0xFF);
}

void CodeView::rebuild()
{
    // The style table is ready before the text arrives. Loading the text again puts m_code back in
    // place of whatever the editor held, and it is then marked unmodified.
    applyTheme();
    m_editor->setText(m_code);
    m_editor->setModified(false);
}

void CodeView::copyCode() const
{
    QGuiApplication::clipboard()->setText(m_code);
}

void CodeView::applyTheme()
{
    const QColor surface = OvTheme::color(OvColorRole::surface);
    const QColor base = baseTextColor(surface);
    const QFont font = editorFont();

    m_lexer->setDefaultFont(font);
    m_lexer->setDefaultColor(base);
    m_lexer->setDefaultPaper(surface);
    // The first round covers active code, the second inactive preprocessor branches. The class is
    // looked up from the number without the offset, so both look the same.
    for (int offset : {0, kInactiveOffset}) {
        for (int style = 0; style <= kLastLexerStyle; ++style) {
            QColor color = base;
            QFont styleFont = font;
            if (const auto tokenClass = tokenClassOfLexerStyle(style)) {
                const TokenClassStyle *look = styleOfClass(tokenClass->toLatin1().constData());
                // A colour of 0 means keep the base; styles without a class skip this block and
                // stay base text in the plain font.
                if (look && look->color)
                    color = QColor::fromRgba(look->color);
                if (look) {
                    styleFont.setItalic(look->italic);
                    styleFont.setBold(look->bold);
                }
            }
            m_lexer->setColor(color, style + offset);
            m_lexer->setPaper(surface, style + offset);
            m_lexer->setFont(styleFont, style + offset);
        }
    }
    // Re-applying the lexer makes the editor pick up the changed style table; it also resets
    // the margin styles, so those come after.
    m_editor->setLexer(m_lexer);
    m_editor->setPaper(surface);
    m_editor->setColor(base);
    m_editor->setCaretForegroundColor(base);
    m_editor->setMarginsFont(font);
    m_editor->setMarginsBackgroundColor(surface);
    m_editor->setMarginsForegroundColor(OvTheme::color(OvColorRole::onSurfaceVariant));
    m_editor->setFoldMarginColors(surface, surface);
    // Fold handles: boxes filled with the surface, outlines and lines in onSurfaceVariant.
    m_editor->setMarkerForegroundColor(surface);
    m_editor->setMarkerBackgroundColor(OvTheme::color(OvColorRole::onSurfaceVariant));
    m_editor->setSelectionBackgroundColor(OvTheme::color(OvColorRole::primaryContainer));
    m_editor->setSelectionForegroundColor(OvTheme::color(OvColorRole::onPrimaryContainer));
    m_editor->setMarginWidth(0, kGutterWidth - 10);
    // The editor has its colours by now; this repaints the area around it, which paintEvent fills
    // from the current scheme.
    update();
}

void CodeView::paintEvent(QPaintEvent *event)
{
    // Fills only the exposed part. The band paints no background of its own, so this colour shows
    // behind the buttons.
    QPainter painter(this);
    painter.fillRect(event->rect(), OvTheme::color(OvColorRole::surfaceContainerLow));
}
