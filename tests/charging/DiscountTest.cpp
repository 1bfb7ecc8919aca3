// A patient's discount type, classification and name, and an item's discount and net amount,
// read afresh for each patient and item: nothing of an earlier one is kept.
#include "support/WindowTest.h"

#include "charging/clsComputeDiscount.h"
#include "program/modGlobals.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using base::Money;
using modGlobals::gComputeDiscount;

namespace {

// Every test drives the one shared gComputeDiscount object: its inputs are set first, then a
// result is asked for. DiscountName and the amounts run their own database reads, while
// DiscountType and MSSClassification return what the last getDiscountType or getMSSClassification
// stored. Because the object outlives a single case, a value left from one patient could show up
// under the next, and the tests look for exactly that.
class DiscountTest : public testsupport::WindowTest
{
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // The three patients differ in where their discount hangs. H1 has it on the hospital
        // number with no registration number, H2 on registration 500001B, and H3 has none at all.
        db().addPatient({.hospNum = u"H1"_s, .lastName = u"SENIOR"_s, .mssClassification = u"C1"_s});
        db().addAdmission({.idNum = u"300001"_s, .hospNum = u"H1"_s});
        db().addPatientDiscount(u"H1"_s, {}, u"SM"_s);
        db().addPatient({.hospNum = u"H2"_s, .lastName = u"DEPENDENT"_s});
        db().addOutPatient({.idNum = u"500001B"_s, .hospNum = u"H2"_s});
        db().addPatientDiscount(u"H2"_s, u"500001B"_s, u"KD"_s);
        db().addPatient({.hospNum = u"H3"_s, .lastName = u"PAYING"_s});
        db().addAdmission({.idNum = u"300003"_s, .hospNum = u"H3"_s});
        db().addItem({.code = u"D1"_s, .name = u"Epoetin"_s, .sellingPriceOut = 950.0});
        db().addItem({.code = u"D2"_s, .name = u"Tablet"_s, .sellingPriceOut = 3.33});
        // The rate counts in hundredths of a percent: 2000 is 20 %, which takes 190.00 off the
        // 950.00 of D1. It applies to SM patients of class C1 under revenue code PH, so changing
        // any of the three keys leaves the full price.
        db().addDiscountRate(u"SM"_s, u"C1"_s, u"PH"_s, 2000);
    }

    // Sets all four inputs on each call, because the shared object would otherwise keep those of
    // the case before.
    static void item(const QString &idNum, const QString &revenueId, const QString &itemCode)
    {
        gComputeDiscount->setIdNum(idNum);
        gComputeDiscount->setRevenueID(revenueId);
        gComputeDiscount->setItemCode(itemCode);
        gComputeDiscount->setWithMarkUp(0);
    }
};

TEST_P(DiscountTest, FindsThePatientByAdmissionOrRegistrationNumber)
{
    // The blanks around the number must not keep the admission from being found.
    gComputeDiscount->setIdNum(u" 300001 "_s);
    EXPECT_EQ(gComputeDiscount->DiscountName(), u"Senior Citizen"_s);
    gComputeDiscount->getMSSClassification();
    EXPECT_EQ(gComputeDiscount->MSSClassification(), u"C1"_s);
    gComputeDiscount->setIdNum(u"500001B"_s);
    EXPECT_EQ(gComputeDiscount->DiscountName(), u"ORVE Employees Dependent Discount"_s);
}

TEST_P(DiscountTest, NamesEveryDiscountTypeExactly)
{
    // Codes match exactly, so a lower-case "sm" and an "SM " with a trailing blank get an empty
    // name, just like an unknown code. The backtick in the two government names belongs to the
    // expected text.
    const std::pair<const char *, const char *> cases[] = {
        {"SM", "Senior Citizen"},
        {"QF", "Med.Social Service Discount"},
        {"GE", "Gov`t Employees Discount"},
        {"GD", "Gov`t Employees Dependent Discount"},
        {"KE", "ORVE Employees Discount"},
        {"KD", "ORVE Employees Dependent Discount"},
        {"sm", ""},
        {"SM ", ""},
        {"XX", ""},
    };
    int n = 0;
    for (const auto &[code, name] : cases) {
        SCOPED_TRACE(code);
        // A new patient for each code, N1 with 600001 and so on, keeps one case's discount row
        // from answering for another.
        const QString hospNum = u"N"_s + QString::number(++n);
        const QString idNum = QString::number(600000 + n);
        db().addPatient({.hospNum = hospNum, .lastName = u"NAMED"_s});
        db().addAdmission({.idNum = idNum, .hospNum = hospNum});
        db().addPatientDiscount(hospNum, {}, QString::fromUtf8(code));
        gComputeDiscount->setIdNum(idNum);
        EXPECT_EQ(gComputeDiscount->DiscountName(), QString::fromUtf8(name));
    }
}

TEST_P(DiscountTest, AReadWithoutARowKeepsNothingOfTheLastPatient)
{
    gComputeDiscount->setIdNum(u"300001"_s);
    gComputeDiscount->getDiscountType();
    gComputeDiscount->getMSSClassification();
    ASSERT_EQ(gComputeDiscount->DiscountType(), u"SM"_s);

    // Reading the stored values runs nothing: they stay until a read runs.
    gComputeDiscount->setIdNum(u"300003"_s);
    EXPECT_EQ(gComputeDiscount->DiscountType(), u"SM"_s);
    gComputeDiscount->getDiscountType();
    gComputeDiscount->getMSSClassification();
    EXPECT_EQ(gComputeDiscount->DiscountType(), QString());
    EXPECT_EQ(gComputeDiscount->MSSClassification(), QString());

    // A number without a registration has no hospital number, and so nothing either.
    gComputeDiscount->setIdNum(u"300001"_s);
    // Loads SM again, so that the empty name below must come from the failed lookup and not from
    // the read for 300003.
    gComputeDiscount->getDiscountType();
    gComputeDiscount->setIdNum(u"999999"_s);
    EXPECT_EQ(gComputeDiscount->DiscountName(), QString());
    gComputeDiscount->getMSSClassification();
    EXPECT_EQ(gComputeDiscount->MSSClassification(), QString());
}

TEST_P(DiscountTest, GivesTheDiscountAndNetOfAnItemInCents)
{
    struct Case
    {
        const char *name;
        const char *idNum;
        const char *revenueId;
        const char *itemCode;
        qint64 net;
        qint64 discount;
        qint64 price;
    };
    // Amounts are in cents. For D2, 20 % of 333 is 66.6, which rounds to a discount of 67 and
    // leaves 266, so the two still add up to 333. An unknown item gives zero for all three amounts
    // instead of an error.
    const Case cases[] = {
        {"discounted", "300001", "PH", "D1", 76000, 19000, 95000},
        {"rounded once, adding up to the price", "300001", "PH", "D2", 266, 67, 333},
        {"no rate for the revenue code", "300001", "CS", "D1", 95000, 0, 95000},
        {"no rate for the patient", "300003", "PH", "D1", 95000, 0, 95000},
        {"no such item", "300001", "PH", "NONE", 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        item(QString::fromUtf8(c.idNum), QString::fromUtf8(c.revenueId), QString::fromUtf8(c.itemCode));
        EXPECT_EQ(gComputeDiscount->NetAmount(), Money::fromCents(c.net));
        // Asking twice shows that the first calculation leaves nothing behind that changes the
        // second.
        EXPECT_EQ(gComputeDiscount->NetAmount(), Money::fromCents(c.net));
        EXPECT_EQ(gComputeDiscount->DiscountAmount(), Money::fromCents(c.discount));
        EXPECT_EQ(gComputeDiscount->ItemPrice(), Money::fromCents(c.price));
    }
}

TEST_P(DiscountTest, EachAmountRunsItsFiveReadsAndSendsWhatTheClassKnows)
{
    testsupport::ProcedureSpy &type = spyOn(u"RADIOLOGY"_s, u"spRadio_GetDiscountType"_s);
    testsupport::ProcedureSpy &discount = spyOn(u"RADIOLOGY"_s, u"spRadio_GetDiscount"_s);
    // The leading blank in the item code is deliberate: the expected calls below show it reaching
    // the procedure untrimmed.
    item(u"300001"_s, u"PH"_s, u" D1"_s);
    gComputeDiscount->NetAmount();
    gComputeDiscount->DiscountAmount();
    // Two amounts give two identical calls, so neither result is reused from the other. H1 was
    // never set here; it is looked up from the admission number.
    EXPECT_EQ(type.callTexts(), (QList<QStringList>(2, {u"H1"_s, u"300001"_s})));
    // SM and C1 come from the reads that run before this call, and the closing 0 is the mark-up
    // flag set by item().
    EXPECT_EQ(discount.callTexts(), (QList<QStringList>(2, {u"PH"_s, u" D1"_s, u"SM"_s, u"C1"_s, u"0"_s})));
}

INSTANTIATE_TEST_SUITE_P(Engines, DiscountTest, testsupport::allEngines(), testsupport::engineName);

} // namespace
