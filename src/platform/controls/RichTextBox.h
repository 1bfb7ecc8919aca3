#pragma once

// The rich text box: a document written run by run, each run in the selection's font name,
// size, colour (0x00BBGGRR) and weight, on Qt's rich text. Font names are kept as written;
// where the machine lacks a font, fontconfig's substitute is shown.
#include <QString>
#include <QWidget>

#include <cstdint>

class QTextCharFormat;
class QTextDocument;
class QTextEdit;

namespace controls {

class RichTextBox : public QWidget
{
    Q_OBJECT

public:
    explicit RichTextBox(QWidget *parent = nullptr);
    ~RichTextBox() override;

    // The whole text, lines ending in a carriage return and a line feed. Setting it replaces
    // the document and leaves the caret at its start with nothing selected.
    QString Text() const;
    void setText(const QString &text);

    // The font of the selection, or of what is typed at the caret when nothing is selected.
    QString SelFontName() const;
    void setSelFontName(const QString &name);
    int SelFontSize() const;
    void setSelFontSize(int points);
    bool SelBold() const;
    void setSelBold(bool bold);
    // 0x00BBGGRR: 0xFF0000 is blue, 0 black.
    std::int32_t SelColor() const;
    void setSelColor(std::int32_t color);

    // Replacing the selection inserts the text at the caret in the selection's font; the caret
    // ends after it.
    QString SelText() const;
    void setSelText(const QString &text);

    // What is shown, for printing and for reading the runs back.
    QTextDocument *document() const;

private:
    void merge(const QTextCharFormat &format);

    QTextEdit *m_edit;
};

} // namespace controls
