#include "program/modMain.h"

#include "his/CurrentUserComponent.h"
#include "platform/ado/Connection.h"
#include "platform/report/ReportApplication.h"
#include "platform/report/ReportDatabase.h"
#include "platform/report/ReportDatabaseTable.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportParameterField.h"
#include "platform/settings/ReportLogonSettings.h"
#include "program/frmReportViewer.h"
#include "program/modGlobals.h"

#include <QCoreApplication>

namespace modMain {

using namespace modGlobals;

void SetDepartment(const QString &departmentCode)
{
    if (departmentCode == QLatin1String("46")) {
        gDeptType = QStringLiteral("D");
        gDepartmentCode = QStringLiteral("CY");
        gDeptFlag = true;
    }
}

QString ProgramFolder()
{
    return QCoreApplication::applicationDirPath();
}

void LoadReport(const QString &templatePath, const QString &database, const QList<ado::Variant> &values)
{
    const qsizetype highest = values.size() - 1;
    report::ReportApplication application;
    application.setConnectionString(gCurrentUser->SQLConnection()->ConnectionString());
    gReport = application.OpenReport(templatePath, 1);
    gReport->setReportTitle(gCompany);

    const settings::ReportLogonSettings logon = settings::ReportLogonSettings::load();
    for (report::ReportDatabaseTable *table : gReport->Database().Tables())
        table->SetLogOnInfo(gCurrentUser->ServerName(), database, logon.user, logon.password);

    if (highest < 0)
        return;
    qsizetype index = 0;
    for (report::ReportParameterField *field : gReport->ParameterFields()) {
        if (index > highest)
            break;
        field->AddCurrentValue(values.at(index));
        ++index;
    }
}

void ShowReport(bool showGroupTree, const QString &caption, bool directPrint)
{
    frmReportViewer viewer;
    viewer.setShowGroupTree(showGroupTree);
    viewer.setCaption(caption);
    viewer.setDirectPrint(directPrint);
    viewer.Show(forms::Form::vbModal);
}

} // namespace modMain
