/*
 * Ties the word edit, its list and two date pickers into one period that the page reads through
 * Begin, End and Word. A picker edit goes to OnDateChanged, which lets PeriodRules correct the
 * pair, writes it back through Set and emits Changed. A choice in the list emits Changed too, once
 * the word is copied. Calls of Set and SetWord from outside emit nothing, so a page can fill the
 * row without hearing its own change.
 */
#include "CPeriodRow.h"

#include "DebtPageParts.h"
#include "PeriodRules.h"

#include <CQVMainServices.h>
#include <CQueryCondListDlg.h>
#include <CSkinBtn.h>
#include <CSkinEdit.h>
#include <CSkinLabel.h>

#include <QDateEdit>
#include <QEvent>
#include <QFocusEvent>

#include <algorithm>

namespace P = DebtPageParts;

CPeriodRow::CPeriodRow(QWidget* page, CQVMainServices& main) : QObject(page), m_page(page), m_main(&main)
{
    m_wordEdit = new CSkinEdit(page);
    m_wordEdit->setReadOnly(true);
    m_wordEdit->setFont(main.PageFont());
    m_button = P::MakeButton(page, QString(), P::Skin::DropArrow);
    m_begin = P::MakePicker(page, main.PageFont());
    m_to = new CSkinLabel(QStringLiteral("至"), page);
    m_end = P::MakePicker(page, main.PageFont());
    connect(m_button, &QPushButton::clicked, this, &CPeriodRow::OpenList);
    m_wordEdit->installEventFilter(this);
    connect(m_begin, &QDateEdit::dateChanged, this, [this] { OnDateChanged(true); });
    connect(m_end, &QDateEdit::dateChanged, this, [this] { OnDateChanged(false); });
}

CPeriodRow::~CPeriodRow() = default;

void CPeriodRow::Set(const QDate& begin, const QDate& end, const QString& word)
{
    // setDate emits dateChanged at once. Without the flag the first call would run the date rules
    // on the new start and the old end, and make the word "自定义".
    m_writing = true;
    m_begin->setDate(begin);
    m_end->setDate(end);
    m_writing = false;
    SetWord(word);
}

void CPeriodRow::SetWord(const QString& word)
{
    m_word = word;
    m_wordEdit->setText(word);
}

QDate CPeriodRow::Begin() const { return m_begin->date(); }

QDate CPeriodRow::End() const { return m_end->date(); }

// With right = 800 and date = 100 the end picker lands at x = 690, "至" at 677, the start at 576,
// the button at 558 and the word at 512, which is returned.
int CPeriodRow::Place(int right, int top, int height)
{
    // A picker wide enough for its date beside its drop button.
    const int date = std::max(85, m_end->sizeHint().width());
    int l = right;
    m_end->setGeometry(l - date - 10, top, date, height);
    l -= date + 10;
    m_to->setGeometry(l - 13, top, 12, height);
    l -= 13;
    m_begin->setGeometry(l - date - 1, top, date, height);
    l -= date + 1;
    m_button->setGeometry(l - 18, top, 18, height);
    l -= 18;
    // Room for the longest word, "自定义".
    m_wordEdit->setGeometry(l - 46, top, 46, height);
    return l - 46;
}

void CPeriodRow::OnDateChanged(bool start)
{
    if (m_writing)
        return;
    QDate begin = Begin(), end = End();
    const QDate today = m_main->Now().date();
    if (start)
        PeriodRules::StartChanged(begin, end, today);
    else
        PeriodRules::EndChanged(begin, end, today);
    Set(begin, end, QStringLiteral("自定义"));
    m_page->update();
    emit Changed();
}

void CPeriodRow::OpenList()
{
    if (!m_list) {
        m_list = new CQueryCondListDlg(m_page);
        // The list set the pickers and wrote the word.
        connect(m_list, &CQueryCondListDlg::ConditionChosen, this, [this] {
            // The edit was written directly, not through SetWord, so Word() would still give the
            // old word without this copy.
            m_word = m_wordEdit->text();
            emit Changed();
        });
    }
    // Focus leaves the word edit, so that entering it again is a new FocusIn and opens the list
    // again.
    m_button->setFocus();
    (void)m_list->ShowBelow(m_wordEdit, m_begin, m_end, m_main, CQueryCondListDlg::kDateRange);
}

void CPeriodRow::HideList()
{
    if (m_list)
        m_list->HidePopup();
}

bool CPeriodRow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_wordEdit && event->type() == QEvent::FocusIn) {
        // Shift+Tab passes the word by: its button would send it straight back.
        if (static_cast<const QFocusEvent*>(event)->reason() != Qt::BacktabFocusReason ||
            !DebtPageParts::FocusBefore(m_wordEdit))
            OpenList();
    }
    return QObject::eventFilter(watched, event);
}
