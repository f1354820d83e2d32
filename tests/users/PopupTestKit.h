/*
 * Lets a test drive a popup dialog without a user: Told answers the message boxes and records
 * them, while the free functions find widgets by object name and fill them in. A Told must be
 * alive before the dialog can raise a box.
 */
#pragma once
#include "CUsersPopupDlg.h"

#include <CBalloonTip.h>
#include <SkinMsgBox.h>

#include <CSkinComboBox.h>
#include <CSkinEdit.h>

#include <QStringList>

#include <gtest/gtest.h>

// The message boxes shown while it is installed, answered with OK.
class Told : public IMsgBoxResponder {
public:
    Told() { m_previous = MsgBoxResponder::Install(this); }
    // Putting the previous responder back lets recorders nest and leaves no pointer to a dead one.
    ~Told() override { MsgBoxResponder::Install(m_previous); }
    Told(const Told&) = delete;
    Told& operator=(const Told&) = delete;

    unsigned Answer(const MsgBoxRequest& request) override
    {
        messages << request.text;
        icons << request.iconStyle;
        return MsgBox::ResultOk;
    }
    void clear()
    {
        messages.clear();
        icons.clear();
    }

    QStringList messages;
    QList<int> icons;

private:
    IMsgBoxResponder* m_previous = nullptr;
};

template <class T>
T* Child(const QWidget& dlg, const char* name)
{
    T* w = dlg.findChild<T*>(QString::fromLatin1(name));
    // A non-fatal check: the test goes on, so the caller may receive null.
    EXPECT_NE(w, nullptr) << name;
    return w;
}

inline void SetText(const QWidget& dlg, const char* name, const QString& text)
{
    if (auto* edit = Child<CSkinEdit>(dlg, name))
        edit->setText(text);
}

inline void Choose(const QWidget& dlg, const QString& name)
{
    auto* list = Child<CSkinComboBox>(dlg, "operator");
    list->setCurrentIndex(list->findText(name));
}
