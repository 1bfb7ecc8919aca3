/*
 * Wraps a plain-paste text editor so that text is written through its selection. The Sel getters
 * read the editor's current character format, and each setter builds a format holding one property
 * and hands it to merge, which leaves the other properties as they were. Colours are converted
 * between packed integers and QColor, and line ends between Qt's and carriage return plus line
 * feed.
 */
#include "RichTextBox.h"

#include <QColor>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

namespace controls {

namespace {

// Red sits in the lowest byte: 0x0000FF gives red 255, green 0, blue 0. The cast to unsigned keeps
// the shifts free of the sign, and the top byte is ignored.
QColor fromBgr(std::int32_t color)
{
    const auto value = static_cast<std::uint32_t>(color);
    return QColor(static_cast<int>(value & 0xFFU), static_cast<int>((value >> 8) & 0xFFU),
                  static_cast<int>((value >> 16) & 0xFFU));
}

std::int32_t toBgr(const QColor &color)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(color.red()) |
                                     (static_cast<std::uint32_t>(color.green()) << 8) |
                                     (static_cast<std::uint32_t>(color.blue()) << 16));
}

} // namespace

RichTextBox::RichTextBox(QWidget *parent) : QWidget(parent), m_edit(new QTextEdit(this))
{
    m_edit->setAcceptRichText(false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_edit);
}

RichTextBox::~RichTextBox() = default;

QString RichTextBox::Text() const
{
    return m_edit->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
}

void RichTextBox::setText(const QString &text)
{
    m_edit->setPlainText(text);
}

QString RichTextBox::SelFontName() const
{
    const QStringList families = m_edit->currentCharFormat().fontFamilies().toStringList();
    // A format that names no family falls back to the font the editor is using.
    return families.isEmpty() ? m_edit->currentFont().family() : families.constFirst();
}

void RichTextBox::setSelFontName(const QString &name)
{
    QTextCharFormat format;
    format.setFontFamilies({name});
    merge(format);
}

int RichTextBox::SelFontSize() const
{
    return qRound(m_edit->currentCharFormat().font().pointSizeF());
}

void RichTextBox::setSelFontSize(int points)
{
    QTextCharFormat format;
    format.setFontPointSize(points);
    merge(format);
}

bool RichTextBox::SelBold() const
{
    return m_edit->currentCharFormat().fontWeight() >= QFont::Bold;
}

void RichTextBox::setSelBold(bool bold)
{
    QTextCharFormat format;
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    merge(format);
}

std::int32_t RichTextBox::SelColor() const
{
    // Text without a colour of its own reads as 0, because an unset brush is black.
    return toBgr(m_edit->currentCharFormat().foreground().color());
}

void RichTextBox::setSelColor(std::int32_t color)
{
    QTextCharFormat format;
    format.setForeground(fromBgr(color));
    merge(format);
}

QString RichTextBox::SelText() const
{
    // A cursor's selected text marks paragraph ends with U+2029 instead of a line feed.
    return m_edit->textCursor().selectedText().replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
}

void RichTextBox::setSelText(const QString &text)
{
    // Read before the selection goes: an insertion otherwise takes the format of the text before it.
    const QTextCharFormat format = m_edit->currentCharFormat();
    QTextCursor cursor = m_edit->textCursor();
    cursor.insertText(text, format);
    // textCursor() returned a copy, so the editor's caret moves past the inserted text only when
    // the copy is handed back.
    m_edit->setTextCursor(cursor);
    m_edit->setCurrentCharFormat(format);
}

QTextDocument *RichTextBox::document() const
{
    return m_edit->document();
}

void RichTextBox::merge(const QTextCharFormat &format)
{
    m_edit->mergeCurrentCharFormat(format);
}

} // namespace controls
