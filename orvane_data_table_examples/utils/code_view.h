#pragma once
// The code pane of the sample frame: the sample's source listing in a C++-highlighting editor,
// 56 px below the top, with "View help" and a copy button in the top right corner.
//
//   auto *code = new CodeView(SampleFilterHelp::getCode(), [this] { showHelp(); }, pane);
//   code->rebuild();     // fresh editor text from the listing, current theme colours
//
// The editor text may be changed in place; such changes last until the next rebuild and are
// never copied: the copy button always puts the original listing on the clipboard.
//
// Highlighting: the lexer's styles map to token classes (comment, keyword, string, ...) and
// each class has one look; see kTokenClassStyles and kLexerTokenClasses in code_view.cpp. Text of
// no class uses the base colour: white on a dark surface, the "root" black on a light one.

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;
class QsciLexerCPP;
class QsciScintilla;

class CodeView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kBandHeight = 56;
    static constexpr int kGutterWidth = 80;

    CodeView(const QString &code, std::function<void()> onViewHelp, QWidget *parent = nullptr);
    ~CodeView() override;

    QString code() const { return m_code; }
    QsciScintilla *editor() const { return m_editor; }
    QsciLexerCPP *lexer() const { return m_lexer; }
    QAbstractButton *viewHelpButton() const { return m_viewHelp; }
    QAbstractButton *copyButton() const { return m_copy; }

    // Refills the editor from the listing and applies the current theme.
    void rebuild();
    // Puts the listing, unchanged, on the clipboard.
    void copyCode() const;

    // The token class a lexer style is shown as ("comment", "keyword", ...); nullopt for text
    // in the base style.
    static std::optional<QString> tokenClassOfLexerStyle(int lexerStyle);
    // The base text colour on the given editor background.
    static QColor baseTextColor(const QColor &background);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void applyTheme();

    QString m_code;
    QsciScintilla *m_editor = nullptr;
    QsciLexerCPP *m_lexer = nullptr;
    QAbstractButton *m_viewHelp = nullptr;
    QAbstractButton *m_copy = nullptr;
};
