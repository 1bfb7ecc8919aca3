#pragma once

namespace ado {
class Catalogue;
} // namespace ado

namespace hospitaldb {

// The patient fund of the BILLING database: which admissions a company fund pays for, the
// fund accounts with their balances, the remaining bill, and the company payments made from
// the accounts and their cancellation.
class FundProcedures
{
public:
    static void registerIn(ado::Catalogue &catalogue);
};

} // namespace hospitaldb
