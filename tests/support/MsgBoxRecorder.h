#pragma once
#include "SkinMsgBox.h"

#include <QList>

// Records every message box shown while it lives and answers: the next of
// answers while any are left, else answer (OK unless a test sets it). Header
// only: the test programs that show boxes link the dialogs library.
class MsgBoxRecorder : public IMsgBoxResponder {
public:
    MsgBoxRecorder() { m_previous = MsgBoxResponder::Install(this); }
    ~MsgBoxRecorder() override { MsgBoxResponder::Install(m_previous); }
    MsgBoxRecorder(const MsgBoxRecorder&) = delete;
    MsgBoxRecorder& operator=(const MsgBoxRecorder&) = delete;
    unsigned Answer(const MsgBoxRequest& request) override
    {
        shown.append(request);
        return answers.isEmpty() ? answer : answers.takeFirst();
    }
    QList<MsgBoxRequest> shown;
    QList<unsigned> answers;
    unsigned answer = MsgBox::ResultOk;

private:
    IMsgBoxResponder* m_previous = nullptr;
};
