#pragma once
#include <BllNotifier.h>

// The business library's plain messages, shown in the skinned message box.
class MsgBoxNotifier final : public IBllNotifier {
public:
    void ShowMessage(const QString& text) override;
};
