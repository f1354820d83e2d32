#pragma once
#include "SkinMsgBox.h"

#include <QList>

// Records every message box shown while it lives and answers it (OK by
// default). Header only: the test programs that show boxes link the
// dialogs library.
class MsgBoxRecorder : public IMsgBoxResponder {
public:
    MsgBoxRecorder() { m_previous = MsgBoxResponder::Install(this); }
    ~MsgBoxRecorder() override { MsgBoxResponder::Install(m_previous); }
    MsgBoxRecorder(const MsgBoxRecorder&) = delete;
    MsgBoxRecorder& operator=(const MsgBoxRecorder&) = delete;
    unsigned Answer(const MsgBoxRequest& request) override
    {
        shown.append(request);
        return answer;
    }
    QList<MsgBoxRequest> shown;
    // What every box is answered (OK unless a test declines).
    unsigned answer = MsgBox::ResultOk;

private:
    IMsgBoxResponder* m_previous = nullptr;
};
