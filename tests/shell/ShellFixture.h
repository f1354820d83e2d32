#pragma once
#include "HeadlessMainServices.h"
#include "SchemaFixture.h"

#include <QDateTime>
#include <memory>

// A seeded program folder and a main window's services on it, logged in as
// a normal operator, with a clock the test sets.
class ShellFixture : public SchemaFixture {
protected:
    void SetUp() override;

    // The services' clock reads now.
    void SetNow(const QDateTime& time);
    void SetSetting(const QString& key, const QString& value);
    [[nodiscard]] QString Setting(const QString& key);

    std::unique_ptr<HeadlessMainServices> main;
    QDateTime now;
};
