/*
 * Fills a picker window from a search supplied by its owner. A column gives both a heading and the
 * field its cells come from, so one class serves different searches.
 */
#include "his/CodePicker.h"

#include "platform/ado/Connection.h"
#include "platform/controls/ListView.h"

namespace his {

CodePicker::CodePicker(ado::Connection &connection, const QString &windowName, const QString &caption,
                       QList<Column> columns, Search search, QWidget *parent)
    : PickerWindow(parent), m_connection(connection), m_columns(std::move(columns)),
      m_search(std::move(search))
{
    setObjectName(windowName);
    setCaption(caption);
}

void CodePicker::addColumns(controls::ColumnHeaders &headers)
{
    for (const Column &column : m_columns)
        headers.Add({}, column.title, column.twips);
}

bool CodePicker::fillList(const QString &text)
{
    // Asks for one row more than is shown, to learn whether the list was cut. If MaxRows were 100,
    // a 101st row would leave Eof false and the result true.
    ado::Recordset rs = m_connection.ExecuteProcedure(m_search(text.trimmed(), MaxRows + 1));
    controls::ListItems &items = lvwList->ListItems();
    int added = 0;
    for (; !rs.Eof() && added < MaxRows; rs.MoveNext(), ++added) {
        // The first column is the row's key, so the column list must not be empty.
        const QString key = rs.Fields(m_columns.constFirst().field).Value().toText();
        controls::ListItem *row = items.Add(key, key);
        for (qsizetype i = 1; i < m_columns.size(); ++i)
            row->setSubItems(static_cast<int>(i), rs.Fields(m_columns.at(i).field).Value().toText());
    }
    return !rs.Eof();
}

} // namespace his
