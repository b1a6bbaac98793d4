// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Quick quote window: the delayed price and 52-week range of a typed ticker, read from the
// quote page. Nothing it shows is stored anywhere.
#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class ProgressWheel;

class StockQuote : public QWidget {
    Q_OBJECT
public:
    // The open quick quote window, or a new one when none is open; the caller shows it.
    static StockQuote* instance();
    ~StockQuote() override;

    // The text between the first "<big><b>" and the first "</b></big>"; none when either is
    // missing.
    static std::optional<QString> PriceOf(const QString& page);
    // The range text behind the first "52wk Range"; empty when there is none.
    static QString RangeOf(const QString& page);

private:
    // The tests reach the controls and the handlers through this one door
    // (tests/support/smallwindowsaccess.h).
    friend struct StockQuoteTestAccess;

    StockQuote();

    QLineEdit* ticker() const { return m_ticker; }
    QLineEdit* QuoteText() const { return m_QuoteText; }
    QLineEdit* efYrRange() const { return m_efYrRange; }
    QPushButton* PushButton1() const { return m_PushButton1; }
    ProgressWheel* progresswheel1() const { return m_progresswheel1; }
    QLabel* stInternetRqd() const { return m_stInternetRqd; }
    QTimer* Timer1() const { return m_Timer1; }

    // "Fetch": empties both fields, shows the wheel and asks for the quote page of the ticker.
    void PushButton1_Action();
    // Reads the price and the 52-week range out of a quote page.
    void TCPSocket1_PageReceived(const QString& page);
    void Timer1_Action();

    QLineEdit* m_ticker = nullptr;
    QLineEdit* m_QuoteText = nullptr;
    QPushButton* m_PushButton1 = nullptr;
    ProgressWheel* m_progresswheel1 = nullptr;
    QLineEdit* m_efYrRange = nullptr;
    QLabel* m_stInternetRqd = nullptr;
    QTimer* m_Timer1 = nullptr;
};
