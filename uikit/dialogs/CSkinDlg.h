#pragma once
#include "CCaptionlessDlg.h"

// The skinned pop-up dialog of the pages (size columns, contact groups,
// address book, item pick list): the light background inside a 5-pixel
// margin, the frame with logo and separator line, and the window title as
// caption from (32, 7) to 60 pixels before the right edge.
class CSkinDlg : public CCaptionlessDlg {
    Q_OBJECT
public:
    explicit CSkinDlg(QWidget* parent = nullptr);
    ~CSkinDlg() override;
};
