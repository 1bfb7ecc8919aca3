#pragma once

#include "platform/report/ReportTemplate.h"
#include "platform/report/ShapedTextCache.h"

#include <QList>
#include <QRectF>
#include <QString>

#include <memory>

// A report laid out: pages of drawing items in millimetres from the paper's top left corner,
// and the index of its groups. Everything a device needs to paint any page.
namespace report {

struct DrawItem
{
    enum class Kind { Text, Line, Box };

    Kind kind = Kind::Text;
    QRectF rect; // Text, Box
    QLineF line; // Line
    double pen = 0.25;
    QString text;
    FontSpec font;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
};

struct ReportPage
{
    QList<DrawItem> items;
};

// Where a group starts: its level (0 the outermost), the value that makes it, its page
// (from 0) and the top of its first band on that page.
struct GroupIndexEntry
{
    int level = 0;
    QString value;
    int page = 0;
    double y = 0;
};

struct ReportPages
{
    PageSetup page;
    QString title;
    QList<ReportPage> pages;
    QList<GroupIndexEntry> groups;
    // Shared by the copies of the pages, so the screen, the PDF and the printer shape each text
    // once per device.
    std::shared_ptr<ShapedTextCache> shapedText = std::make_shared<ShapedTextCache>();
};

} // namespace report
