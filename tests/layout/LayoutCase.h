#pragma once
#include "HeadlessMainServices.h"
#include "LayoutWalker.h"
#include "MsgBoxRecorder.h"
#include "TempProgramFolder.h"

#include <QSize>
#include <QString>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

class QWidget;

// One window of the program laid out in a program folder of its own: a
// small shop (products with codes, customers, suppliers, a sale and a
// purchase) and the main window's services headless, message boxes
// answered. ExpectFits shows a window, walks it and fails on every fault
// that the allow-list (LayoutAllowances.cpp) does not explain.
class LayoutCase : public ::testing::Test {
public:
    // The size of a page in the main window of that size (its start-up
    // 820 x 591, or maximised on a 1024 x 768 or 1920 x 1080 screen).
    [[nodiscard]] static QSize PageSize(const QSize& window);

protected:
    void SetUp() override;
    void TearDown() override;

    // Shows the widget as a window of that size (its own size when size is
    // empty), lets its start-up work run, walks it and reports the faults
    // under the name.
    void ExpectFits(QWidget& window, const QString& name, QSize size = {});
    // The same after a step that changes what the shown window holds (a
    // tab chosen, a list opened).
    void ExpectFitsAfter(QWidget& window, const QString& name, const std::function<void()>& step);

    std::unique_ptr<TempProgramFolder> folder;
    std::unique_ptr<HeadlessMainServices> main;
    std::unique_ptr<MsgBoxRecorder> boxes;
};

// Registers the Layout.* cases: the fonts, the pages, the dialogs, the
// windows beyond them and the waybill program's and the updater's.
void RegisterFontLayoutCase();
void RegisterPageLayoutCases();
void RegisterDialogLayoutCases();
void RegisterSideWindowLayoutCases();
void RegisterProgramLayoutCases();
// Tab leaves every date field of the pages and dialogs (DateFieldTabs.cpp).
void RegisterDateFieldCases();

// A case of the table: a test body built from a function.
class LayoutTableCase : public LayoutCase {
public:
    explicit LayoutTableCase(std::function<void(LayoutTableCase&)> body) : m_body(std::move(body)) {}
    void TestBody() override { m_body(*this); }

    using LayoutCase::ExpectFits;
    using LayoutCase::ExpectFitsAfter;
    [[nodiscard]] HeadlessMainServices& Main() { return *main; }
    // The case's program folder, ending in "/".
    [[nodiscard]] QString Folder() const { return folder->path(); }

private:
    std::function<void(LayoutTableCase&)> m_body;
};

// Registers one Layout.<name> case.
void RegisterLayoutCase(const char* name, const char* file, int line, std::function<void(LayoutTableCase&)> body);
