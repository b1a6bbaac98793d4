// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The portfolio order dialog: the portfolios and the investment portfolios in their source-list
// order, each list reordered by dragging its rows; "Save" stores both orders and has the
// library window rebuild its source list, "Cancel" closes without writing.

#include "engine/store/orderrows.h"
#include "engine/store/store.h"

#include <QDialog>
#include <QPointer>

class LibraryWindow;
class QLabel;
class QPushButton;
class QTreeWidget;

class PortfolioListWindow : public QDialog {
    Q_OBJECT
public:
    // Shown modeless and deleted when closed; the lists are read now.
    explicit PortfolioListWindow(const Store& store, QWidget* parent = nullptr);

    // The library window whose source list a successful save rebuilds.
    QPointer<LibraryWindow> CallingWindow;
    // True when the order table was empty and the list came from the portfolios themselves.
    bool SetNewPort = false;
    bool SetNewiPort = false;

    QTreeWidget* PortfolioList() const { return m_PortfolioList; }
    QTreeWidget* InvestmentList() const { return m_InvestmentList; }
    QPushButton* SaveButton() const { return m_SaveButton; }
    QLabel* Label1() const { return m_Label1; }
    QPushButton* CancelButton() const { return m_CancelButton; }

    // Fills both lists from the order tables (or the portfolio tables when those are empty).
    void Event_Open();
    // Stores both orders; on success rebuilds the calling window's source list and closes.
    // A failed save has been reported and rolled back; the dialog stays open with its order.
    bool SaveButton_Action();
    void CancelButton_Action();

signals:
    void saved();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Store m_store;
    QTreeWidget* m_PortfolioList = nullptr;
    QTreeWidget* m_InvestmentList = nullptr;
    QPushButton* m_SaveButton = nullptr;
    QLabel* m_Label1 = nullptr;
    QPushButton* m_CancelButton = nullptr;
};
