#pragma once
#include <CAcctiveNoteInfo.h>
#include <CSkinDlg.h>

#include <QList>

class CBalloonTip;
class CDatePopupDlg;
class CNameListDlg;
class CQVMainServices;
class CSkinBtn;
class CSkinEdit;
class QLabel;
class QPlainTextEdit;

// The dialog in which a memo is written or changed: its date, hour and
// minute, the text, and (with "提醒我" ticked) how long before and how often
// it reminds. The opener hands over a new record or a stored one; OK means
// it was saved.
class CAddActiveNoteDlg : public CSkinDlg {
    Q_OBJECT
public:
    static constexpr int kMaxContentChars = 1000;
    static constexpr int kTipDelayMs = 3000;
    inline static const QPoint kTipOffset{20, 10};

    CAddActiveNoteDlg(QWidget* parent, CQVMainServices* main);
    ~CAddActiveNoteDlg() override;

    // Shows the record in the controls; its identifier decides between
    // adding and changing when saved.
    void SetNote(const CAcctiveNoteInfo& note);
    [[nodiscard]] const CAcctiveNoteInfo& Note() const { return m_note; }

    // Checks and saves; closes with OK once stored.
    void OnButtonSave();

    [[nodiscard]] CSkinBtn* DateButton() const { return m_dateBtn; }
    [[nodiscard]] CSkinBtn* HourButton() const { return m_hourBtn; }
    [[nodiscard]] CSkinBtn* MinuteButton() const { return m_minuteBtn; }
    [[nodiscard]] QPlainTextEdit* ContentEdit() const { return m_content; }
    [[nodiscard]] CSkinBtn* RemindCheck() const { return m_remind; }
    [[nodiscard]] CSkinEdit* AheadEdit() const { return m_aheadEdit; }
    [[nodiscard]] CSkinEdit* FrequencyEdit() const { return m_freqEdit; }
    [[nodiscard]] CSkinBtn* AheadDropButton() const { return m_aheadDrop; }
    [[nodiscard]] CSkinBtn* FrequencyDropButton() const { return m_freqDrop; }
    [[nodiscard]] CSkinBtn* SaveButton() const { return m_save; }
    [[nodiscard]] CSkinBtn* CancelButton() const { return m_cancel; }
    [[nodiscard]] CSkinBtn* CloseButton() const { return m_close; }
    [[nodiscard]] CNameListDlg* HourList() const { return m_hourList; }
    [[nodiscard]] CNameListDlg* MinuteList() const { return m_minuteList; }
    [[nodiscard]] CNameListDlg* AheadList() const { return m_aheadList; }
    [[nodiscard]] CNameListDlg* FrequencyList() const { return m_freqList; }
    [[nodiscard]] CDatePopupDlg* DatePopup() const { return m_datePopup; }
    [[nodiscard]] CBalloonTip* Tip() const { return m_tip; }
    // The six controls shown only while "提醒我" is ticked.
    [[nodiscard]] QList<QWidget*> ReminderControls() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void FillLists();
    void Layout();
    void ShowReminderControls(bool show);
    void ToggleRemind();
    void OpenDatePopup();
    void OpenList(CNameListDlg* list, QWidget* anchor);
    void HidePopups();
    void CloseWith(int result);

    CQVMainServices* m_main;
    CAcctiveNoteInfo m_note;
    bool m_opening = false;

    QLabel* m_timeLabel = nullptr;
    QLabel* m_contentLabel = nullptr;
    CSkinBtn* m_dateBtn = nullptr;
    CSkinBtn* m_hourBtn = nullptr;
    CSkinBtn* m_minuteBtn = nullptr;
    QPlainTextEdit* m_content = nullptr;
    CSkinBtn* m_remind = nullptr;
    QLabel* m_aheadLabel = nullptr;
    CSkinEdit* m_aheadEdit = nullptr;
    CSkinBtn* m_aheadDrop = nullptr;
    QLabel* m_freqLabel = nullptr;
    CSkinEdit* m_freqEdit = nullptr;
    CSkinBtn* m_freqDrop = nullptr;
    CSkinBtn* m_save = nullptr;
    CSkinBtn* m_cancel = nullptr;
    CSkinBtn* m_close = nullptr;

    CNameListDlg* m_hourList = nullptr;
    CNameListDlg* m_minuteList = nullptr;
    CNameListDlg* m_aheadList = nullptr;
    CNameListDlg* m_freqList = nullptr;
    CDatePopupDlg* m_datePopup = nullptr;
    CBalloonTip* m_tip = nullptr;
};
