// Parses arbitrary texts as help markup. Beyond "no crash": the blocks hold every character of
// the text that is not markup exactly once, in order. Putting each block's marker back in front
// of its text and joining the lines with "\n" gives the text again (less a leading "\r\n"), and
// no block is classified as plain text while its line carries a marker.
#include "ov_text/ov_help_markup.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

QString marker(OvHelpBlockKind kind)
{
    switch (kind) {
    case OvHelpBlockKind::gap:
    case OvHelpBlockKind::body:
        return {};
    case OvHelpBlockKind::titleLarge:
        return QStringLiteral("# ");
    case OvHelpBlockKind::titleMedium:
        return QStringLiteral("## ");
    case OvHelpBlockKind::titleSmall:
        return QStringLiteral("### ");
    case OvHelpBlockKind::boldLine:
        return QStringLiteral("* ");
    case OvHelpBlockKind::bullet:
        return QStringLiteral("- ");
    }
    std::abort();
}

// The code units of a text, for messages about texts that do not print.
QString units(QStringView text)
{
    QString out;
    for (QChar c : text.left(200))
        out += QStringLiteral("%1 ").arg(uint(c.unicode()), 4, 16, QLatin1Char('0'));
    return out;
}

[[noreturn]] void fail(const char *what, QStringView markup, QStringView got)
{
    std::fprintf(stderr, "help markup: %s\n  markup: %s\n  got:    %s\n", what, qPrintable(units(markup)),
        qPrintable(units(got)));
    std::abort();
}

void check(const QString &markup)
{
    const QList<OvHelpBlock> blocks = ovParseHelpMarkup(markup);
    QString rebuilt;
    for (qsizetype i = 0; i < blocks.size(); ++i) {
        const OvHelpBlock &b = blocks[i];
        if (i > 0)
            rebuilt += u'\n';
        rebuilt += marker(b.kind) + b.text;
        if (b.kind == OvHelpBlockKind::gap && !b.text.isEmpty())
            fail("a gap carries text", markup, b.text);
        if (b.kind == OvHelpBlockKind::body) {
            if (b.text.isEmpty())
                fail("an empty line became plain text", markup, b.text);
            for (const char *m : {"# ", "## ", "### ", "* ", "- "}) {
                if (b.text.startsWith(QLatin1String(m)))
                    fail("a line with a marker became plain text", markup, b.text);
            }
        }
    }
    const QStringView expected
        = markup.startsWith(u"\r\n") ? QStringView(markup).mid(2) : QStringView(markup);
    if (rebuilt != expected)
        fail("the blocks do not hold the text exactly once", expected, rebuilt);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // The same bytes as UTF-8 (what help texts are written in) and as UTF-16 code units, which
    // also reach lone surrogates.
    check(QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size)));
    QString utf16(qsizetype(size / 2), Qt::Uninitialized);
    std::memcpy(utf16.data(), data, std::size_t(utf16.size()) * sizeof(char16_t));
    check(utf16);
    return 0;
}
