#pragma once
#include <QWidget>

// The empty child panel the main window keeps beside the home panel; it
// stays hidden and paints nothing.
class CBlankPanelDlg : public QWidget {
    Q_OBJECT
public:
    explicit CBlankPanelDlg(QWidget* parent = nullptr);
    ~CBlankPanelDlg() override;
};
