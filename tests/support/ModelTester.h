#pragma once

// Qt's model tester on an item model for as long as this lives: the model is checked at once
// and again on every change it signals, and each fault the tester finds fails the test.

#include <QtGlobal>

#include <memory>

class QAbstractItemModel;
class QAbstractItemModelTester;

namespace testsupport {

class ModelTester
{
public:
    explicit ModelTester(QAbstractItemModel *model);
    ~ModelTester();
    ModelTester(const ModelTester &) = delete;
    ModelTester &operator=(const ModelTester &) = delete;

private:
    QtMessageHandler m_previous;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};

} // namespace testsupport
