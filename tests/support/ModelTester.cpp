#include "ModelTester.h"

#include <QAbstractItemModelTester>

#include <gtest/gtest.h>

#include <cstring>

namespace testsupport {

namespace {

// The handler that was in place before the first tester, for every other message.
QtMessageHandler &forwarded()
{
    static QtMessageHandler handler = nullptr;
    return handler;
}

void reportFaults(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // The tester in warning mode says each fault as a warning of its own category.
    if (type == QtWarningMsg && context.category && std::strcmp(context.category, "qt.modeltest") == 0) {
        ADD_FAILURE() << "model tester: " << message.toStdString();
        return;
    }
    if (forwarded())
        forwarded()(type, context, message);
}

} // namespace

ModelTester::ModelTester(QAbstractItemModel *model) : m_previous(qInstallMessageHandler(reportFaults))
{
    if (m_previous != reportFaults)
        forwarded() = m_previous;
    m_tester = std::make_unique<QAbstractItemModelTester>(
        model, QAbstractItemModelTester::FailureReportingMode::Warning);
}

ModelTester::~ModelTester()
{
    m_tester.reset();
    qInstallMessageHandler(m_previous);
}

} // namespace testsupport
