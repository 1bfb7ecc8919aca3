#pragma once

#include <QLineF>
#include <QList>
#include <QRectF>
#include <QString>

// A report template as read from its file: page, parameters, tables and their queries, bands.
// Every length is in millimetres, every font size in points.
namespace report {

enum class ParameterType { Text, Number, Date };

// What a sum or a count adds up: the rows of a group, of a page or of the whole report.
enum class Scope { Report, Page, Group };

struct FontSpec
{
    QString family;
    double size = 9;
    bool bold = false;
    bool italic = false;

    bool operator==(const FontSpec &) const = default;
};

// One piece of a text item: literal text or a value filled in when the band is placed.
struct TextPiece
{
    enum class Kind { Literal, Field, Parameter, Title, PageNumber, PageCount, Sum, Count };

    Kind kind = Kind::Literal;
    QString text;   // Literal
    QString name;   // Field, Sum: the column; Parameter: the parameter's name
    int table = -1; // Field: index of the table the column comes from
    int parameter = -1;
    QString numberFormat;
    QString dateFormat;
    Scope scope = Scope::Report;
    int groupLevel = -1; // Scope::Group: 0 is the outermost group
    int line = 0;        // where it stands in the file, for messages
};

struct TemplateItem
{
    enum class Kind { Text, Line, Box };

    Kind kind = Kind::Text;
    QRectF rect; // Text, Box: within the band
    QLineF line; // Line: within the band
    double pen = 0.25;
    FontSpec font;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool upperCase = false;
    QList<TextPiece> pieces;
};

struct Band
{
    enum class Kind {
        ReportHeader,
        PageHeader,
        ColumnHeader,
        GroupHeader,
        Detail,
        GroupFooter,
        ReportFooter,
        PageFooter
    };

    Kind kind = Kind::Detail;
    bool present = false;
    double height = 0;
    QList<TemplateItem> items;
};

struct GroupDefinition
{
    QString field;
    Band header;
    Band footer;
};

struct ParameterDefinition
{
    QString name;
    ParameterType type = ParameterType::Text;
};

struct TableDefinition
{
    QString name;
    QString command; // SQL text with '?' placeholders, or a procedure name
    bool procedure = false;
    QList<int> bindings; // parameter index for each '?' or procedure argument, in order
};

struct PageSetup
{
    double width = 210;
    double height = 297;
    double left = 10;
    double right = 10;
    double top = 10;
    double bottom = 10;
};

struct ReportTemplate
{
    QString fileName;
    PageSetup page;
    FontSpec font;
    QList<ParameterDefinition> parameters;
    QList<TableDefinition> tables;
    int mainTable = -1; // the table whose rows make the detail; -1 when the report has none
    Band reportHeader;
    Band pageHeader;
    Band columnHeader;
    QList<GroupDefinition> groups; // outermost first
    Band detail;
    Band reportFooter;
    Band pageFooter;

    // Every band, the groups' headers and footers after the others.
    QList<const Band *> bands() const
    {
        QList<const Band *> all{&reportHeader, &pageHeader,   &columnHeader,
                                &detail,       &reportFooter, &pageFooter};
        for (const GroupDefinition &group : groups) {
            all.append(&group.header);
            all.append(&group.footer);
        }
        return all;
    }
};

} // namespace report
