#pragma once
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

// Acts on the next modal dialog of type T once its loop runs (polled every
// 10 ms, for at most 5 s): a test's hand inside a nested exec().
template <class T>
void WhenModal(std::function<void(T*)> act)
{
    auto timer = std::make_shared<QTimer>();
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer.get(), &QTimer::timeout, [timer, tries, act] {
        if (auto* dlg = qobject_cast<T*>(QApplication::activeModalWidget())) {
            timer->stop();
            act(dlg);
            return;
        }
        if (++*tries > 500)
            timer->stop();
    });
    timer->start(10);
}
