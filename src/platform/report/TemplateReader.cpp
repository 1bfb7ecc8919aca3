/*
 * Parses the XML of a report template into a ReportTemplate and throws a base::Error at the first
 * rule the file breaks. The constructor loads the text; readReport() then walks the root's
 * children once. The element methods share the one forward-only m_xml: each is entered on its
 * element's start tag and leaves the reader on the matching end tag. They fill m_template as they
 * go and look up page width, default font, parameters and tables in it, so declarations have to
 * come before bands. What depends on the complete template, the main table and the band heights,
 * is settled after the walk.
 */
#include "platform/report/TemplateReader.h"

#include "platform/base/Error.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportFonts.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace report {

namespace {

constexpr double slack = 0.001; // millimetres of rounding an item may reach past its band

// Spelled as the elements are in the file, so a message names what its author wrote.
QString bandName(Band::Kind kind)
{
    switch (kind) {
    case Band::Kind::ReportHeader:
        return QStringLiteral("report-header");
    case Band::Kind::PageHeader:
        return QStringLiteral("page-header");
    case Band::Kind::ColumnHeader:
        return QStringLiteral("column-header");
    case Band::Kind::GroupHeader:
        return QStringLiteral("group-header");
    case Band::Kind::Detail:
        return QStringLiteral("detail");
    case Band::Kind::GroupFooter:
        return QStringLiteral("group-footer");
    case Band::Kind::ReportFooter:
        return QStringLiteral("report-footer");
    case Band::Kind::PageFooter:
        return QStringLiteral("page-footer");
    }
    return {};
}

// Placeholders outside quoted text and comments, as the engines count them.
int placeholderCount(const QString &sql)
{
    // For example, a = '?' AND b = ? -- why? counts 1: the first mark is quoted and the last is in
    // a comment.
    int count = 0;
    QChar quote;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (!quote.isNull()) {
            // A doubled quote needs no case of its own: in 'it''s ?' the second quote closes the
            // text and the third opens it again, so the mark still counts as quoted.
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u'-' && i + 1 < sql.size() && sql.at(i + 1) == u'-') {
            // The index lands on the line break and the loop steps past it; a comment on the last
            // line has no break and ends the scan.
            const qsizetype end = sql.indexOf(u'\n', i);
            i = end < 0 ? sql.size() : end;
        } else if (c == u'?') {
            ++count;
        }
    }
    return count;
}

// A line break in a text item, with the blanks around it, is one blank: the file's layout.
QString literalText(QStringView characters)
{
    // Blanks on a single line are left alone. "Total" followed by a break, six blanks and "due"
    // becomes "Total due", while three blanks between two words of one line stay three.
    static const QRegularExpression lineBreak(QStringLiteral("[ \\t]*\\r?\\n[ \\t\\r\\n]*"));
    return characters.toString().replace(lineBreak, QStringLiteral(" "));
}

} // namespace

ReportTemplate TemplateReader::read(const QString &fileName)
{
    // Each call parses with a reader of its own, so nothing gathered from one file reaches the
    // next.
    return TemplateReader(fileName).readReport();
}

TemplateReader::TemplateReader(const QString &fileName) : m_fileName(fileName)
{
    QFile file(fileName);
    if (!QFileInfo::exists(fileName))
        throw base::Error(errors::TemplateUnreadable,
                          QStringLiteral("%1: the report template does not exist").arg(fileName));
    if (!file.open(QIODevice::ReadOnly))
        throw base::Error(
            errors::TemplateUnreadable,
            QStringLiteral("%1: the report template cannot be read: %2").arg(fileName, file.errorString()));
    // The parser gets the whole content here, so the file itself is no longer needed once the
    // constructor returns.
    m_xml.addData(file.readAll());
    m_template.fileName = fileName;
    // FontSpec defaults its size but not its family; this gives a template without a font element
    // a usable one.
    m_template.font.family = QStringLiteral("DejaVu Sans");
}

ReportTemplate TemplateReader::readReport()
{
    if (!m_xml.readNextStartElement())
        fail(QStringLiteral("the file holds no XML element"));
    if (m_xml.name() != u"report")
        fail(QStringLiteral("the root element is '%1', not 'report'").arg(m_xml.name()));
    allowAttributes({QStringLiteral("version")});
    // A missing or empty version is accepted and read like version 1.
    if (const QString version = text(QStringLiteral("version"), false); !version.isEmpty() && version != u"1")
        fail(QStringLiteral("version %1 of the template format is not known").arg(version));

    while (m_xml.readNextStartElement()) {
        const QStringView name = m_xml.name();
        const bool declaration =
            name == u"page" || name == u"font" || name == u"parameters" || name == u"table";
        // Bands are checked against what m_template holds at that moment: a page made narrower
        // afterwards would leave items measured by the old width, and a table declared later would
        // not be found by a field naming it.
        if (declaration && m_bandsStarted)
            fail(QStringLiteral("'%1' must come before the bands").arg(name));
        if (name == u"page") {
            readPage();
        } else if (name == u"font") {
            readFont();
        } else if (name == u"parameters") {
            readParameters();
        } else if (name == u"table") {
            readTable();
        } else if (name == u"report-header") {
            // The band is parsed before setBand() looks at the slot, so a second report header is
            // read to its end and only then refused. The same goes for the other bands.
            setBand(m_template.reportHeader, readBand(Band::Kind::ReportHeader, {}));
        } else if (name == u"page-header") {
            setBand(m_template.pageHeader, readBand(Band::Kind::PageHeader, {}));
        } else if (name == u"column-header") {
            setBand(m_template.columnHeader, readBand(Band::Kind::ColumnHeader, {}));
        } else if (name == u"report-footer") {
            setBand(m_template.reportFooter, readBand(Band::Kind::ReportFooter, {}));
        } else if (name == u"page-footer") {
            setBand(m_template.pageFooter, readBand(Band::Kind::PageFooter, {}));
        } else if (name == u"group") {
            if (m_hasDetail)
                fail(QStringLiteral("with groups, the detail goes inside the innermost group"));
            if (!m_template.groups.isEmpty())
                fail(QStringLiteral("a report has one outermost group; nest further groups inside it"));
            m_bandsStarted = true;
            readGroup({});
        } else if (name == u"detail") {
            if (!m_template.groups.isEmpty())
                fail(QStringLiteral("with groups, the detail goes inside the innermost group"));
            readDetail({});
        } else {
            fail(QStringLiteral("unknown element '%1' in 'report'").arg(name));
        }
    }
    // readNextStartElement() returns false both at the parent's end tag and on a parse error, so
    // without this check a file broken off halfway would pass for a finished one.
    if (m_xml.hasError())
        fail(m_xml.errorString());
    // A report header may use the main table's columns although the detail that names the table
    // comes later in the file, so this has to wait for the last band.
    resolveMainTable();
    checkFits();
    return m_template;
}

void TemplateReader::readPage()
{
    allowAttributes({QStringLiteral("width"), QStringLiteral("height"), QStringLiteral("left"),
                     QStringLiteral("right"), QStringLiteral("top"), QStringLiteral("bottom")});
    PageSetup &page = m_template.page;
    // Once the element is there, width and height must be given; without the element the defaults
    // of PageSetup stand.
    page.width = number(QStringLiteral("width"), 0, true);
    page.height = number(QStringLiteral("height"), 0, true);
    page.left = number(QStringLiteral("left"), 10, false);
    page.right = number(QStringLiteral("right"), 10, false);
    page.top = number(QStringLiteral("top"), 10, false);
    page.bottom = number(QStringLiteral("bottom"), 10, false);
    // A width of 210 with margins of 10 on both sides leaves 190. Margins that use up the page
    // exactly are refused too.
    if (page.width - page.left - page.right <= 0 || page.height - page.top - page.bottom <= 0)
        fail(QStringLiteral("the margins leave no room on the page"));
    expectEmpty();
}

void TemplateReader::readFont()
{
    allowAttributes(
        {QStringLiteral("family"), QStringLiteral("size"), QStringLiteral("bold"), QStringLiteral("italic")});
    // The starting point for each text item: readText() copies this font and replaces the parts
    // the item names itself.
    FontSpec &font = m_template.font;
    font.family = text(QStringLiteral("family"), false);
    if (font.family.isEmpty())
        font.family = QStringLiteral("DejaVu Sans");
    if (!ReportFonts::families().contains(font.family))
        fail(QStringLiteral("font '%1' is not one of %2")
                 .arg(font.family, ReportFonts::families().join(u", ")));
    font.size = number(QStringLiteral("size"), 9, false);
    font.bold = flag(QStringLiteral("bold"), false);
    font.italic = flag(QStringLiteral("italic"), false);
    expectEmpty();
}

void TemplateReader::readParameters()
{
    allowAttributes({});
    // A parse error ends this loop just as the closing tag does; the loop in readReport() then
    // stops as well and the check after it reports the error.
    while (m_xml.readNextStartElement()) {
        if (m_xml.name() != u"parameter")
            fail(QStringLiteral("unknown element '%1' in 'parameters'").arg(m_xml.name()));
        allowAttributes({QStringLiteral("name"), QStringLiteral("type")});
        ParameterDefinition parameter;
        parameter.name = text(QStringLiteral("name"), true);
        // The lookup ignores case, so "From" and "from" are the same parameter and the second is
        // refused.
        if (parameterIndex(parameter.name) >= 0)
            fail(QStringLiteral("parameter '%1' is declared twice").arg(parameter.name));
        // A parameter without a type is a text.
        const QString type = text(QStringLiteral("type"), false);
        if (type.isEmpty() || type == u"text")
            parameter.type = ParameterType::Text;
        else if (type == u"number")
            parameter.type = ParameterType::Number;
        else if (type == u"date")
            parameter.type = ParameterType::Date;
        else
            fail(QStringLiteral("parameter type '%1' is not text, number or date").arg(type));
        m_template.parameters.append(parameter);
        expectEmpty();
    }
}

void TemplateReader::readTable()
{
    allowAttributes({QStringLiteral("name")});
    TableDefinition table;
    table.name = text(QStringLiteral("name"), true);
    if (tableIndex(table.name) >= 0)
        fail(QStringLiteral("table '%1' is declared twice").arg(table.name));
    // Kept because the checks after the loop run when the reader has reached the table's end tag,
    // possibly many lines further down.
    const qint64 tableLine = m_xml.lineNumber();
    bool hasCommand = false;
    while (m_xml.readNextStartElement()) {
        const QStringView name = m_xml.name();
        if (name == u"query" || name == u"procedure") {
            if (hasCommand)
                fail(QStringLiteral("table '%1' has more than one query").arg(table.name));
            allowAttributes({});
            hasCommand = true;
            table.procedure = name == u"procedure";
            // A child element inside the query is a parse error, which the next check reports.
            // Trimming lets the SQL stand on indented lines of its own and makes a query of blanks
            // count as empty.
            table.command = m_xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement).trimmed();
            if (m_xml.hasError())
                fail(m_xml.errorString());
            if (table.command.isEmpty())
                fail(QStringLiteral("the %1 of table '%2' is empty").arg(name, table.name));
        } else if (name == u"bind") {
            allowAttributes({QStringLiteral("parameter")});
            const QString parameter = text(QStringLiteral("parameter"), true);
            // Only parameters read so far are found, so the parameters element has to stand before
            // a table that binds them.
            const int index = parameterIndex(parameter);
            if (index < 0)
                fail(QStringLiteral("no parameter named '%1' is declared").arg(parameter));
            // The order of the bind elements is the order of the '?', and a parameter used twice
            // is bound twice: a >= ? AND b <= ? on the first declared parameter gives the list 0,
            // 0.
            table.bindings.append(index);
            expectEmpty();
        } else {
            fail(QStringLiteral("unknown element '%1' in 'table'").arg(name));
        }
    }
    if (m_xml.hasError())
        fail(m_xml.errorString());
    if (!hasCommand)
        failAt(int(tableLine), QStringLiteral("table '%1' has no query").arg(table.name));
    // A procedure's command is only its name, with no '?' to count the bindings against, so a
    // wrong number of arguments is not noticed here.
    if (!table.procedure && placeholderCount(table.command) != table.bindings.size())
        failAt(int(tableLine), QStringLiteral("the query of table '%1' has %2 '?' but %3 bindings")
                                   .arg(table.name)
                                   .arg(placeholderCount(table.command))
                                   .arg(table.bindings.size()));
    m_template.tables.append(table);
}

// Reads one band of any kind. The list enclosing holds the fields of the groups around it,
// outermost first, and is passed down so that a sum or count can find its group; it is empty for
// bands outside the groups.
Band TemplateReader::readBand(Band::Kind kind, const QStringList &enclosing)
{
    QStringList allowed{QStringLiteral("height")};
    if (kind == Band::Kind::Detail)
        allowed.append(QStringLiteral("table"));
    allowAttributes(allowed);
    m_bandsStarted = true;
    Band band;
    band.kind = kind;
    band.present = true;
    band.height = number(QStringLiteral("height"), 0, true);
    // The room between the margins, 190 mm on a page 210 wide with margins of 10. Items are placed
    // from the left margin, not from the paper's edge.
    const double width = m_template.page.width - m_template.page.left - m_template.page.right;
    while (m_xml.readNextStartElement()) {
        // A copy, because messages still need the name after the item's method has moved the
        // reader on.
        const QString name = m_xml.name().toString();
        if (name == u"text")
            band.items.append(readText(band, enclosing));
        else if (name == u"line")
            band.items.append(readLine());
        else if (name == u"box")
            band.items.append(readBox());
        else
            fail(QStringLiteral("unknown element '%1' in '%2'").arg(name, bandName(kind)));
        const TemplateItem &item = band.items.constLast();
        // A line may be drawn right to left or upwards. From (50, 2) to (0, 2) the plain rectangle
        // would have a width of -50; normalized, its edges are 0 and 50 and can be compared like a
        // box's.
        const QRectF bounds = item.kind == TemplateItem::Kind::Line
                                  ? QRectF(item.line.p1(), item.line.p2()).normalized()
                                  : item.rect;
        // In a band 190 wide, an item at x 100 with a width of 90.0005 still passes thanks to the
        // slack, one with 90.01 does not.
        if (bounds.left() < -slack || bounds.top() < -slack || bounds.right() > width + slack ||
            bounds.bottom() > band.height + slack)
            fail(QStringLiteral("the %1 reaches beyond its %2 band (%3 x %4 mm)")
                     .arg(name, bandName(kind))
                     .arg(width)
                     .arg(band.height));
    }
    if (m_xml.hasError())
        fail(m_xml.errorString());
    return band;
}

void TemplateReader::setBand(Band &slot, Band band)
{
    // readBand() sets present, so a slot already filled is recognised even if its band has a
    // height of 0.
    if (slot.present)
        fail(QStringLiteral("there is more than one '%1'").arg(bandName(band.kind)));
    slot = std::move(band);
}

// The list is taken by value: the field added below is seen by this group's bands and inner groups
// but not by the caller.
void TemplateReader::readGroup(QStringList enclosing)
{
    allowAttributes({QStringLiteral("field")});
    // The number of groups around this one is also its position in m_template.groups, since groups
    // form a single chain. With city inside region, region gets level 0 and city level 1.
    const int level = int(enclosing.size());
    m_template.groups.append(GroupDefinition{text(QStringLiteral("field"), true), {}, {}});
    enclosing.append(m_template.groups[level].field);
    bool hasInner = false;
    while (m_xml.readNextStartElement()) {
        const QStringView name = m_xml.name();
        if (name == u"group-header") {
            Band band = readBand(Band::Kind::GroupHeader, enclosing);
            // The group is reached by index each time, not through a kept reference: an inner
            // group appends to the list, which may move its entries, and a footer usually follows
            // the inner group.
            setBand(m_template.groups[level].header, std::move(band));
        } else if (name == u"group-footer") {
            Band band = readBand(Band::Kind::GroupFooter, enclosing);
            setBand(m_template.groups[level].footer, std::move(band));
        } else if (name == u"group" || name == u"detail") {
            // A second inner group would break the match of level and position: with city and
            // product side by side in region, both would have level 1 although product was
            // appended at 2.
            if (hasInner)
                fail(QStringLiteral("a group holds one inner group or the detail, not both"));
            hasInner = true;
            if (name == u"group")
                readGroup(enclosing);
            else
                readDetail(enclosing);
        } else {
            fail(QStringLiteral("unknown element '%1' in 'group'").arg(name));
        }
    }
    if (m_xml.hasError())
        fail(m_xml.errorString());
    // As each group must hold one of the two, a chain of groups always ends in a detail.
    if (!hasInner)
        fail(QStringLiteral("group '%1' holds neither an inner group nor the detail")
                 .arg(enclosing.constLast()));
}

void TemplateReader::readDetail(const QStringList &enclosing)
{
    if (m_hasDetail)
        fail(QStringLiteral("there is more than one 'detail'"));
    m_hasDetail = true;
    // Attributes belong to the current start tag, so the table's name and line are taken before
    // readBand() reads on. The name is looked up by resolveMainTable(), which needs the line for
    // its message.
    m_mainTableName = text(QStringLiteral("table"), false);
    m_mainTableLine = int(m_xml.lineNumber());
    m_template.detail = readBand(Band::Kind::Detail, enclosing);
}

TemplateItem TemplateReader::readText(const Band &band, const QStringList &enclosing)
{
    allowAttributes({QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("w"), QStringLiteral("h"),
                     QStringLiteral("align"), QStringLiteral("font"), QStringLiteral("size"),
                     QStringLiteral("bold"), QStringLiteral("italic"), QStringLiteral("case")});
    TemplateItem item;
    item.kind = TemplateItem::Kind::Text;
    item.rect = QRectF(number(QStringLiteral("x"), 0, true), number(QStringLiteral("y"), 0, true),
                       number(QStringLiteral("w"), 0, true), number(QStringLiteral("h"), 0, true));
    const QString align = text(QStringLiteral("align"), false);
    if (align.isEmpty() || align == u"left")
        item.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    else if (align == u"center")
        item.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
    else if (align == u"right")
        item.alignment = Qt::AlignRight | Qt::AlignVCenter;
    else
        fail(QStringLiteral("align '%1' is not left, center or right").arg(align));
    // The attributes below override this copy one at a time, so an item giving only a size keeps
    // the report's family and style, and bold="false" switches off a bold default.
    item.font = m_template.font;
    if (const QString family = text(QStringLiteral("font"), false); !family.isEmpty()) {
        if (!ReportFonts::families().contains(family))
            fail(QStringLiteral("font '%1' is not one of %2")
                     .arg(family, ReportFonts::families().join(u", ")));
        item.font.family = family;
    }
    item.font.size = number(QStringLiteral("size"), m_template.font.size, false);
    item.font.bold = flag(QStringLiteral("bold"), m_template.font.bold);
    item.font.italic = flag(QStringLiteral("italic"), m_template.font.italic);
    const QString letterCase = text(QStringLiteral("case"), false);
    if (!letterCase.isEmpty() && letterCase != u"upper")
        fail(QStringLiteral("case '%1' is not upper").arg(letterCase));
    item.upperCase = letterCase == u"upper";

    // Text and value elements are taken in the order they stand. readPiece() consumes its element
    // up to the end tag, so an end tag seen by this loop is the text item's own and finishes it.
    // "Page", a page number, "of" and a page count give four pieces.
    while (!m_xml.atEnd()) {
        const QXmlStreamReader::TokenType token = m_xml.readNext();
        if (token == QXmlStreamReader::Characters) {
            if (const QString literal = literalText(m_xml.text()); !literal.isEmpty()) {
                TextPiece piece;
                // The kind stays at its default, Literal.
                piece.text = literal;
                item.pieces.append(piece);
            }
        } else if (token == QXmlStreamReader::StartElement) {
            item.pieces.append(readPiece(band, enclosing));
        } else if (token == QXmlStreamReader::EndElement) {
            break;
        }
    }
    if (m_xml.hasError())
        fail(m_xml.errorString());
    // Blanks before the first and after the last value are the file's indentation.
    if (!item.pieces.isEmpty() && item.pieces.constFirst().kind == TextPiece::Kind::Literal) {
        // Only the outer ends are trimmed; a blank between two values is part of the printed text
        // and stays. If the item is one literal, this and the next step work on the same piece.
        QString &first = item.pieces.first().text;
        qsizetype blanks = 0;
        while (blanks < first.size() && first.at(blanks).isSpace())
            ++blanks;
        first.remove(0, blanks);
    }
    if (!item.pieces.isEmpty() && item.pieces.constLast().kind == TextPiece::Kind::Literal) {
        QString &last = item.pieces.last().text;
        qsizetype end = last.size();
        while (end > 0 && last.at(end - 1).isSpace())
            --end;
        last.truncate(end);
    }
    // Trimming can empty a piece. An indented "Total: ", a sum and a line break before the end tag
    // come in as three pieces; the last shrinks to nothing and goes, which leaves "Total: " and
    // the sum. An item of blanks alone ends up with no pieces.
    item.pieces.removeIf([](const TextPiece &piece) {
        return piece.kind == TextPiece::Kind::Literal && piece.text.isEmpty();
    });
    return item;
}

TextPiece TemplateReader::readPiece(const Band &band, const QStringList &enclosing)
{
    const QString name = m_xml.name().toString();
    const QString numberFormat = QStringLiteral("number-format");
    const QString dateFormat = QStringLiteral("date-format");
    TextPiece piece;
    // resolveMainTable() may have to report this piece long after the reader has passed it.
    piece.line = int(m_xml.lineNumber());
    if (name == u"field" || name == u"parameter") {
        if (name == u"field")
            allowAttributes({QStringLiteral("name"), QStringLiteral("table"), numberFormat, dateFormat});
        else
            allowAttributes({QStringLiteral("name"), numberFormat, dateFormat});
        piece.name = text(QStringLiteral("name"), true);
        if (name == u"field") {
            piece.kind = TextPiece::Kind::Field;
            // A field that names no table keeps -1, the mark by which resolveMainTable() knows to
            // give it the main table.
            if (const QString table = text(QStringLiteral("table"), false); !table.isEmpty()) {
                piece.table = tableIndex(table);
                if (piece.table < 0)
                    fail(QStringLiteral("no table named '%1' is declared").arg(table));
            }
        } else {
            piece.kind = TextPiece::Kind::Parameter;
            piece.parameter = parameterIndex(piece.name);
            if (piece.parameter < 0)
                fail(QStringLiteral("no parameter named '%1' is declared").arg(piece.name));
        }
        piece.numberFormat = text(numberFormat, false);
        piece.dateFormat = text(dateFormat, false);
        // A value is shown either as a number or as a date, so two formats would contradict each
        // other.
        if (!piece.numberFormat.isEmpty() && !piece.dateFormat.isEmpty())
            fail(QStringLiteral("'%1' takes a number format or a date format, not both").arg(name));
    } else if (name == u"title" || name == u"page-number" || name == u"page-count") {
        allowAttributes({});
        piece.kind = name == u"title"         ? TextPiece::Kind::Title
                     : name == u"page-number" ? TextPiece::Kind::PageNumber
                                              : TextPiece::Kind::PageCount;
    } else if (name == u"sum" || name == u"count") {
        if (name == u"sum") {
            allowAttributes(
                {QStringLiteral("field"), QStringLiteral("scope"), QStringLiteral("group"), numberFormat});
            piece.kind = TextPiece::Kind::Sum;
            piece.name = text(QStringLiteral("field"), true);
        } else {
            allowAttributes({QStringLiteral("scope"), QStringLiteral("group"), numberFormat});
            piece.kind = TextPiece::Kind::Count;
        }
        piece.numberFormat = text(numberFormat, false);
        readScope(piece, band, enclosing);
    } else {
        fail(QStringLiteral("unknown element '%1' in 'text'").arg(name));
    }
    // Moves on to the piece's end tag, which the loop in readText() relies on.
    expectEmpty();
    return piece;
}

void TemplateReader::readScope(TextPiece &piece, const Band &band, const QStringList &enclosing)
{
    const QString scope = text(QStringLiteral("scope"), true);
    const QString group = text(QStringLiteral("group"), false);
    if (scope == u"report") {
        piece.scope = Scope::Report;
    } else if (scope == u"page") {
        piece.scope = Scope::Page;
    } else if (scope == u"group") {
        piece.scope = Scope::Group;
        // readGroup() adds its own field before reading its bands, so a group's header and footer
        // count as inside that group. Only bands outside the groups fail here.
        if (enclosing.isEmpty())
            fail(QStringLiteral("scope 'group' has no group around it in '%1'").arg(bandName(band.kind)));
        // Without a name the innermost group is meant. Inside region and city, in that order, that
        // is level 1, while group="Region" gives level 0.
        piece.groupLevel = int(enclosing.size()) - 1;
        if (!group.isEmpty()) {
            // Cleared first, so that a name matching no group is noticed below. The loop runs on
            // after a match: of two groups on the same field the inner one is taken.
            piece.groupLevel = -1;
            for (int level = 0; level < enclosing.size(); ++level)
                if (enclosing[level].compare(group, Qt::CaseInsensitive) == 0)
                    piece.groupLevel = level;
            if (piece.groupLevel < 0)
                fail(QStringLiteral("no group on '%1' encloses '%2'").arg(group, bandName(band.kind)));
        }
        // Leaves before the check at the end, which refuses a group name with the other scopes.
        return;
    } else {
        fail(QStringLiteral("scope '%1' is not report, page or group").arg(scope));
    }
    if (!group.isEmpty())
        fail(QStringLiteral("'group' goes only with scope 'group'"));
}

TemplateItem TemplateReader::readLine()
{
    allowAttributes({QStringLiteral("x1"), QStringLiteral("y1"), QStringLiteral("x2"), QStringLiteral("y2"),
                     QStringLiteral("pen")});
    TemplateItem item;
    item.kind = TemplateItem::Kind::Line;
    // The end points may come in either order; readBand() normalizes them for its bounds check.
    item.line = QLineF(number(QStringLiteral("x1"), 0, true), number(QStringLiteral("y1"), 0, true),
                       number(QStringLiteral("x2"), 0, true), number(QStringLiteral("y2"), 0, true));
    item.pen = number(QStringLiteral("pen"), 0.25, false);
    expectEmpty();
    return item;
}

TemplateItem TemplateReader::readBox()
{
    allowAttributes({QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("w"), QStringLiteral("h"),
                     QStringLiteral("pen")});
    TemplateItem item;
    item.kind = TemplateItem::Kind::Box;
    // Only the form of the numbers is checked here; whether the box stays within its band is
    // checked by readBand() when it gets the item.
    item.rect = QRectF(number(QStringLiteral("x"), 0, true), number(QStringLiteral("y"), 0, true),
                       number(QStringLiteral("w"), 0, true), number(QStringLiteral("h"), 0, true));
    item.pen = number(QStringLiteral("pen"), 0.25, false);
    expectEmpty();
    return item;
}

void TemplateReader::resolveMainTable()
{
    ReportTemplate &t = m_template;
    if (!m_mainTableName.isEmpty()) {
        t.mainTable = tableIndex(m_mainTableName);
        if (t.mainTable < 0)
            failAt(m_mainTableLine, QStringLiteral("no table named '%1' is declared").arg(m_mainTableName));
    } else {
        // Without a name on the detail, or without a detail at all, the first declared table is
        // the main one.
        t.mainTable = t.tables.isEmpty() ? -1 : 0;
    }
    // Groups are formed from a field of the main rows, so they make no sense without a table.
    if (t.mainTable < 0 && !t.groups.isEmpty())
        fail(QStringLiteral("the groups have no table to come from"));

    // Listed anew because ReportTemplate::bands() hands out const pointers and the pieces are
    // changed here.
    QList<Band *> bands{&t.reportHeader, &t.pageHeader,   &t.columnHeader,
                        &t.detail,       &t.reportFooter, &t.pageFooter};
    for (GroupDefinition &group : t.groups) {
        bands.append(&group.header);
        bands.append(&group.footer);
    }
    for (Band *band : bands)
        for (TemplateItem &item : band->items)
            for (TextPiece &piece : item.pieces) {
                // A count needs rows but no column, so it has no table to settle. A sum cannot
                // name one and always gets the main table.
                const bool needsRows =
                    piece.kind == TextPiece::Kind::Field || piece.kind == TextPiece::Kind::Sum;
                if (!needsRows || piece.table >= 0)
                    continue;
                if (t.mainTable < 0)
                    failAt(piece.line, QStringLiteral("'%1' has no table to come from").arg(piece.name));
                // With tables customers and orders and a detail on orders, the main table is 1: a
                // field without a table gets 1, while one that names customers keeps 0.
                piece.table = t.mainTable;
            }
}

void TemplateReader::checkFits() const
{
    const ReportTemplate &t = m_template;
    // A band the file leaves out has height 0 and takes nothing away. A page 297 high with margins
    // of 10, a page header of 20 and a page footer of 12 leaves 245.
    const double page =
        t.page.height - t.page.top - t.page.bottom - t.pageHeader.height - t.pageFooter.height;
    // With a column header of 8, the 245 above become 237 for the bands printed below it.
    const double room = page - t.columnHeader.height;
    const auto check = [&](const Band &band, double available) {
        if (band.height > available + slack)
            fail(QStringLiteral("the %1 band (%2 mm) is taller than the room on a page (%3 mm)")
                     .arg(bandName(band.kind))
                     .arg(band.height)
                     .arg(available));
    };
    // This also covers the three bands it names, which get no check of their own: any of them
    // being too tall makes the room negative.
    if (room < 0)
        fail(QStringLiteral("the page header, column header and page footer leave no room on a page"));
    check(t.reportHeader, room);
    check(t.detail, room);
    // Measured without the column header: in the example a report footer of 240 passes, while a
    // detail of 240 is refused.
    check(t.reportFooter, page);
    for (const GroupDefinition &group : t.groups) {
        check(group.header, room);
        check(group.footer, room);
    }
}

// A misspelt attribute is refused instead of silently leaving its default in place. It has to be
// called on the element's start tag, before anything moves the reader on.
void TemplateReader::allowAttributes(const QStringList &names)
{
    for (const QXmlStreamAttribute &attribute : m_xml.attributes())
        if (!names.contains(attribute.name().toString()))
            fail(QStringLiteral("unknown attribute '%1' on '%2'").arg(attribute.name(), m_xml.name()));
}

QString TemplateReader::text(const QString &name, bool required) const
{
    // Required means present: an attribute that is there but empty is returned as an empty string,
    // and the caller decides what that means.
    if (!m_xml.attributes().hasAttribute(name)) {
        if (required)
            fail(QStringLiteral("'%1' needs the attribute '%2'").arg(m_xml.name(), name));
        return {};
    }
    return m_xml.attributes().value(name).toString();
}

double TemplateReader::number(const QString &name, double fallback, bool required) const
{
    const QString value = text(name, required);
    // An optional attribute left empty counts as absent. A required one that is empty goes on to
    // the conversion and fails there.
    if (value.isEmpty() && !required)
        return fallback;
    bool ok = false;
    const double result = value.toDouble(&ok);
    // Conversion follows the C locale, whatever the system's: "2.5" is accepted, "2,5" and "12mm"
    // are not. Negative values are refused, so items cannot start left of or above their band.
    if (!ok || result < 0)
        fail(QStringLiteral("'%1' of '%2' is not a number of millimetres or points: '%3'")
                 .arg(name, m_xml.name(), value));
    return result;
}

bool TemplateReader::flag(const QString &name, bool fallback) const
{
    const QString value = text(name, false);
    if (value.isEmpty())
        return fallback;
    // Only these two spellings count; "1", "yes" or "True" are errors rather than a quiet false.
    if (value != u"true" && value != u"false")
        fail(QStringLiteral("'%1' of '%2' is not true or false: '%3'").arg(name, m_xml.name(), value));
    return value == u"true";
}

int TemplateReader::parameterIndex(const QString &name) const
{
    // The position found is what pieces and bindings store, so the list may only grow at its end
    // while the file is read.
    for (int i = 0; i < m_template.parameters.size(); ++i)
        if (m_template.parameters[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int TemplateReader::tableIndex(const QString &name) const
{
    for (int i = 0; i < m_template.tables.size(); ++i)
        if (m_template.tables[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void TemplateReader::expectEmpty()
{
    // Copied before reading on, since the reader's own name changes with the token.
    const QString name = m_xml.name().toString();
    while (!m_xml.atEnd()) {
        const QXmlStreamReader::TokenType token = m_xml.readNext();
        if (token == QXmlStreamReader::EndElement)
            return;
        // Blanks and XML comments may stand inside the element; other text or a child element is
        // refused.
        if (token == QXmlStreamReader::StartElement ||
            (token == QXmlStreamReader::Characters && !m_xml.isWhitespace()))
            fail(QStringLiteral("'%1' takes no content").arg(name));
    }
    // Reached when the document ends or breaks before the end tag, so the parser has an error to
    // report.
    fail(m_xml.errorString());
}

// Never returns. Callers count on that and go on without a return of their own, as readPiece()
// does after a failed lookup.
void TemplateReader::fail(const QString &reason) const
{
    failAt(int(m_xml.lineNumber()), reason);
}

// For problems found after the reader has moved on, with the line the caller kept; otherwise the
// message would point at the end of the table or of the file.
void TemplateReader::failAt(int line, const QString &reason) const
{
    // A broken file is reported as such, not by what the broken part happened to look like.
    const QString why = m_xml.hasError() ? m_xml.errorString() : reason;
    throw base::Error(errors::TemplateMalformed,
                      QStringLiteral("%1: line %2: %3").arg(m_fileName).arg(line).arg(why));
}

} // namespace report
