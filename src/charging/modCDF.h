#pragma once

#include <QString>

// Whether an admission is charged to a company fund.
namespace modCDF {

bool CheckCompany(const QString &IdNum);

} // namespace modCDF
