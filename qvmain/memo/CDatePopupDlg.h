#pragma once
#include <CAnchoredPopup.h>

#include <QDate>
#include <QPointer>

class CLunarCalendarCtrl;
class CSkinBtn;

// The small pop-up under a date button or edit that picks a day on a lunar
// month calendar: step back and forth by 30 days, or take today. The chosen
// day is written into the anchor as "2013年03月02日" and the pop-up hides.
class CDatePopupDlg : public CAnchoredPopup {
    Q_OBJECT
public:
    enum Step { StepBack = 0, StepToday = 1, StepForward = 2 };
    static constexpr int kStepDays = 30;

    explicit CDatePopupDlg(QWidget* parent = nullptr);
    ~CDatePopupDlg() override;

    // The pop-up's size.
    [[nodiscard]] static QSize DefaultSize();
    // Shows the current month, right-aligned under the anchor.
    void ShowAt(QWidget* anchor);
    void Navigate(Step step);

    [[nodiscard]] QDate ShownDate() const { return m_date; }
    [[nodiscard]] QString TitleText() const;
    [[nodiscard]] QString TodayText() const;
    [[nodiscard]] CLunarCalendarCtrl* Calendar() const { return m_calendar; }
    [[nodiscard]] CSkinBtn* BackButton() const { return m_back; }
    [[nodiscard]] CSkinBtn* ForwardButton() const { return m_forward; }
    [[nodiscard]] CSkinBtn* TodayButton() const { return m_today; }

    // The text a chosen day is written as.
    [[nodiscard]] static QString ChosenText(const QDate& date);

signals:
    // A day was chosen and written into the anchor.
    void DateChosen(QDate date);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Choose(const QDate& date);
    void Layout();
    void Refresh();

    QDate m_date;
    QPointer<QWidget> m_target;
    CSkinBtn* m_back = nullptr;
    CSkinBtn* m_title = nullptr;
    CSkinBtn* m_forward = nullptr;
    CSkinBtn* m_today = nullptr;
    CLunarCalendarCtrl* m_calendar = nullptr;
};
