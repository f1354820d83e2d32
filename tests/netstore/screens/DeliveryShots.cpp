// The delivery dialog filled for an order, for docs/screenshots; runs in
// netstore_screenshots (the target folder is its first argument).
#include "DeliveryFixture.h"

#include <QApplication>
#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using DeliveryScreens = DeliveryFixture;

TEST_F(DeliveryScreens, DeliveryFilled)
{
    open();
    ASSERT_TRUE(opened);
    fillPhysical();
    QApplication::processEvents();
    QTest::qWait(300);
    const QString folder = QCoreApplication::arguments().value(1, QDir::currentPath());
    ASSERT_TRUE(dlg->grab().save(QDir(folder).filePath(QStringLiteral("netstore-delivery.png"))));
}

}  // namespace
