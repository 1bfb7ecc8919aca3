#pragma once

// The code search component's picker: the rows of one of its searches (doctors, exams of a
// department, dosages) for the text typed, searched as the user types.

#include "his/PickerWindow.h"

#include "platform/ado/ProcedureCall.h"

#include <QList>
#include <QString>

#include <functional>

namespace ado {
class Connection;
}

namespace his {

class CodePicker : public PickerWindow
{
    Q_OBJECT

public:
    struct Column
    {
        QString title;
        int twips = 0;
        QString field;
    };
    // The search's call for the text typed and the most rows wanted.
    using Search = std::function<ado::ProcedureCall(const QString &text, int maxRows)>;

    // windowName names the window for scripts; the key of a row is its first column's field.
    CodePicker(ado::Connection &connection, const QString &windowName, const QString &caption,
               QList<Column> columns, Search search, QWidget *parent = nullptr);

protected:
    void addColumns(controls::ColumnHeaders &headers) override;
    bool fillList(const QString &text) override;

private:
    ado::Connection &m_connection;
    QList<Column> m_columns;
    Search m_search;
};

} // namespace his
