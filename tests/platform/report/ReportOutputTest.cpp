/*
 * Sends one laid-out report to four outputs and checks what arrives: a PDF in memory, a QPrinter,
 * a PDF file and a QImage. The fixture enters visits of two doctors and opens the report on them;
 * each test then uses one output. The PDF tests load the result back with QPdfDocument and compare
 * page count, paper size or text, while the image test paints page one and counts dark pixels. The
 * expected pages depend on the rows added in the constructor and on the template height of 104.
 */
#include "ReportFixture.h"

#include "platform/base/Error.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportPainter.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QPrinter>

#include <gtest/gtest.h>

namespace {

class ReportOutputTest : public testing::Test
{
protected:
    ReportOutputTest()
    {
        // Eight visits for A and ten for B make three pages at this height: page two names doctor
        // B but not A, and the grand total falls on page three. Other row counts would move these
        // breaks and the expectations with them.
        for (int i = 1; i <= 8; ++i)
            fixture.addVisit(QStringLiteral("A"), QStringLiteral("2024-01-05"), QStringLiteral("A%1").arg(i),
                             10);
        for (int i = 1; i <= 10; ++i)
            fixture.addVisit(QStringLiteral("B"), QStringLiteral("2024-01-05"), QStringLiteral("B%1").arg(i),
                             1);
        document = fixture.open(
            fixture.writeTemplate(QStringLiteral("Visits.rpt"), ReportFixture::visitsTemplate(104)),
            {QStringLiteral("01/01/2024"), QStringLiteral("12/31/2024")});
    }

    static std::unique_ptr<QPdfDocument> load(const QByteArray &pdf)
    {
        auto buffer = new QBuffer;
        buffer->setData(pdf);
        buffer->open(QIODevice::ReadOnly);
        auto loaded = std::make_unique<QPdfDocument>();
        // QPdfDocument reads from the device without owning it, so the buffer must live as long as
        // the document. As its child it is deleted together with it.
        buffer->setParent(loaded.get());
        loaded->load(buffer);
        return loaded;
    }

    static QByteArray read(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    ReportFixture fixture;
    std::shared_ptr<report::ReportDocument> document;
};

TEST_F(ReportOutputTest, ThePdfHoldsEveryPageOnTheTemplatesPaper)
{
    const QByteArray pdf = document->toPdf();
    ASSERT_TRUE(pdf.startsWith("%PDF-"));
    const auto loaded = load(pdf);
    ASSERT_EQ(loaded->status(), QPdfDocument::Status::Ready);
    ASSERT_EQ(loaded->pageCount(), 3);
    for (int page = 0; page < 3; ++page) {
        const QSizeF size = loaded->pagePointSize(page);
        // PDF sizes are in points of 1/72 inch: 150 mm / 25.4 * 72 is about 425.2 points, and 104
        // mm about 294.8.
        EXPECT_NEAR(size.width(), 150 / 25.4 * 72, 0.5);
        EXPECT_NEAR(size.height(), 104 / 25.4 * 72, 0.5);
    }
    // The text is real text: the PDF's own text layer reads back.
    const QString second = loaded->getAllText(1).text();
    EXPECT_TRUE(second.contains(QStringLiteral("Page 2 of 3"))) << second.toStdString();
    EXPECT_TRUE(second.contains(QStringLiteral("Doctor B")));
    EXPECT_FALSE(second.contains(QStringLiteral("Doctor A")));
}

TEST_F(ReportOutputTest, PrintsThePrintersRangeOntoItsPaper)
{
    const QString path = QDir(fixture.folder()).filePath(QStringLiteral("printed.pdf"));
    {
        // The printer has a block of its own, so it is destroyed and done with the file before the
        // file is read.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        printer.setPageSize(QPageSize(QPageSize::Letter)); // the report sets its own paper
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(2, 3);
        document->print(printer);
    }
    const auto loaded = load(read(path));
    // The printer counts pages from one, so index 0 of the printed file is page 2 of the report.
    ASSERT_EQ(loaded->pageCount(), 2);
    EXPECT_NEAR(loaded->pagePointSize(0).width(), 150 / 25.4 * 72, 0.5);
    EXPECT_TRUE(loaded->getAllText(0).text().contains(QStringLiteral("Page 2 of 3")));
    EXPECT_TRUE(loaded->getAllText(1).text().contains(QStringLiteral("Grand total")));
}

TEST_F(ReportOutputTest, SavesThePdfWholeOrReportsWhereItFailed)
{
    const QString path = QDir(fixture.folder()).filePath(QStringLiteral("saved.pdf"));
    document->exportPdf(path);
    EXPECT_EQ(load(read(path))->pageCount(), 3);

    const QString nowhere = QDir(fixture.folder()).filePath(QStringLiteral("no/such/folder/saved.pdf"));
    try {
        document->exportPdf(nowhere);
        FAIL();
    } catch (const base::Error &error) {
        EXPECT_EQ(error.number(), report::errors::OutputFailed);
        EXPECT_TRUE(
            error.description().startsWith(nowhere + QStringLiteral(": the PDF could not be written")));
    }
    EXPECT_FALSE(QFile::exists(nowhere));
}

// The screen gets its pixels from the same painting: the text of an item lands in its box.
TEST_F(ReportOutputTest, PaintsAPageOntoAnImageAtAnyScale)
{
    const report::ReportPages &pages = document->pages();
    const auto header =
        std::find_if(pages.pages[0].items.begin(), pages.pages[0].items.end(),
                     [](const report::DrawItem &item) { return item.text == QStringLiteral("Doctor A"); });
    ASSERT_NE(header, pages.pages[0].items.end());
    for (const double pixelsPerMillimetre : {2.0, 8.0}) {
        QImage image(qRound(150 * pixelsPerMillimetre), qRound(104 * pixelsPerMillimetre),
                     QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            // Scaling the painter lets the report paint in millimetres at either scale. The block
            // ends the painting before the pixels are read.
            QPainter painter(&image);
            painter.scale(pixelsPerMillimetre, pixelsPerMillimetre);
            report::ReportPainter::paint(painter, pages, 0);
        }
        const QRect box =
            QTransform::fromScale(pixelsPerMillimetre, pixelsPerMillimetre).mapRect(header->rect).toRect();
        // Dark pixels up to textEnd count as text, those beyond it as strays. At 2 pixels per
        // millimetre more than 20 are needed in the text, at 8 more than 80; beyond it none is
        // allowed.
        int inkInBox = 0;
        int inkRightOfText = 0;
        const double textEnd = header->rect.left() + 25; // "Doctor A" in 8 pt bold is about 13 mm wide
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                if (qGray(image.pixel(x, y)) < 128)
                    ++(x < textEnd * pixelsPerMillimetre ? inkInBox : inkRightOfText);
        EXPECT_GT(inkInBox, 10 * pixelsPerMillimetre) << pixelsPerMillimetre;
        EXPECT_EQ(inkRightOfText, 0) << pixelsPerMillimetre;
    }
}

} // namespace
