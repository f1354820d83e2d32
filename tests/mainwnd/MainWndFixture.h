#pragma once
#include "CQVMainDlg.h"
#include "CSideAppPanelDlg.h"
#include "TempProgramFolder.h"

#include <SkinMsgBox.h>

#include <QList>
#include <QStringList>
#include <gtest/gtest.h>

#include <memory>

// Answers the message boxes and keeps what they said.
class RecordingMsgBox : public IMsgBoxResponder {
public:
    unsigned Answer(const MsgBoxRequest& request) override
    {
        texts << request.text;
        requests << request;
        if (pressDefault)
            return (request.buttonMode & MsgBox::DefaultSecond) ? MsgBox::ResultCancel : MsgBox::ResultOk;
        return answer;
    }
    QStringList texts;
    QList<MsgBoxRequest> requests;
    unsigned answer = MsgBox::ResultOk;
    // Answers as Enter on the box would: with its default button.
    bool pressDefault = false;
};

// An empty program folder of the test's own (its backups inside it), and a
// main window started there with the seeded administrator logged in
// directly, the background timers off and the message boxes answered.
class MainWndFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes the window; Start() runs its start-up.
    void MakeWindow();
    bool Start();
    // Makes and starts the window and waits until it is the active one, the
    // keyboard's.
    void StartActive();
    // The uses recorded for a function id.
    [[nodiscard]] int Uses(const QString& funcId);
    // A page class for the factory: a plain widget named after the id.
    static CPageFactory::PageMaker FakePage(const QString& funcId, int* made = nullptr);

    TempProgramFolder folder;
    RecordingMsgBox boxes;
    std::unique_ptr<CQVMainDlg> dlg;
    bool loginAccepted = true;
};
