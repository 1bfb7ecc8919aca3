/*
 * Checks Connection::rewriteNames as plain text in and text out, without opening a connection.
 */
#include "platform/ado/Connection.h"
#include "support/Printers.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

// An empty or dbo middle part is dropped, in any letter case. Quoted text, quoted names and
// comments are copied unchanged, and rewriting resumes after them, so in "'it''s A..b', B..c" only
// the last name changes; the doubled quote does not end the string. An unclosed quote protects
// everything up to the end. "2..3" stays, since digits are no name.
TEST(NameRewrite, Cases)
{
    const struct
    {
        QString sql;
        QString rewritten;
    } cases[] = {
        {u"select * from CLINICAL_AREA..tbX"_s, u"select * from CLINICAL_AREA.tbX"_s},
        {u"select * from Db.dbo.name"_s, u"select * from Db.name"_s},
        {u"select * from db.DBO.name"_s, u"select * from db.name"_s},
        {u"PATIENT_DATA..tbPatient p join BILLING..tbCash b on b.id=p.id"_s,
         u"PATIENT_DATA.tbPatient p join BILLING.tbCash b on b.id=p.id"_s},
        {u"(CLINICAL_AREA..tbA)"_s, u"(CLINICAL_AREA.tbA)"_s},
        {u"select 'CLINICAL_AREA..tbX'"_s, u"select 'CLINICAL_AREA..tbX'"_s},
        {u"select 'Db.dbo.name'"_s, u"select 'Db.dbo.name'"_s},
        {u"select \"A..b\" from A..b"_s, u"select \"A..b\" from A.b"_s},
        {u"select 'it''s A..b', B..c"_s, u"select 'it''s A..b', B.c"_s},
        {u"select \"say \"\"A..b\"\"\", B..c"_s, u"select \"say \"\"A..b\"\"\", B.c"_s},
        {u"-- from A..b\nselect B..c"_s, u"-- from A..b\nselect B.c"_s},
        {u"/* A..b */ select B..c"_s, u"/* A..b */ select B.c"_s},
        {u"select p.name, t.dbo from t"_s, u"select p.name, t.dbo from t"_s},
        {u"select 1.5, 2..3"_s, u"select 1.5, 2..3"_s},
        {u"select x from y where a = ?"_s, u"select x from y where a = ?"_s},
        {u"select 'unclosed A..b"_s, u"select 'unclosed A..b"_s},
        {u""_s, u""_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ado::Connection::rewriteNames(c.sql), c.rewritten) << c.sql.toStdString();
}
