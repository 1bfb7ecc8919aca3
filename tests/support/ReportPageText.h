#pragma once

// The texts of a laid-out report page in reading order, those of one band row joined with " | ",
// so that tests can check a page line by line.

#include "platform/report/ReportPages.h"

#include <QStringList>

#include <algorithm>
#include <map>
#include <vector>

namespace testsupport {

inline QStringList pageLines(const report::ReportPage &page)
{
    std::map<qint64, std::vector<const report::DrawItem *>> rows;
    for (const report::DrawItem &item : page.items)
        if (item.kind == report::DrawItem::Kind::Text && !item.text.isEmpty())
            rows[qRound64(item.rect.top() * 100)].push_back(&item);
    QStringList result;
    for (auto &[top, items] : rows) {
        std::sort(items.begin(), items.end(), [](const report::DrawItem *a, const report::DrawItem *b) {
            return a->rect.left() < b->rect.left();
        });
        QStringList texts;
        for (const report::DrawItem *item : items)
            texts.append(item->text);
        result.append(texts.join(QStringLiteral(" | ")));
    }
    return result;
}

} // namespace testsupport
